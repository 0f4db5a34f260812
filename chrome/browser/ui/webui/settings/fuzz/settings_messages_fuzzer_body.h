// The body of the settings messages' fuzz target, shared with its gtest.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_FUZZ_SETTINGS_MESSAGES_FUZZER_BODY_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_FUZZ_SETTINGS_MESSAGES_FUZZER_BODY_H_

#include <string_view>

namespace content {
class TestWebUI;
}

namespace settings {

// Sends a settings page's message: the first byte of `input` picks one of the
// messages whose arguments are read, the rest is its argument list as JSON
// (or, when that is not a list, the one value it reads as). `web_ui` carries a
// SettingsUI's handlers. False when a request is not answered exactly once
// with its callback id, or is answered without one.
bool SettingsMessageKeepsPromises(content::TestWebUI* web_ui,
                                  std::string_view input);

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_FUZZ_SETTINGS_MESSAGES_FUZZER_BODY_H_
