/*
 * Shows one toast at a time, looking up its specification in the registry by id. Showing a toast
 * closes the current one, stores the new parameters and starts a timer. The timer, the buttons, a
 * replacing toast and the destructor all close through CloseToast, which stops the timer, clears
 * the state and runs the toast's close callback. Texts are not stored but formatted on request
 * from the current parameters.
 */
#include "chrome/browser/ui/toasts/toast_controller.h"

#include <utility>

#include "base/check.h"
#include "base/location.h"
#include "base/logging.h"
#include "chrome/browser/ui/toasts/api/toast_registry.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"
#include "ui/base/l10n/l10n_util.h"

namespace {

std::u16string FormatString(int message_id,
                            const std::vector<std::u16string>& params) {
  // At most two parameters are used; a third or later one is ignored.
  switch (params.size()) {
    case 0:
      return l10n_util::GetStringUTF16(message_id);
    case 1:
      return l10n_util::GetStringFUTF16(message_id, params[0]);
    default:
      return l10n_util::GetStringFUTF16(message_id, params[0], params[1]);
  }
}

}  // namespace

ToastParams::ToastParams(ToastId id) : toast_id(id) {}
ToastParams::ToastParams(ToastParams&&) = default;
ToastParams& ToastParams::operator=(ToastParams&&) = default;
ToastParams::~ToastParams() = default;

ToastController::ToastController(Browser* browser,
                                 const ToastRegistry* registry)
    : browser_(browser), registry_(registry) {
  CHECK(registry_);
}

ToastController::~ToastController() {
  // Without this call, a toast still showing would be destroyed with its close callback never run.
  CloseToast(ToastCloseReason::kBrowserWindowClosing);
}

bool ToastController::CanShowToast(ToastId id) const {
  return registry_->GetToastSpecification(id) != nullptr;
}

bool ToastController::MaybeShowToast(ToastParams params) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A refused toast leaves the one already showing, and its timer, untouched.
  if (!CanShowToast(params.toast_id)) {
    LOG(ERROR) << "Toast not registered: " << GetToastName(params.toast_id);
    if (params.toast_close_callback) {
      std::move(params.toast_close_callback).Run();
    }
    return false;
  }
  // Must come before current_ is filled, because CloseToast empties it. The old toast's callback
  // therefore runs before the new toast is in place.
  CloseToast(ToastCloseReason::kPreempted);
  current_.emplace(std::move(params));
  ++shown_count_;
  // A toast with an action gets 30 seconds, others 8. The unretained pointer holds because the
  // timer is a member, and destroying it cancels the pending call.
  timeout_timer_.Start(
      FROM_HERE,
      CurrentSpecification()->action_callback().is_null()
          ? kToastDefaultTimeout
          : kToastWithActionTimeout,
      base::BindOnce(&ToastController::CloseToast, base::Unretained(this),
                     ToastCloseReason::kAutoDismissed));
  return true;
}

std::optional<ToastId> ToastController::GetCurrentToastId() const {
  if (!current_) {
    return std::nullopt;
  }
  return current_->toast_id;
}

std::u16string ToastController::GetCurrentBodyText() const {
  const ToastSpecification* specification = CurrentSpecification();
  if (!specification) {
    return std::u16string();
  }
  return FormatString(specification->body_string_id(),
                      current_->body_string_replacement_params);
}

std::u16string ToastController::GetCurrentActionButtonText() const {
  const ToastSpecification* specification = CurrentSpecification();
  if (!specification || !specification->action_button_string_id()) {
    return std::u16string();
  }
  return FormatString(*specification->action_button_string_id(),
                      current_->action_button_string_replacement_params);
}

void ToastController::CloseToast(ToastCloseReason reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!current_) {
    return;
  }
  timeout_timer_.Stop();
  // The callback is moved out and current_ cleared before it runs, so the callback finds no toast
  // showing and a nested CloseToast returns early instead of running it twice.
  base::OnceClosure close_callback = std::move(current_->toast_close_callback);
  current_.reset();
  if (close_callback) {
    std::move(close_callback).Run();
  }
}

void ToastController::OnActionButtonPressed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ToastSpecification* specification = CurrentSpecification();
  if (!specification || specification->action_callback().is_null()) {
    return;
  }
  // The action runs while the toast still shows, so that whatever it keeps
  // for this toast is still there; the toast closes after it.
  const ToastSpecification::ActionCallback action =
      specification->action_callback();
  // The count, unlike the id, also tells apart two toasts of the same kind: if it is 4 here and 5
  // after the action, the action showed a new toast. If the action merely closed this one, the
  // count is unchanged and CloseToast finds nothing to do.
  const uint64_t shown = shown_count_;
  action.Run(browser_);
  // An action that showed another toast keeps that one open.
  if (shown == shown_count_) {
    CloseToast(ToastCloseReason::kActionButton);
  }
}

void ToastController::OnCloseButtonPressed() {
  CloseToast(ToastCloseReason::kCloseButton);
}

const ToastSpecification* ToastController::CurrentSpecification() const {
  // MaybeShowToast accepts registered ids only and the registry drops none, so null here means
  // that no toast is showing.
  return current_ ? registry_->GetToastSpecification(current_->toast_id)
                  : nullptr;
}
