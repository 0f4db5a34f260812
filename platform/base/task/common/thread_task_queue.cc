/*
 * Implements a first-in, first-out task queue that other threads may post to and one bound thread
 * drains. Immediate tasks enter |tasks_| directly; delayed ones wait in DelayedTaskManager, which
 * posts them back here without a delay once due. ScopedBind makes a queue current for its thread,
 * and RunOneTask and WaitForWork serve that thread's loop. When a TaskCounter is given, a task it
 * accepts is matched by one DidFinishTask, after it ran or was dropped.
 */
#include "base/task/common/thread_task_queue.h"

#include <utility>

#include "base/check.h"
#include "base/task/common/delayed_task_manager.h"

namespace base {
namespace internal {

namespace {
thread_local ThreadTaskQueue* t_current_queue = nullptr;
}  // namespace

ThreadTaskQueue::ScopedBind::ScopedBind(scoped_refptr<ThreadTaskQueue> queue)
    : queue_(queue), previous_(t_current_queue), handle_(queue) {
  queue_->thread_id_.store(PlatformThread::CurrentId(),
                           std::memory_order_release);
  t_current_queue = queue_.get();
}

ThreadTaskQueue::ScopedBind::~ScopedBind() {
  t_current_queue = previous_;
}

ThreadTaskQueue::ThreadTaskQueue(TaskCounter* counter) : counter_(counter) {}

ThreadTaskQueue::~ThreadTaskQueue() = default;

ThreadTaskQueue* ThreadTaskQueue::GetCurrent() {
  return t_current_queue;
}

bool ThreadTaskQueue::PostDelayedTask(const Location& from_here,
                                      OnceClosure task,
                                      TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  if (delay.is_positive()) {
    {
      // This is an early refusal only: the delayed task is neither counted nor queued here until
      // it comes due, when acceptance is checked again.
      std::lock_guard<std::mutex> guard(mutex_);
      if (!accepting_) {
        return false;
      }
    }
    DelayedTaskManager::Get().AddDelayedTask(TimeTicks::Now() + delay,
                                             from_here, std::move(task), this);
    return true;
  }
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The counter is asked last, so a task it counts is certain to be queued.
    if (accepting_ &&
        (!counter_ ||
         counter_->WillQueueTask(TaskShutdownBehavior::BLOCK_SHUTDOWN))) {
      tasks_.push_back(PendingTask{from_here, std::move(task)});
      ++generation_;
      cv_.notify_all();
      return true;
    }
  }
  // |task| is destroyed here, outside the lock, as destroying it may post
  // another task.
  return false;
}

bool ThreadTaskQueue::RunsTasksInCurrentSequence() const {
  return thread_id_.load(std::memory_order_acquire) ==
         PlatformThread::CurrentId();
}

bool ThreadTaskQueue::RunOneTask() {
  PendingTask pending;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (tasks_.empty()) {
      return false;
    }
    pending = std::move(tasks_.front());
    tasks_.pop_front();
  }
  // Runs without |mutex_| held, so the task may itself post to this queue.
  std::move(pending.task).Run();
  if (counter_) {
    counter_->DidFinishTask();
  }
  return true;
}

bool ThreadTaskQueue::HasReadyTasks() {
  std::lock_guard<std::mutex> guard(mutex_);
  return !tasks_.empty();
}

size_t ThreadTaskQueue::ReadyTaskCount() {
  std::lock_guard<std::mutex> guard(mutex_);
  return tasks_.size();
}

// Read this before checking for work. If it gives 7 and Wakeup() then makes it 8, WaitForWork(7)
// returns at once instead of missing the wake-up.
uint64_t ThreadTaskQueue::WakeGeneration() {
  std::lock_guard<std::mutex> guard(mutex_);
  return generation_;
}

bool ThreadTaskQueue::WaitForWork(
    uint64_t seen_generation,
    std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto has_work = [&] {
    return !tasks_.empty() || generation_ != seen_generation;
  };
  if (!deadline) {
    cv_.wait(lock, has_work);
    return true;
  }
  return cv_.wait_until(lock, *deadline, has_work);
}

void ThreadTaskQueue::Wakeup() {
  std::lock_guard<std::mutex> guard(mutex_);
  ++generation_;
  cv_.notify_all();
}

void ThreadTaskQueue::Shutdown() {
  std::deque<PendingTask> dropped;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    accepting_ = false;
    dropped.swap(tasks_);
    ++generation_;
    cv_.notify_all();
  }
  const size_t count = dropped.size();
  // Destroy the closures before reporting them finished, so that an owner waiting on the counter
  // does not go on while their destructors still run.
  dropped.clear();
  if (counter_) {
    for (size_t i = 0; i < count; ++i) {
      counter_->DidFinishTask();
    }
  }
}

}  // namespace internal
}  // namespace base
