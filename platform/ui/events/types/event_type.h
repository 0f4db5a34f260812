// Stand-in for the platform's ui::EventType.
#ifndef UI_EVENTS_TYPES_EVENT_TYPE_H_
#define UI_EVENTS_TYPES_EVENT_TYPE_H_

namespace ui {

enum class EventType {
  kUnknown = 0,
  kMousePressed,
  kMouseDragged,
  kMouseReleased,
  kMouseMoved,
  kMouseEntered,
  kMouseExited,
  kMousewheel,
  kKeyPressed,
  kKeyReleased,
  kGestureTap,
};

}  // namespace ui

#endif  // UI_EVENTS_TYPES_EVENT_TYPE_H_
