// Stand-in for the platform's BrowserURLHandler: the chain of URL rewriters run
// before a URL is loaded, each with a reverse handler for the address the page
// shows.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_

#include <utility>
#include <vector>

#include "url/gurl.h"

class Profile;

namespace content {

// The platform's BrowserContext is the profile.
using BrowserContext = ::Profile;

// Process-wide; UI thread only. The embedder adds its handlers once, at
// start-up.
class BrowserURLHandler {
 public:
  // Rewrites |url| in place; true when it handled the URL, which ends the
  // chain.
  using URLHandler = bool (*)(GURL* url, BrowserContext* browser_context);

  static BrowserURLHandler* GetInstance() {
    static BrowserURLHandler* instance = new BrowserURLHandler();
    return instance;
  }
  static constexpr URLHandler null_handler() { return nullptr; }

  BrowserURLHandler() = default;
  BrowserURLHandler(const BrowserURLHandler&) = delete;
  BrowserURLHandler& operator=(const BrowserURLHandler&) = delete;

  // Appends a pair; handlers run in the order they were added.
  void AddHandlerPair(URLHandler handler, URLHandler reverse_handler) {
    handlers_.emplace_back(handler, reverse_handler);
  }

  // Runs the handlers until one answers true. |reverse_on_redirect| tells
  // whether that handler has a reverse handler.
  void RewriteURLIfNecessary(GURL* url,
                             BrowserContext* browser_context,
                             bool* reverse_on_redirect) {
    *reverse_on_redirect = false;
    for (const auto& [handler, reverse_handler] : handlers_) {
      if (handler(url, browser_context)) {
        *reverse_on_redirect = reverse_handler != null_handler();
        return;
      }
    }
  }
  void RewriteURLIfNecessary(GURL* url, BrowserContext* browser_context) {
    bool reverse_on_redirect = false;
    RewriteURLIfNecessary(url, browser_context, &reverse_on_redirect);
  }

  // Finds the handler that rewrites |original| and runs its reverse handler
  // over |url| (the URL loaded); true when the reverse handler answered true,
  // meaning |url| is what the page shows.
  bool ReverseURLRewrite(GURL* url,
                         const GURL& original,
                         BrowserContext* browser_context) {
    for (const auto& [handler, reverse_handler] : handlers_) {
      if (!reverse_handler) {
        continue;
      }
      GURL test_url = original;
      if (handler(&test_url, browser_context)) {
        return reverse_handler(url, browser_context);
      }
    }
    return false;
  }

  void ResetForTesting() { handlers_.clear(); }

 private:
  std::vector<std::pair<URLHandler, URLHandler>> handlers_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_URL_HANDLER_H_
