// Stand-in for the platform's ui::MenuModel: the items of a menu, read by
// index.
#ifndef UI_BASE_MODELS_MENU_MODEL_H_
#define UI_BASE_MODELS_MENU_MODEL_H_

#include <cstddef>
#include <string>

#include "ui/base/models/image_model.h"
#include "ui/base/models/menu_separator_types.h"

namespace ui {

// An abstract view of a menu that a reader walks by position, from 0 up to GetItemCount().
// Commands, separators and titles share one index space, so a reader checks GetTypeAt() before
// deciding which other getters matter. Icons, visibility and the show and close notifications have
// defaults; an implementation supplies the rest.
class MenuModel {
 public:
  enum ItemType {
    TYPE_COMMAND,
    TYPE_CHECK,
    TYPE_RADIO,
    TYPE_SEPARATOR,
    TYPE_BUTTON_ITEM,
    TYPE_SUBMENU,
    TYPE_ACTIONABLE_SUBMENU,
    TYPE_HIGHLIGHTED,
    TYPE_TITLE,
  };

  virtual ~MenuModel() = default;

  virtual size_t GetItemCount() const = 0;
  virtual ItemType GetTypeAt(size_t index) const = 0;
  virtual MenuSeparatorType GetSeparatorTypeAt(size_t index) const = 0;
  virtual int GetCommandIdAt(size_t index) const = 0;
  virtual std::u16string GetLabelAt(size_t index) const = 0;
  virtual ImageModel GetIconAt(size_t index) const { return ImageModel(); }
  // -1 for an item in no radio group.
  virtual int GetGroupIdAt(size_t index) const = 0;
  virtual bool IsItemCheckedAt(size_t index) const = 0;
  virtual bool IsEnabledAt(size_t index) const = 0;
  virtual bool IsVisibleAt(size_t index) const { return true; }
  virtual MenuModel* GetSubmenuModelAt(size_t index) const = 0;
  virtual void ActivatedAt(size_t index) = 0;
  // The default drops `event_flags`, so a model that implements just the one-argument form still
  // runs when a caller passes flags.
  virtual void ActivatedAt(size_t index, int event_flags) {
    ActivatedAt(index);
  }
  virtual void MenuWillShow() {}
  virtual void MenuWillClose() {}
};

}  // namespace ui

#endif  // UI_BASE_MODELS_MENU_MODEL_H_
