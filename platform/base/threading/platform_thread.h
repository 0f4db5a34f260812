// Stand-in for the platform's PlatformThread: thread ids, names, sleeping.
#ifndef BASE_THREADING_PLATFORM_THREAD_H_
#define BASE_THREADING_PLATFORM_THREAD_H_

#include <sys/types.h>

#include <string>

#include "base/time/time.h"

namespace base {

using PlatformThreadId = pid_t;
inline constexpr PlatformThreadId kInvalidThreadId = 0;

class PlatformThread {
 public:
  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  static void YieldCurrentThread();
  static void Sleep(TimeDelta duration);
  // Names the current thread for debuggers and GetName() (the OS keeps the
  // first 15 bytes).
  static void SetName(const std::string& name);
  static const char* GetName();
};

}  // namespace base

#endif  // BASE_THREADING_PLATFORM_THREAD_H_
