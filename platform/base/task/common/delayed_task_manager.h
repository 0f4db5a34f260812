// Internal to the task stand-in: holds every delayed task of the process until
// it is due, then posts it to its runner. Follows the real clock on a service
// thread, or, under a mock-time test environment, the mock clock as the
// environment advances it.
#ifndef BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_
#define BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"

namespace base {

class TaskRunner;

namespace internal {

class DelayedTaskManager {
 public:
  static DelayedTaskManager& Get();

  DelayedTaskManager(const DelayedTaskManager&) = delete;
  DelayedTaskManager& operator=(const DelayedTaskManager&) = delete;

  void AddDelayedTask(TimeTicks run_time,
                      const Location& from_here,
                      OnceClosure task,
                      scoped_refptr<TaskRunner> target);

  // In manual mode the service thread stands still and the caller posts due
  // tasks itself.
  void SetManualMode(bool manual);

  // The earliest run time of a task that is not cancelled (cancelled ones are
  // dropped), optionally only among those for |target|.
  std::optional<TimeTicks> NextRunTime(const TaskRunner* target = nullptr);
  size_t PendingTaskCount(const TaskRunner* target);

  // Posts, in run-time order, every task due at |now|.
  void PostDueTasks(TimeTicks now);

  // Drops every delayed task.
  void CancelAll();

 private:
  friend class NoDestructorAccess;
  DelayedTaskManager();

  struct Entry {
    Location from_here;
    OnceClosure task;
    scoped_refptr<TaskRunner> target;
  };
  using Key = std::pair<TimeTicks, uint64_t>;

  std::vector<Entry> TakeDueTasksLocked(TimeTicks now);
  std::vector<Entry> TakeCancelledTasksLocked();
  static void PostEntries(std::vector<Entry> entries);
  void ServiceThreadMain();

  std::mutex mutex_;
  std::condition_variable cv_;
  std::map<Key, Entry> tasks_;
  uint64_t next_sequence_number_ = 0;
  bool manual_ = false;
  bool service_thread_started_ = false;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_TASK_COMMON_DELAYED_TASK_MANAGER_H_
