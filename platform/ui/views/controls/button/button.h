// Stand-in for the platform's views::Button: a view that runs its pressed
// callback when clicked (a left press and release inside it while enabled),
// with a state (normal, hovered, pressed, disabled) and a tooltip.
#ifndef UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
#define UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_

#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/events/event.h"
#include "ui/views/view.h"

namespace views {

namespace test {
class ButtonTestApi;
}  // namespace test

class Button : public View {
  METADATA_HEADER(Button, View)

 public:
  enum ButtonState {
    STATE_NORMAL = 0,
    STATE_HOVERED,
    STATE_PRESSED,
    STATE_DISABLED,
    STATE_COUNT,
  };

  // Run with the event that clicked the button.
  class PressedCallback {
   public:
    using Callback = base::RepeatingCallback<void(const ui::Event& event)>;

    PressedCallback() = default;
    // NOLINTNEXTLINE(google-explicit-constructor)
    PressedCallback(Callback callback) : callback_(std::move(callback)) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    PressedCallback(base::RepeatingClosure closure);

    explicit operator bool() const { return !callback_.is_null(); }
    void Run(const ui::Event& event) { callback_.Run(event); }

   private:
    Callback callback_;
  };

  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;
  ~Button() override;

  void SetCallback(PressedCallback callback) {
    callback_ = std::move(callback);
  }
  ButtonState GetState() const { return state_; }
  void SetState(ButtonState state);
  void SetTooltipText(const std::u16string& tooltip_text);
  const std::u16string& GetTooltipText() const { return tooltip_text_; }
  void SetTriggerableEventFlags(int flags) { triggerable_event_flags_ = flags; }

  // View:
  std::u16string GetTooltipText(const gfx::Point& p) const override;
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;
  void OnMouseReleased(const ui::MouseEvent& event) override;
  void OnMouseCaptureLost() override;
  void OnMouseEntered(const ui::MouseEvent& event) override;
  void OnMouseExited(const ui::MouseEvent& event) override;

 protected:
  explicit Button(PressedCallback callback = PressedCallback());

  // Runs the pressed callback.
  virtual void NotifyClick(const ui::Event& event);
  virtual void StateChanged(ButtonState old_state) {}
  // View:
  void OnEnabledChanged() override;

 private:
  friend class test::ButtonTestApi;

  bool IsTriggerableEvent(const ui::MouseEvent& event) const;

  PressedCallback callback_;
  ButtonState state_ = STATE_NORMAL;
  std::u16string tooltip_text_;
  int triggerable_event_flags_ = ui::EF_LEFT_MOUSE_BUTTON;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_BUTTON_BUTTON_H_
