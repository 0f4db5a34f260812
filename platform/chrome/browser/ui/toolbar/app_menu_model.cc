/*
 * Builds a window's app menu, which here holds the translate item or nothing. Init sets up the
 * label, watches the page-translation preference and builds the items; a later change of the
 * preference runs Build again. Whether the item is enabled, and what it acts on, is worked out
 * from the active tab at each call.
 */
#include "chrome/browser/ui/toolbar/app_menu_model.h"

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "components/prefs/pref_service.h"
#include "components/vector_icons/vector_icons.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/models/image_model.h"

namespace {

// Callers must check for null, since a window may have no active tab.
ChromeTranslateClient* ActiveTranslateClient(Browser* browser) {
  content::WebContents* tab = browser->tab_strip_model()->GetActiveWebContents();
  return tab ? ChromeTranslateClient::FromWebContents(tab) : nullptr;
}

}  // namespace

AppMenuModel::AppMenuModel(Browser* browser)
    : ui::SimpleMenuModel(this), browser_(browser) {}

AppMenuModel::~AppMenuModel() = default;

void AppMenuModel::Init() {
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_APP_MENU_TRANSLATE, u"Translate\u2026"},
  };
  // Must precede Build, which reads this label.
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
  if (PrefService* prefs = browser_->profile()->GetPrefs()) {
    pref_change_registrar_.Init(prefs);
    // The registrar is a member and drops its observers when destroyed, so the unretained pointer
    // is not used after the model is gone.
    pref_change_registrar_.Add(
        welm_captions::kPageTranslationEnabledPref,
        base::BindRepeating(&AppMenuModel::Build, base::Unretained(this)));
  }
  Build();
  // The platform records, each time the menu opens, whether the page could
  // be translated from it.
  if (ChromeTranslateClient* client = ActiveTranslateClient(browser_)) {
    client->GetTranslateManager()->CanManuallyTranslate(/*menu_logging=*/true);
  }
}

void AppMenuModel::Build() {
  // Build can run several times on one model; without clearing, each run would add another
  // translate item.
  Clear();
  if (ShouldShowTranslateItem()) {
    AddItemWithIcon(IDC_SHOW_TRANSLATE,
                    l10n_util::GetStringUTF16(IDS_WELM_APP_MENU_TRANSLATE),
                    ui::ImageModel::FromVectorIcon(vector_icons::kTranslateIcon));
  }
}

bool AppMenuModel::ShouldShowTranslateItem() const {
  const PrefService* prefs = browser_->profile()->GetPrefs();
  // The preference is looked up before it is read, because GetBoolean expects a registered one. A
  // profile without preferences, or without this one, gets no item.
  return prefs &&
         prefs->FindPreference(welm_captions::kPageTranslationEnabledPref) &&
         prefs->GetBoolean(welm_captions::kPageTranslationEnabledPref);
}

bool AppMenuModel::IsCommandIdEnabled(int command_id) const {
  if (command_id != IDC_SHOW_TRANSLATE) {
    return true;
  }
  ChromeTranslateClient* client = ActiveTranslateClient(browser_);
  // The preference decides whether the item is present; this decides whether it can be chosen, so
  // it may be listed but disabled.
  return client && client->GetTranslateManager()->CanManuallyTranslate();
}

void AppMenuModel::ExecuteCommand(int command_id, int event_flags) {
  if (command_id != IDC_SHOW_TRANSLATE) {
    return;
  }
  // The client is fetched afresh, as the active tab may have changed since the menu was built.
  if (ChromeTranslateClient* client = ActiveTranslateClient(browser_)) {
    client->GetTranslateManager()->ShowTranslateUI(
        /*triggered_from_menu=*/true);
  }
}
