// welm_shell's WebUI: the browser side of a WebUI page that has no page. It
// owns the page's message handlers, runs the callbacks they registered for the
// messages it is given, and prints what the page's script would receive, one
// JSON line per call: a settled promise ({"resolved": ID, "response": VALUE}
// or {"rejected": ...}), a fired event ({"event": NAME, "args": [...]}) or any
// other function ({"call": NAME, "args": [...]}). UI thread.
#ifndef SHELL_PRINTING_WEB_UI_H_
#define SHELL_PRINTING_WEB_UI_H_

#include <ostream>
#include <string_view>

#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/test/test_web_ui.h"

namespace welm_shell {

// The test WebUI already keeps the handlers and runs their callbacks; this one
// prints each call instead of keeping it.
class PrintingWebUI : public content::TestWebUI {
 public:
  // Prints to `out`, which outlives the WebUI.
  explicit PrintingWebUI(std::ostream* out);
  PrintingWebUI(const PrintingWebUI&) = delete;
  PrintingWebUI& operator=(const PrintingWebUI&) = delete;
  ~PrintingWebUI() override;

  // content::WebUI:
  void CallJavascriptFunctionUnsafe(
      std::string_view function_name,
      base::span<const base::ValueView> args) override;

 private:
  const raw_ptr<std::ostream> out_;
};

}  // namespace welm_shell

#endif  // SHELL_PRINTING_WEB_UI_H_
