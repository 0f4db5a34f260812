// libFuzzer entry point for the settings page's messages: their arguments as
// the page's script could send them, to the handlers a settings page carries.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "chrome/browser/ui/webui/settings/fuzz/settings_messages_fuzzer_body.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/ui/webui/settings/settings_ui_test_util.h"
#include "content/public/test/test_web_ui.h"

namespace {

// One browser process, profile and settings page for the whole run.
class Page : public settings::SettingsPageTest {
 public:
  Page() : settings_ui_(std::make_unique<settings::SettingsUI>(profile(), &web_ui_)) {}
  void TestBody() override {}

  bool Send(std::string_view input) {
    bool kept = settings::SettingsMessageKeepsPromises(&web_ui_, input);
    env_.RunUntilIdle();
    return kept;
  }

 private:
  content::TestWebUI web_ui_;
  std::unique_ptr<settings::SettingsUI> settings_ui_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Page* const page = new Page();
  if (!page->Send(std::string_view(reinterpret_cast<const char*>(data), size))) {
    std::abort();
  }
  return 0;
}
