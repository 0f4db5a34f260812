// The platform's settings page (chrome://settings), reduced to what Welm adds
// to it: made for a profile when the page is built, it adds the page's message
// handlers to the page's WebUI and builds the page's localized strings. Owned
// by the page, with its WebUI; the profile and the WebUI are not owned and
// outlive it. UI thread.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_

#include <memory>

#include "base/memory/raw_ptr.h"

class Profile;

namespace content {
class WebUI;
class WebUIDataSource;
class WebUIMessageHandler;
}  // namespace content

namespace settings {

class SettingsUI {
 public:
  SettingsUI(Profile* profile, content::WebUI* web_ui);
  SettingsUI(const SettingsUI&) = delete;
  SettingsUI& operator=(const SettingsUI&) = delete;
  ~SettingsUI();

  // The page's load-time data: what its script reads as loadTimeData.
  const content::WebUIDataSource& html_source() const { return *html_source_; }

 private:
  void AddSettingsPageUIHandler(
      std::unique_ptr<content::WebUIMessageHandler> handler);

  const raw_ptr<content::WebUI> web_ui_;
  std::unique_ptr<content::WebUIDataSource> html_source_;
};

// Adds the texts of the settings page's messages to the resource pack. The
// browser's start-up calls it once, before any settings page is built.
void AddSettingsUIResources();

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_UI_H_
