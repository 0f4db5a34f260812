// Stand-in for the platform's event helpers.
#ifndef UI_EVENTS_EVENT_UTILS_H_
#define UI_EVENTS_EVENT_UTILS_H_

#include "base/time/time.h"

namespace ui {

inline base::TimeTicks EventTimeForNow() {
  return base::TimeTicks::Now();
}

}  // namespace ui

#endif  // UI_EVENTS_EVENT_UTILS_H_
