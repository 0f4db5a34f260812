// The texts of the resource pack's messages that Welm's settings sections
// show. Called at start-up, before any settings page is built; later calls do
// nothing. Main thread.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRING_RESOURCES_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRING_RESOURCES_H_

namespace settings {

void AddWelmSettingsStringResources();

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_WELM_SETTINGS_STRING_RESOURCES_H_
