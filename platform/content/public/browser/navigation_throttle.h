// Stand-in for the platform's content::NavigationThrottle: a step-by-step
// veto over one navigation, asked at request start, at each redirect, on
// failure, at the response and at a commit without a URL loader.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_

#include <memory>
#include <vector>

#include "content/public/browser/navigation_handle.h"

namespace content {

class NavigationThrottle {
 public:
  enum ThrottleAction {
    PROCEED,
    DEFER,
    CANCEL,
    // Ends the navigation with no error page and no history entry.
    CANCEL_AND_IGNORE,
    BLOCK_REQUEST,
  };

  class ThrottleCheckResult {
   public:
    // NOLINTNEXTLINE(google-explicit-constructor)
    ThrottleCheckResult(ThrottleAction action, int net_error = 0)
        : action_(action), net_error_code_(net_error) {}
    ThrottleAction action() const { return action_; }
    int net_error_code() const { return net_error_code_; }

   private:
    ThrottleAction action_;
    int net_error_code_;
  };

  explicit NavigationThrottle(NavigationHandle* navigation_handle)
      : navigation_handle_(navigation_handle) {}
  NavigationThrottle(const NavigationThrottle&) = delete;
  NavigationThrottle& operator=(const NavigationThrottle&) = delete;
  virtual ~NavigationThrottle() = default;

  virtual ThrottleCheckResult WillStartRequest() { return PROCEED; }
  virtual ThrottleCheckResult WillRedirectRequest() { return PROCEED; }
  virtual ThrottleCheckResult WillFailRequest() { return PROCEED; }
  virtual ThrottleCheckResult WillProcessResponse() { return PROCEED; }
  virtual ThrottleCheckResult WillCommitWithoutUrlLoader() { return PROCEED; }
  virtual const char* GetNameForLogging() = 0;

  NavigationHandle* navigation_handle() const { return navigation_handle_; }

 private:
  NavigationHandle* const navigation_handle_;
};

// The throttles of one navigation, asked in order.
using NavigationThrottles = std::vector<std::unique_ptr<NavigationThrottle>>;

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
