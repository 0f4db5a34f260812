// Stand-in for the platform's ui event flags.
#ifndef UI_EVENTS_EVENT_CONSTANTS_H_
#define UI_EVENTS_EVENT_CONSTANTS_H_

namespace ui {

enum EventFlags {
  EF_NONE = 0,
  EF_IS_SYNTHESIZED = 1 << 0,
  EF_SHIFT_DOWN = 1 << 1,
  EF_CONTROL_DOWN = 1 << 2,
  EF_ALT_DOWN = 1 << 3,
  EF_COMMAND_DOWN = 1 << 4,
  EF_LEFT_MOUSE_BUTTON = 1 << 5,
  EF_MIDDLE_MOUSE_BUTTON = 1 << 6,
  EF_RIGHT_MOUSE_BUTTON = 1 << 7,
};

enum MouseEventFlags {
  EF_IS_DOUBLE_CLICK = 1 << 16,
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_CONSTANTS_H_
