/*
 * Implements thread ids, names and sleeping on Linux and pthread calls, keeping the id and full
 * name in thread_local variables.
 */
#include "base/threading/platform_thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace base {

namespace {
thread_local std::string t_thread_name;
}  // namespace

PlatformThreadId PlatformThread::CurrentId() {
  thread_local const PlatformThreadId id =
      static_cast<PlatformThreadId>(syscall(SYS_gettid));
  return id;
}

void PlatformThread::YieldCurrentThread() {
  sched_yield();
}

void PlatformThread::Sleep(TimeDelta duration) {
  struct timespec remaining = duration.ToTimeSpec();
  // An interrupted nanosleep writes back the unslept time, so the loop resumes with the rest.
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

void PlatformThread::SetName(const std::string& name) {
  t_thread_name = name;
  // Linux rejects longer names outright instead of truncating them.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

const char* PlatformThread::GetName() {
  return t_thread_name.c_str();
}

}  // namespace base
