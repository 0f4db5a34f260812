// Stand-in for the platform's AppMenuModel: the browser window's app menu,
// built when the menu opens, as far as the additions touch it: the
// translate-page command, which opens the translate bubble of the active tab.
// Welm: the item is there only while the profile's
// "welm.page_translation.enabled" is on, and follows it while the menu is
// open. UI thread.
#ifndef CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
#define CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_

#include "base/memory/raw_ptr.h"
#include "components/prefs/pref_change_registrar.h"
#include "ui/base/models/simple_menu_model.h"

class Browser;

// The platform's command of the translate-page item.
inline constexpr int IDC_SHOW_TRANSLATE = 35009;
// Its label in the resource pack.
inline constexpr int IDS_WELM_APP_MENU_TRANSLATE = 2401;

class AppMenuModel : public ui::SimpleMenuModel,
                     public ui::SimpleMenuModel::Delegate {
 public:
  // `browser` must outlive the model.
  explicit AppMenuModel(Browser* browser);
  AppMenuModel(const AppMenuModel&) = delete;
  AppMenuModel& operator=(const AppMenuModel&) = delete;
  ~AppMenuModel() override;

  // Builds the items; the menu is about to open.
  void Init();

  // ui::SimpleMenuModel::Delegate:
  bool IsCommandIdEnabled(int command_id) const override;
  void ExecuteCommand(int command_id, int event_flags) override;

 private:
  void Build();
  // Welm: the translate-page item follows the preference.
  bool ShouldShowTranslateItem() const;

  const raw_ptr<Browser> browser_;
  PrefChangeRegistrar pref_change_registrar_;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_APP_MENU_MODEL_H_
