// Stand-in for the platform's content::WebUI: the browser side of one WebUI
// page. It owns the page's message handlers, routes the page's messages to the
// callbacks they registered, and calls functions of the page's script. UI
// thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/span.h"
#include "base/functional/callback.h"
#include "base/values.h"

class GURL;

namespace content {

class WebContents;
class WebUIMessageHandler;

class WebUI {
 public:
  using MessageCallback =
      base::RepeatingCallback<void(const base::Value::List&)>;

  virtual ~WebUI() = default;

  virtual WebContents* GetWebContents() = 0;

  // Takes `handler`, hands it this WebUI and lets it register its messages.
  virtual void AddMessageHandler(
      std::unique_ptr<WebUIMessageHandler> handler) = 0;

  // A later registration under the same name replaces the earlier one.
  virtual void RegisterMessageCallback(std::string_view message,
                                       MessageCallback callback) = 0;

  // A message from the page's script (chrome.send).
  virtual void ProcessWebUIMessage(const GURL& source_url,
                                   const std::string& message,
                                   base::Value::List args) = 0;

  // Whether the page can run script now.
  virtual bool CanCallJavascript() = 0;

  // Calls `function_name` of the page's script with `args`; handlers call it
  // only while script is allowed for them (WebUIMessageHandler checks).
  virtual void CallJavascriptFunctionUnsafe(
      std::string_view function_name,
      base::span<const base::ValueView> args) = 0;

  virtual std::vector<std::unique_ptr<WebUIMessageHandler>>*
  GetHandlersForTesting() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_H_
