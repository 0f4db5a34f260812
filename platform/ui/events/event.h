// Stand-in for the platform's ui events: mouse and key events with a type,
// flags, a time and (for located events) a position in the target's
// coordinates plus one in the root window's.
#ifndef UI_EVENTS_EVENT_H_
#define UI_EVENTS_EVENT_H_

#include "base/time/time.h"
#include "ui/events/event_constants.h"
#include "ui/events/event_utils.h"
#include "ui/events/types/event_type.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/point_conversions.h"
#include "ui/gfx/geometry/point_f.h"

namespace ui {

// Carries input events as small value objects: the base holds type, time, flags and a handled
// mark, LocatedEvent adds two positions, and MouseEvent adds the button that changed. Type, time
// and flags are fixed at construction, apart from assignment of a whole event. A handler may mark
// the event handled or, for located events, rewrite the positions as the event moves between
// targets. Predicates work from the stored type and flag bits, not from the C++ class.
class Event {
 public:
  virtual ~Event() = default;

  EventType type() const { return type_; }
  int flags() const { return flags_; }
  base::TimeTicks time_stamp() const { return time_stamp_; }
  bool handled() const { return handled_; }
  void SetHandled() { handled_ = true; }
  // Sets the same mark as SetHandled(), so handled() cannot tell a stopped event from a handled
  // one.
  void StopPropagation() { handled_ = true; }

  // Wheel events count as mouse events here; a gesture tap does not.
  bool IsMouseEvent() const {
    return type_ == EventType::kMousePressed ||
           type_ == EventType::kMouseDragged ||
           type_ == EventType::kMouseReleased ||
           type_ == EventType::kMouseMoved ||
           type_ == EventType::kMouseEntered ||
           type_ == EventType::kMouseExited || type_ == EventType::kMousewheel;
  }
  bool IsKeyEvent() const {
    return type_ == EventType::kKeyPressed || type_ == EventType::kKeyReleased;
  }
  // Modifier state is a bit in `flags_`, so several modifiers can be down at once.
  bool IsShiftDown() const { return flags_ & EF_SHIFT_DOWN; }
  bool IsControlDown() const { return flags_ & EF_CONTROL_DOWN; }
  bool IsAltDown() const { return flags_ & EF_ALT_DOWN; }
  bool IsCommandDown() const { return flags_ & EF_COMMAND_DOWN; }

 protected:
  // Protected, so events are created only through derived classes.
  Event(EventType type, base::TimeTicks time_stamp, int flags)
      : type_(type), time_stamp_(time_stamp), flags_(flags) {}
  // Copying is protected in the base to keep callers from slicing a derived event. A copy takes
  // over the handled mark too.
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

 private:
  EventType type_;
  base::TimeTicks time_stamp_;
  int flags_;
  bool handled_ = false;
};

// Positions are kept as floats and floored only when read as integers, so converting between
// targets loses no fraction.
class LocatedEvent : public Event {
 public:
  // Flooring goes towards negative infinity: 10.7 gives 10 and -0.5 gives -1, so a point just left
  // of the target stays outside it.
  gfx::Point location() const { return gfx::ToFlooredPoint(location_); }
  const gfx::PointF& location_f() const { return location_; }
  gfx::Point root_location() const {
    return gfx::ToFlooredPoint(root_location_);
  }
  const gfx::PointF& root_location_f() const { return root_location_; }
  int x() const { return location().x(); }
  int y() const { return location().y(); }
  // Only the target-relative position changes; the root position has its own setter and must be
  // updated separately if it moved.
  void set_location(const gfx::Point& location) {
    location_ = gfx::PointF(location);
  }
  void set_location_f(const gfx::PointF& location) { location_ = location; }
  void set_root_location(const gfx::Point& location) {
    root_location_ = gfx::PointF(location);
  }

 protected:
  LocatedEvent(EventType type,
               const gfx::PointF& location,
               const gfx::PointF& root_location,
               base::TimeTicks time_stamp,
               int flags)
      : Event(type, time_stamp, flags),
        location_(location),
        root_location_(root_location) {}

 private:
  gfx::PointF location_;
  gfx::PointF root_location_;
};

class MouseEvent : public LocatedEvent {
 public:
  MouseEvent(EventType type,
             const gfx::PointF& location,
             const gfx::PointF& root_location,
             base::TimeTicks time_stamp,
             int flags,
             int changed_button_flags)
      : LocatedEvent(type, location, root_location, time_stamp, flags),
        changed_button_flags_(changed_button_flags) {}
  // Widens integer points to floats and delegates, so both constructors store the same form.
  MouseEvent(EventType type,
             const gfx::Point& location,
             const gfx::Point& root_location,
             base::TimeTicks time_stamp,
             int flags,
             int changed_button_flags)
      : MouseEvent(type,
                   gfx::PointF(location),
                   gfx::PointF(root_location),
                   time_stamp,
                   flags,
                   changed_button_flags) {}
  MouseEvent(const MouseEvent&) = default;
  MouseEvent& operator=(const MouseEvent&) = default;

  int changed_button_flags() const { return changed_button_flags_; }
  bool IsLeftMouseButton() const { return flags() & EF_LEFT_MOUSE_BUTTON; }
  // Modifiers do not matter: left plus shift passes, while left plus right fails.
  bool IsOnlyLeftMouseButton() const {
    return IsLeftMouseButton() &&
           !(flags() & (EF_MIDDLE_MOUSE_BUTTON | EF_RIGHT_MOUSE_BUTTON));
  }
  bool IsRightMouseButton() const { return flags() & EF_RIGHT_MOUSE_BUTTON; }
  bool IsAnyButton() const {
    return flags() & (EF_LEFT_MOUSE_BUTTON | EF_MIDDLE_MOUSE_BUTTON |
                      EF_RIGHT_MOUSE_BUTTON);
  }

 private:
  // Kept apart from flags() and not checked against it; the button predicates above read flags()
  // alone.
  int changed_button_flags_;
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_H_
