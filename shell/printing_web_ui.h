// welm_shell's WebUI: the browser side of a WebUI page that has no page. It
// owns the page's message handlers, runs the callbacks they registered for the
// messages it is given, and prints what the page's script would receive, one
// JSON line per call: a settled promise ({"resolved": ID, "response": VALUE}
// or {"rejected": ...}), a fired event ({"event": NAME, "args": [...]}) or any
// other function ({"call": NAME, "args": [...]}). UI thread.
#ifndef SHELL_PRINTING_WEB_UI_H_
#define SHELL_PRINTING_WEB_UI_H_

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "content/public/browser/web_ui.h"

namespace welm_shell {

class PrintingWebUI : public content::WebUI {
 public:
  // Prints to `out`, which outlives the WebUI.
  explicit PrintingWebUI(std::ostream* out);
  PrintingWebUI(const PrintingWebUI&) = delete;
  PrintingWebUI& operator=(const PrintingWebUI&) = delete;
  ~PrintingWebUI() override;

  bool HasMessage(std::string_view message) const;
  // The registered messages, sorted.
  std::vector<std::string> GetMessages() const;

  // content::WebUI:
  content::WebContents* GetWebContents() override;
  void AddMessageHandler(
      std::unique_ptr<content::WebUIMessageHandler> handler) override;
  void RegisterMessageCallback(std::string_view message,
                               MessageCallback callback) override;
  // A message nobody registered is logged and dropped.
  void ProcessWebUIMessage(const GURL& source_url,
                           const std::string& message,
                           base::Value::List args) override;
  bool CanCallJavascript() override;
  void CallJavascriptFunctionUnsafe(
      std::string_view function_name,
      base::span<const base::ValueView> args) override;
  std::vector<std::unique_ptr<content::WebUIMessageHandler>>*
  GetHandlersForTesting() override;

 private:
  const raw_ptr<std::ostream> out_;
  std::map<std::string, MessageCallback, std::less<>> message_callbacks_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Last, so that the handlers go before the callbacks bound to them.
  std::vector<std::unique_ptr<content::WebUIMessageHandler>> handlers_;
};

}  // namespace welm_shell

#endif  // SHELL_PRINTING_WEB_UI_H_
