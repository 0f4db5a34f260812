/*
 * Switches a handler's script access on and off, running each hook only on a real change, and
 * settles page promises through one shared script function.
 */
#include "content/public/browser/web_ui_message_handler.h"

namespace content {

void WebUIMessageHandler::AllowJavascript() {
  if (javascript_allowed_) {
    return;
  }
  CHECK(web_ui() && web_ui()->CanCallJavascript());
  // Set before the hook, so that OnJavascriptAllowed can already call script.
  javascript_allowed_ = true;
  OnJavascriptAllowed();
}

void WebUIMessageHandler::DisallowJavascript() {
  if (!javascript_allowed_) {
    return;
  }
  // Cleared before the hook, so a script call from OnJavascriptDisallowed fails the CHECK.
  javascript_allowed_ = false;
  OnJavascriptDisallowed();
}

void WebUIMessageHandler::ResolveJavascriptCallback(
    const base::ValueView callback_id,
    const base::ValueView response) {
  const base::Value success(true);
  CallJavascriptFunction("cr.webUIResponse", callback_id, success, response);
}

void WebUIMessageHandler::RejectJavascriptCallback(
    const base::ValueView callback_id,
    const base::ValueView response) {
  const base::Value success(false);
  CallJavascriptFunction("cr.webUIResponse", callback_id, success, response);
}

}  // namespace content
