/*
 * Turns mouse events into button states and clicks. A triggerable press sets the pressed state,
 * dragging switches between pressed and normal, and a release inside runs the callback through
 * NotifyClick. State changes go through SetState, which reports real changes to StateChanged and
 * keeps a disabled button disabled.
 */
#include "ui/views/controls/button/button.h"

#include "base/functional/bind.h"
#include "ui/base/metadata/metadata_impl_macros.h"

namespace views {

// A null closure becomes a null Callback, so the bool conversion stays false. Wrapping it would
// give a non-null callback that runs a null closure.
Button::PressedCallback::PressedCallback(base::RepeatingClosure closure)
    : callback_(
          closure.is_null()
              ? Callback()
              : base::BindRepeating([](const base::RepeatingClosure& closure,
                                       const ui::Event&) { closure.Run(); },
                                    std::move(closure))) {}

Button::Button(PressedCallback callback) : callback_(std::move(callback)) {}

Button::~Button() = default;

void Button::SetState(ButtonState state) {
  if (state == state_) {
    return;
  }
  if (!GetEnabled() && state != STATE_DISABLED) {
    return;
  }
  const ButtonState old_state = state_;
  // Stored before the notification, so an override reads the new state from GetState and gets the
  // old one as its argument.
  state_ = state;
  StateChanged(old_state);
}

void Button::SetTooltipText(const std::u16string& tooltip_text) {
  tooltip_text_ = tooltip_text;
}

std::u16string Button::GetTooltipText(const gfx::Point& p) const {
  return tooltip_text_;
}

bool Button::IsTriggerableEvent(const ui::MouseEvent& event) const {
  // One shared flag bit is enough; the event need not carry all of them.
  return (event.flags() & triggerable_event_flags_) != 0;
}

bool Button::OnMousePressed(const ui::MouseEvent& event) {
  if (!GetEnabled() || !IsTriggerableEvent(event)) {
    return false;
  }
  SetState(STATE_PRESSED);
  return true;
}

bool Button::OnMouseDragged(const ui::MouseEvent& event) {
  if (GetEnabled()) {
    SetState(HitTestPoint(event.location()) ? STATE_PRESSED : STATE_NORMAL);
  }
  return true;
}

void Button::OnMouseReleased(const ui::MouseEvent& event) {
  if (!GetEnabled()) {
    return;
  }
  // Tested before SetState, whose StateChanged hook may run subclass code. The click then also
  // requires that the state is still hovered.
  const bool inside = HitTestPoint(event.location());
  SetState(inside ? STATE_HOVERED : STATE_NORMAL);
  // A release outside the button cancels the click.
  if (inside && state_ == STATE_HOVERED) {
    NotifyClick(event);
  }
}

void Button::OnMouseCaptureLost() {
  if (GetEnabled()) {
    SetState(STATE_NORMAL);
  }
}

void Button::OnMouseEntered(const ui::MouseEvent& event) {
  // A pressed button keeps its state when the pointer crosses its edge; drag, release and capture
  // loss handle that case.
  if (GetEnabled() && state_ != STATE_PRESSED) {
    SetState(STATE_HOVERED);
  }
}

void Button::OnMouseExited(const ui::MouseEvent& event) {
  if (GetEnabled() && state_ != STATE_PRESSED) {
    SetState(STATE_NORMAL);
  }
}

void Button::NotifyClick(const ui::Event& event) {
  if (callback_) {
    callback_.Run(event);
  }
}

void Button::OnEnabledChanged() {
  if (GetEnabled()) {
    // Written directly so that SetState sees a change and reports disabled as the old state, even
    // if the stored state was already normal.
    state_ = STATE_DISABLED;
    SetState(STATE_NORMAL);
  } else {
    SetState(STATE_DISABLED);
  }
}

BEGIN_METADATA(Button)
END_METADATA

}  // namespace views
