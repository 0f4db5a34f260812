// Stand-in for the platform's content::WebUIMessageHandler: the base of the
// objects that answer one WebUI page's messages. A handler registers its
// messages with its WebUI, and may call the page's script only while script is
// allowed for it: from the moment it allows script (usually on the page's
// first request) until the page reloads or goes away, which disallows it
// again. Owned by its WebUI; UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_

#include <array>
#include <string_view>

#include "base/check.h"
#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui.h"

namespace content {

class TestWebUI;

class WebUIMessageHandler {
 public:
  WebUIMessageHandler() = default;
  WebUIMessageHandler(const WebUIMessageHandler&) = delete;
  WebUIMessageHandler& operator=(const WebUIMessageHandler&) = delete;
  virtual ~WebUIMessageHandler() = default;

  void AllowJavascriptForTesting() { AllowJavascript(); }
  bool IsJavascriptAllowed() const { return javascript_allowed_; }

  WebUI* web_ui() const { return web_ui_; }
  void set_web_ui(WebUI* web_ui) { web_ui_ = web_ui; }

  // Registers the handler's messages with web_ui().
  virtual void RegisterMessages() = 0;

 protected:
  // Allows script; the first time (and again after a disallow) runs
  // OnJavascriptAllowed.
  void AllowJavascript();
  void DisallowJavascript();

  virtual void OnJavascriptAllowed() {}
  virtual void OnJavascriptDisallowed() {}

  // Settles the page's promise of `callback_id` ("cr.webUIResponse").
  void ResolveJavascriptCallback(const base::ValueView callback_id,
                                 const base::ValueView response);
  void RejectJavascriptCallback(const base::ValueView callback_id,
                                const base::ValueView response);

  // Sends `event_name` with `values` to the page's listeners
  // ("cr.webUIListenerCallback").
  template <typename... Values>
  void FireWebUIListener(std::string_view event_name, const Values&... values) {
    const base::Value name(event_name);
    CallJavascriptFunction("cr.webUIListenerCallback", name, values...);
  }

  // CHECKs that script is allowed, as the platform does: a call at any other
  // time is a fault of the handler.
  template <typename... Values>
  void CallJavascriptFunction(std::string_view function_name,
                              const Values&... values) {
    CHECK(IsJavascriptAllowed())
        << "Cannot call " << function_name << ": script is not allowed";
    const std::array<base::ValueView, sizeof...(values)> args = {
        base::ValueView(values)...};
    web_ui()->CallJavascriptFunctionUnsafe(function_name, args);
  }

 private:
  friend class TestWebUI;

  bool javascript_allowed_ = false;
  raw_ptr<WebUI> web_ui_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_MESSAGE_HANDLER_H_
