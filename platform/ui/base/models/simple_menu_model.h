// Stand-in for the platform's ui::SimpleMenuModel: a menu model built item by
// item, asking its Delegate for checked/enabled states and running commands
// through it. UI thread only.
#ifndef UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
#define UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "ui/base/models/menu_model.h"

namespace ui {

// Stores what is fixed about each row in a vector and fetches what changes from the Delegate on
// every query, so checked, enabled and visible states need no refresh here. Rows are addressed by
// their current index, which shifts on insertion and removal; GetIndexOfCommandId() finds a row
// again by its id. The model owns its rows but neither the delegate nor any submenu, so both must
// stay alive while the model can use them.
class SimpleMenuModel : public MenuModel {
 public:
  // Answers are given per command id rather than per row, so two rows with the same id share their
  // state and action. Only ExecuteCommand() has to be implemented.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual bool IsCommandIdChecked(int command_id) const { return false; }
    virtual bool IsCommandIdEnabled(int command_id) const { return true; }
    virtual bool IsCommandIdVisible(int command_id) const { return true; }
    virtual void ExecuteCommand(int command_id, int event_flags) = 0;
    // `source` is the model being shown, which lets one delegate serve several models.
    virtual void MenuWillShow(SimpleMenuModel* source) {}
    virtual void MenuClosed(SimpleMenuModel* source) {}
  };

  // `delegate` may be null (then nothing is checked and commands go nowhere).
  explicit SimpleMenuModel(Delegate* delegate);
  SimpleMenuModel(const SimpleMenuModel&) = delete;
  SimpleMenuModel& operator=(const SimpleMenuModel&) = delete;
  ~SimpleMenuModel() override;

  void AddItem(int command_id, const std::u16string& label);
  void AddItemWithIcon(int command_id,
                       const std::u16string& label,
                       const ImageModel& icon);
  void AddCheckItem(int command_id, const std::u16string& label);
  void AddRadioItem(int command_id, const std::u16string& label, int group_id);
  void AddSeparator(MenuSeparatorType separator_type);
  void AddTitle(const std::u16string& label);
  void AddSubMenu(int command_id,
                  const std::u16string& label,
                  MenuModel* model);
  void InsertItemAt(size_t index, int command_id, const std::u16string& label);
  void InsertSeparatorAt(size_t index, MenuSeparatorType separator_type);
  void RemoveItemAt(size_t index);
  void Clear();

  void SetLabel(size_t index, const std::u16string& label);
  void SetEnabledAt(size_t index, bool enabled);
  void SetVisibleAt(size_t index, bool visible);
  // Returns nullopt when no row has the id, so test the result before using it as an index.
  std::optional<size_t> GetIndexOfCommandId(int command_id) const;
  Delegate* delegate() { return delegate_; }

  // MenuModel:
  size_t GetItemCount() const override;
  ItemType GetTypeAt(size_t index) const override;
  MenuSeparatorType GetSeparatorTypeAt(size_t index) const override;
  int GetCommandIdAt(size_t index) const override;
  std::u16string GetLabelAt(size_t index) const override;
  ImageModel GetIconAt(size_t index) const override;
  int GetGroupIdAt(size_t index) const override;
  bool IsItemCheckedAt(size_t index) const override;
  bool IsEnabledAt(size_t index) const override;
  bool IsVisibleAt(size_t index) const override;
  MenuModel* GetSubmenuModelAt(size_t index) const override;
  void ActivatedAt(size_t index) override;
  void ActivatedAt(size_t index, int event_flags) override;
  void MenuWillShow() override;
  void MenuWillClose() override;

 private:
  // One row of any type; the defaults describe an enabled, visible command, so each adder sets
  // only the fields its type needs.
  struct Item {
    int command_id = -1;
    ItemType type = TYPE_COMMAND;
    std::u16string label;
    ImageModel icon;
    // -1 marks a row in no radio group, as GetGroupIdAt() promises.
    int group_id = -1;
    // Null for rows that open no submenu.
    raw_ptr<MenuModel> submenu = nullptr;
    MenuSeparatorType separator_type = NORMAL_SEPARATOR;
    bool enabled = true;
    bool visible = true;
  };

  void AppendItem(Item item);
  // The reference points into `items_` and is invalidated by adding, inserting or removing rows.
  const Item& ItemAt(size_t index) const;

  raw_ptr<Delegate> delegate_;
  std::vector<Item> items_;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
