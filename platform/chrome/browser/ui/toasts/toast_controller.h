// Stand-in for the platform's ToastController and ToastParams: shows one
// registered toast at a time in a browser window, closes it on a timeout, on
// its buttons or when another toast or the window's end pre-empts it.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/toasts/api/toast_id.h"

class Browser;
class ToastRegistry;
class ToastSpecification;

struct ToastParams {
  explicit ToastParams(ToastId id);
  ToastParams(ToastParams&&);
  ToastParams& operator=(ToastParams&&);
  ~ToastParams();

  ToastId toast_id;
  // Fill $1, $2, ... of the body and action-button texts.
  std::vector<std::u16string> body_string_replacement_params;
  std::vector<std::u16string> action_button_string_replacement_params;
  // Runs once when the toast goes away, for whatever reason (also when it is
  // never shown because another toast replaced it first).
  base::OnceClosure toast_close_callback;
};

enum class ToastCloseReason {
  kCloseButton,
  kActionButton,
  // Another toast took its place.
  kPreempted,
  kAutoDismissed,
  kBrowserWindowClosing,
};

// Owned by the window's features; UI thread.
class ToastController {
 public:
  static constexpr base::TimeDelta kToastDefaultTimeout = base::Seconds(8);
  static constexpr base::TimeDelta kToastWithActionTimeout = base::Seconds(30);

  // `browser` and `registry` must outlive the controller.
  ToastController(Browser* browser, const ToastRegistry* registry);
  ToastController(const ToastController&) = delete;
  ToastController& operator=(const ToastController&) = delete;
  // Closes the toast showing (kBrowserWindowClosing).
  ~ToastController();

  bool CanShowToast(ToastId id) const;
  // Shows the toast, replacing any toast showing; false (and `params`
  // dropped, its close callback run) for an id not registered.
  bool MaybeShowToast(ToastParams params);
  bool IsShowingToast() const { return current_.has_value(); }
  std::optional<ToastId> GetCurrentToastId() const;
  // The texts of the toast showing; empty when none shows.
  std::u16string GetCurrentBodyText() const;
  std::u16string GetCurrentActionButtonText() const;

  void CloseToast(ToastCloseReason reason);

  // Events of the toast's view. The action button runs the toast's action for
  // this window, then closes the toast; nothing when the toast has no such
  // button.
  void OnActionButtonPressed();
  void OnCloseButtonPressed();

 private:
  const ToastSpecification* CurrentSpecification() const;

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<Browser> browser_;
  const raw_ptr<const ToastRegistry> registry_;
  std::optional<ToastParams> current_;
  // Counts the toasts shown, to tell one toast from the next.
  uint64_t shown_count_ = 0;
  base::OneShotTimer timeout_timer_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_CONTROLLER_H_
