// Stand-in for the platform's process ids and handles (the current process
// only).
#ifndef BASE_PROCESS_PROCESS_HANDLE_H_
#define BASE_PROCESS_PROCESS_HANDLE_H_

#include <sys/types.h>
#include <unistd.h>

namespace base {

using ProcessId = pid_t;
using ProcessHandle = pid_t;
inline constexpr ProcessHandle kNullProcessHandle = 0;
inline constexpr ProcessId kNullProcessId = 0;

inline ProcessId GetCurrentProcId() {
  return getpid();
}
inline ProcessHandle GetCurrentProcessHandle() {
  return getpid();
}
inline ProcessId GetProcId(ProcessHandle process) {
  return process;
}

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_HANDLE_H_
