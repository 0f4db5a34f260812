// The strings the settings page's localized-strings provider adds for Welm's
// sections: the list of servers each feature reaches, live captions (with the
// page's other Welm labels), and the Ombrevan account. Called while the page's
// strings are built, once per page load; UI thread.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRINGS_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRINGS_H_

namespace content {
class WebUIDataSource;
}

namespace settings {

void AddWelmConnectsStrings(content::WebUIDataSource* html_source);
void AddWelmLiveCaptionsStrings(content::WebUIDataSource* html_source);
// Added right after AddWelmLiveCaptionsStrings.
void AddWelmOmbrevanAccountStrings(content::WebUIDataSource* html_source);

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRINGS_H_
