/*
 * Holds delayed tasks in a map ordered by run time and hands them to their runners once due. A
 * detached service thread sleeps until the earliest run time and posts what is due; in manual mode
 * it idles and a caller drives the same steps through NextRunTime and PostDueTasks. The shared
 * state is guarded by |mutex_|. Tasks are moved out under that lock but posted or destroyed after
 * it is released, because either step may lead back into this class.
 */
#include "base/task/common/delayed_task_manager.h"

#include <algorithm>
#include <chrono>

#include "base/task/task_runner.h"
#include "base/threading/platform_thread.h"

namespace base {
namespace internal {

class NoDestructorAccess {
 public:
  static DelayedTaskManager* Create() { return new DelayedTaskManager(); }
};

DelayedTaskManager& DelayedTaskManager::Get() {
  // Never destroyed: its service thread may still wait when the process exits.
  static DelayedTaskManager* const instance = NoDestructorAccess::Create();
  return *instance;
}

DelayedTaskManager::DelayedTaskManager() = default;

void DelayedTaskManager::AddDelayedTask(TimeTicks run_time,
                                        const Location& from_here,
                                        OnceClosure task,
                                        scoped_refptr<TaskRunner> target) {
  std::lock_guard<std::mutex> guard(mutex_);
  // The sequence number breaks ties: two tasks due at the same tick with numbers 4 and 5 keep that
  // order, and neither replaces the other in the map.
  tasks_.emplace(Key(run_time, next_sequence_number_++),
                 Entry{from_here, std::move(task), std::move(target)});
  if (!manual_ && !service_thread_started_) {
    service_thread_started_ = true;
    std::thread(&DelayedTaskManager::ServiceThreadMain, this).detach();
  }
  // The new task may be due before the one the service thread is sleeping for, so wake it to
  // recompute its wait.
  cv_.notify_all();
}

void DelayedTaskManager::SetManualMode(bool manual) {
  std::lock_guard<std::mutex> guard(mutex_);
  manual_ = manual;
  // Tasks added in manual mode did not start the thread, so leaving that mode with some pending
  // has to.
  if (!manual_ && !service_thread_started_ && !tasks_.empty()) {
    service_thread_started_ = true;
    std::thread(&DelayedTaskManager::ServiceThreadMain, this).detach();
  }
  cv_.notify_all();
}

std::vector<DelayedTaskManager::Entry>
DelayedTaskManager::TakeCancelledTasksLocked() {
  std::vector<Entry> cancelled;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (!it->second.task.MaybeValid()) {
      cancelled.push_back(std::move(it->second));
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  return cancelled;
}

std::optional<TimeTicks> DelayedTaskManager::NextRunTime(
    const TaskRunner* target) {
  std::vector<Entry> cancelled;
  std::optional<TimeTicks> result;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Drops the cancelled tasks of all runners, not just those for |target|.
    cancelled = TakeCancelledTasksLocked();
    for (const auto& [key, entry] : tasks_) {
      if (!target || entry.target.get() == target) {
        result = key.first;
        break;
      }
    }
  }
  // |cancelled| is destroyed outside the lock, as destroying a task may post
  // another.
  return result;
}

// A null |target| is no wildcard here, unlike in NextRunTime: it would match only entries without
// a runner.
size_t DelayedTaskManager::PendingTaskCount(const TaskRunner* target) {
  std::vector<Entry> cancelled;
  size_t count = 0;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    cancelled = TakeCancelledTasksLocked();
    for (const auto& [key, entry] : tasks_) {
      if (entry.target.get() == target) {
        ++count;
      }
    }
  }
  return count;
}

// Needs |mutex_| held. The bound is inclusive: with tasks at 30, 50 and 70 and |now| at 50, the
// first two are taken.
std::vector<DelayedTaskManager::Entry> DelayedTaskManager::TakeDueTasksLocked(
    TimeTicks now) {
  std::vector<Entry> due;
  while (!tasks_.empty() && tasks_.begin()->first.first <= now) {
    due.push_back(std::move(tasks_.begin()->second));
    tasks_.erase(tasks_.begin());
  }
  return due;
}

void DelayedTaskManager::PostEntries(std::vector<Entry> entries) {
  for (Entry& entry : entries) {
    // A runner that stopped drops the task.
    entry.target->PostTask(entry.from_here, std::move(entry.task));
  }
}

void DelayedTaskManager::PostDueTasks(TimeTicks now) {
  std::vector<Entry> due;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    due = TakeDueTasksLocked(now);
  }
  PostEntries(std::move(due));
}

void DelayedTaskManager::CancelAll() {
  std::map<Key, Entry> dropped;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Swapping lets the closures be destroyed after the unlock, where a destructor may add a
    // delayed task without deadlocking.
    dropped.swap(tasks_);
  }
}

void DelayedTaskManager::ServiceThreadMain() {
  PlatformThread::SetName("DelayedTasks");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (manual_ || tasks_.empty()) {
      cv_.wait(lock);
      continue;
    }
    const TimeTicks now = subtle::TimeTicksNowIgnoringOverride();
    const TimeTicks next = tasks_.begin()->first.first;
    if (next > now) {
      // Bounded so that a far-off (or infinite) run time cannot overflow the
      // wait.
      const int64_t wait_us = std::min<int64_t>((next - now).InMicroseconds(),
                                                Hours(1).InMicroseconds());
      // A run time three hours ahead is reached through several waits of at most one hour; an
      // early or spurious wake-up just loops and recomputes.
      cv_.wait_for(lock, std::chrono::microseconds(wait_us));
      continue;
    }
    std::vector<Entry> due = TakeDueTasksLocked(now);
    lock.unlock();
    PostEntries(std::move(due));
    lock.lock();
  }
}

}  // namespace internal
}  // namespace base
