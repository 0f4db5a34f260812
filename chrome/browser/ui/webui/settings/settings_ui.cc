/*
 * Building the page object does all the work: the account handler and then the captions handler
 * are handed to the page's WebUI, and after them three groups of strings go into the data source
 * that html_source() exposes. The texts are looked up in the resource pack while the constructor
 * runs, which is why AddSettingsUIResources() has to come before the first SettingsUI.
 */
#include "chrome/browser/ui/webui/settings/settings_ui.h"

#include <utility>

#include "chrome/browser/ui/webui/settings/captions_settings_handler.h"
#include "chrome/browser/ui/webui/settings/ombrevan_account_handler.h"
#include "chrome/browser/ui/webui/settings/welm_settings_string_resources.h"
#include "chrome/browser/ui/webui/settings/welm_settings_strings.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace settings {
namespace {

constexpr char kChromeUISettingsHost[] = "settings";

// The settings strings provider.
void AddLocalizedStrings(content::WebUIDataSource* html_source) {
  AddWelmConnectsStrings(html_source);
  AddWelmLiveCaptionsStrings(html_source);
  AddWelmOmbrevanAccountStrings(html_source);
}

}  // namespace

SettingsUI::SettingsUI(Profile* profile, content::WebUI* web_ui)
    : web_ui_(web_ui),
      html_source_(content::WebUIDataSource::Create(kChromeUISettingsHost)) {
  AddSettingsPageUIHandler(std::make_unique<OmbrevanAccountHandler>(profile));
  AddSettingsPageUIHandler(std::make_unique<CaptionsSettingsHandler>());
  AddLocalizedStrings(html_source_.get());
}

SettingsUI::~SettingsUI() = default;

void SettingsUI::AddSettingsPageUIHandler(
    std::unique_ptr<content::WebUIMessageHandler> handler) {
  // Ownership moves to the WebUI here, so the handler is not deleted together with this object.
  web_ui_->AddMessageHandler(std::move(handler));
}

void AddSettingsUIResources() {
  AddWelmSettingsStringResources();
}

}  // namespace settings
