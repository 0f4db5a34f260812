// Stand-in for the platform's views::test::ButtonTestApi: clicks a button
// from a test as a real click would.
#ifndef UI_VIEWS_TEST_BUTTON_TEST_API_H_
#define UI_VIEWS_TEST_BUTTON_TEST_API_H_

#include "base/memory/raw_ptr.h"
#include "ui/events/event.h"
#include "ui/views/controls/button/button.h"

namespace views::test {

class ButtonTestApi {
 public:
  explicit ButtonTestApi(Button* button) : button_(button) {}

  // Runs the pressed callback (only a disabled button ignores it, as a real
  // click would be).
  void NotifyClick(const ui::Event& event) {
    if (button_->GetEnabled()) {
      button_->NotifyClick(event);
    }
  }
  // A left click at the button's origin.
  void NotifyDefaultMouseClick() {
    NotifyClick(ui::MouseEvent(ui::EventType::kMouseReleased, gfx::Point(),
                               gfx::Point(), ui::EventTimeForNow(),
                               ui::EF_LEFT_MOUSE_BUTTON,
                               ui::EF_LEFT_MOUSE_BUTTON));
  }

 private:
  raw_ptr<Button> button_;
};

}  // namespace views::test

#endif  // UI_VIEWS_TEST_BUTTON_TEST_API_H_
