/*
 * Runs posted tasks on worker threads that are started as needed. A post appends the task to a
 * PooledSequence and puts that sequence in a ready queue; a worker takes the sequence, runs one
 * task with the lock released, then requeues it if more remain. One mutex in PoolCore guards the
 * queues, the sequences' task lists and the counters. pending_tasks_ ties posting to waiting: it
 * rises when a task is accepted and falls once that task is finished or dropped, and flushing,
 * shutdown and joining wait for zero. PoolCore must be joined before it is destroyed.
 */
#include "base/task/thread_pool/thread_pool_impl.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/sequence_token.h"
#include "base/task/common/delayed_task_manager.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"

namespace base {
namespace internal {

namespace {

// Workers are started on demand, up to this many unless configured otherwise.
constexpr size_t kDefaultMaxWorkers = 16;
constexpr size_t kMaxWorkersCeiling = 64;

size_t PriorityIndex(TaskPriority priority) {
  return static_cast<size_t>(priority);
}

}  // namespace

PooledSequence::PooledSequence(scoped_refptr<PoolCore> core,
                               const TaskTraits& traits,
                               bool parallel)
    : core_(std::move(core)),
      traits_(traits),
      parallel_(parallel),
      id_(NewSequenceId()) {}

PooledSequence::~PooledSequence() = default;

bool PooledSequence::PostDelayedTask(const Location& from_here,
                                     OnceClosure task,
                                     TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  // Only a positive delay goes through the DelayedTaskManager. This branch leaves pending_tasks_
  // alone, so waiting for idle doesn't count the task yet, and true means only that the pool was
  // accepting such tasks at this moment.
  if (delay.is_positive()) {
    if (!core_->CanPost(traits_.shutdown_behavior())) {
      return false;
    }
    DelayedTaskManager::Get().AddDelayedTask(TimeTicks::Now() + delay,
                                             from_here, std::move(task), this);
    return true;
  }
  return core_->PostTask(this, PendingTask{from_here, std::move(task),
                                           traits_.shutdown_behavior()});
}

bool PooledSequence::RunsTasksInCurrentSequence() const {
  return CurrentSequenceId() == id_;
}

PooledParallelTaskRunner::PooledParallelTaskRunner(scoped_refptr<PoolCore> core,
                                                   const TaskTraits& traits)
    : core_(std::move(core)), traits_(traits) {}

PooledParallelTaskRunner::~PooledParallelTaskRunner() = default;

bool PooledParallelTaskRunner::PostDelayedTask(const Location& from_here,
                                               OnceClosure task,
                                               TimeDelta delay) {
  CHECK(task) << "posting a null task from " << from_here.ToString();
  if (delay.is_positive()) {
    if (!core_->CanPost(traits_.shutdown_behavior())) {
      return false;
    }
    DelayedTaskManager::Get().AddDelayedTask(TimeTicks::Now() + delay,
                                             from_here, std::move(task), this);
    return true;
  }
  // A fresh sequence for each task lets several workers take tasks from one runner at the same
  // time.
  return core_->PostTask(
      MakeRefCounted<PooledSequence>(core_, traits_, /*parallel=*/true),
      PendingTask{from_here, std::move(task), traits_.shutdown_behavior()});
}

PoolCore::PoolCore(std::string name)
    : name_(std::move(name)), max_workers_(kDefaultMaxWorkers) {}

PoolCore::~PoolCore() {
  // Workers run WorkerMain on a raw pointer to this object, so none may outlive it.
  CHECK(workers_.empty()) << "thread pool destroyed without being joined";
}

void PoolCore::SetMaxWorkers(size_t max_workers) {
  std::lock_guard<std::mutex> guard(mutex_);
  // 0 gives 16, and 200 is cut to 64. Only EnqueueLocked reads the limit, so lowering it doesn't
  // stop workers that already run.
  max_workers_ = std::clamp<size_t>(
      max_workers ? max_workers : kDefaultMaxWorkers, 1, kMaxWorkersCeiling);
}

bool PoolCore::CanPostLocked(TaskShutdownBehavior shutdown_behavior) const {
  // Joining refuses every task, while shutdown alone still takes BLOCK_SHUTDOWN ones, so running
  // tasks can post follow-up work that shutdown then waits for.
  if (joining_) {
    return false;
  }
  return !shutdown_started_ ||
         shutdown_behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN;
}

bool PoolCore::CanPost(TaskShutdownBehavior shutdown_behavior) {
  std::lock_guard<std::mutex> guard(mutex_);
  return CanPostLocked(shutdown_behavior);
}

bool PoolCore::PostTask(scoped_refptr<PooledSequence> sequence,
                        PendingTask task) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (CanPostLocked(task.shutdown_behavior)) {
      ++pending_tasks_;
      sequence->tasks_.push_back(std::move(task));
      // scheduled_ stays true while the sequence is queued or a worker runs its task. Enqueueing
      // it again then would let two workers run one sequence at once; the worker requeues it
      // instead.
      if (!sequence->scheduled_) {
        sequence->scheduled_ = true;
        EnqueueLocked(std::move(sequence));
      }
      return true;
    }
  }
  // The refused task (and the sequence reference) are released outside the
  // lock.
  return false;
}

size_t PoolCore::ReadySequenceCountLocked() const {
  return ready_[0].size() + ready_[1].size() + ready_[2].size();
}

void PoolCore::EnqueueLocked(scoped_refptr<PooledSequence> sequence) {
  ready_[PriorityIndex(sequence->traits().priority())].push_back(
      std::move(sequence));
  // Workers that have been notified but haven't woken still count as idle, so idle is compared
  // with the number of ready sequences: with one idle worker, a second quick post makes 2 ready
  // and starts another thread.
  if (idle_workers_ < ReadySequenceCountLocked() &&
      workers_.size() < max_workers_ && !stop_workers_) {
    workers_.emplace_back(&PoolCore::WorkerMain, this);
  }
  work_cv_.notify_one();
}

scoped_refptr<PooledSequence> PoolCore::TakeReadySequenceLocked() {
  // Tries index 2, then 1, then 0, so a lower queue is served only when those above it are empty.
  for (size_t i = 3; i-- > 0;) {
    if (!ready_[i].empty()) {
      scoped_refptr<PooledSequence> sequence = std::move(ready_[i].front());
      ready_[i].pop_front();
      return sequence;
    }
  }
  return nullptr;
}

std::function<void()> PoolCore::FinishTasksLocked(size_t count) {
  CHECK_GE(pending_tasks_, count);
  pending_tasks_ -= count;
  // A count of 0, as from a join that drops nothing, must not signal idle again, hence the second
  // test.
  if (pending_tasks_ == 0 && count > 0) {
    idle_cv_.notify_all();
    return idle_callback_;
  }
  return nullptr;
}

void PoolCore::WorkerMain() {
  PlatformThread::SetName(name_ + "Worker");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    scoped_refptr<PooledSequence> sequence = TakeReadySequenceLocked();
    if (!sequence) {
      if (stop_workers_) {
        return;
      }
      ++idle_workers_;
      // A wake-up without work does no harm, as the loop looks at the queues again. The lock is
      // held from that look up to the wait, so no notification slips between them.
      work_cv_.wait(lock);
      --idle_workers_;
      continue;
    }
    PendingTask pending = std::move(sequence->tasks_.front());
    sequence->tasks_.pop_front();
    // Decided under the lock as the task is taken. A task skipped by shutdown is still popped,
    // destroyed and counted as finished, so WaitUntilIdle can reach zero.
    const bool run = !joining_ && (!shutdown_started_ ||
                                   pending.shutdown_behavior ==
                                       TaskShutdownBehavior::BLOCK_SHUTDOWN);
    lock.unlock();
    {
      ScopedSetSequenceId sequence_id(sequence->id());
      std::optional<SequencedTaskRunner::CurrentDefaultHandle> handle;
      if (!sequence->parallel()) {
        handle.emplace(sequence);
      }
      if (run) {
        std::move(pending.task).Run();
      }
      // Destroyed within the sequence, as bound objects expect.
      pending.task.Reset();
    }
    lock.lock();
    // The check and the change of scheduled_ share one lock hold. A post in between would
    // otherwise see scheduled_ true and leave its task in a sequence that no worker will take.
    if (!sequence->tasks_.empty()) {
      EnqueueLocked(sequence);
    } else {
      sequence->scheduled_ = false;
    }
    // Counting down comes after the task is destroyed, so its bound objects are gone when a waiter
    // sees the pool idle.
    std::function<void()> idle_callback = FinishTasksLocked(1);
    lock.unlock();
    sequence.reset();
    if (idle_callback) {
      idle_callback();
    }
    lock.lock();
  }
}

scoped_refptr<SingleThreadTaskRunner> PoolCore::CreateSingleThreadTaskRunner(
    const TaskTraits& traits) {
  auto thread = std::make_unique<Thread>(name_ + "SingleThread");
  thread->set_task_counter(this);
  thread->Start();
  scoped_refptr<SingleThreadTaskRunner> runner = thread->task_runner();
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!joining_) {
      dedicated_threads_.push_back(std::move(thread));
      return runner;
    }
  }
  // Joined meanwhile: the runner refuses tasks.
  thread->Stop();
  return runner;
}

bool PoolCore::WillQueueTask(TaskShutdownBehavior shutdown_behavior) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!CanPostLocked(shutdown_behavior)) {
    return false;
  }
  ++pending_tasks_;
  return true;
}

void PoolCore::DidFinishTask() {
  std::function<void()> idle_callback;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    idle_callback = FinishTasksLocked(1);
  }
  if (idle_callback) {
    idle_callback();
  }
}

bool PoolCore::IsIdle() {
  std::lock_guard<std::mutex> guard(mutex_);
  return pending_tasks_ == 0;
}

void PoolCore::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_cv_.wait(lock, [this] { return pending_tasks_ == 0; });
}

void PoolCore::SetIdleCallback(std::function<void()> callback) {
  std::lock_guard<std::mutex> guard(mutex_);
  idle_callback_ = std::move(callback);
}

void PoolCore::Shutdown() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    shutdown_started_ = true;
    work_cv_.notify_all();
  }
  // Workers run or skip the queued tasks during this wait. It must come before Join, which sets
  // joining_ and would drop BLOCK_SHUTDOWN tasks too.
  WaitUntilIdle();
  Join();
}

void PoolCore::Join() {
  std::vector<PendingTask> dropped;
  std::vector<scoped_refptr<PooledSequence>> dropped_sequences;
  std::vector<std::unique_ptr<Thread>> threads;
  std::function<void()> idle_callback;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (joining_ && workers_.empty() && dedicated_threads_.empty()) {
      return;
    }
    joining_ = true;
    shutdown_started_ = true;
    for (auto& queue : ready_) {
      for (auto& sequence : queue) {
        // A sequence whose task is running isn't in ready_. Its leftover tasks come back through
        // EnqueueLocked and are then popped without running, because joining_ is set.
        for (auto& task : sequence->tasks_) {
          dropped.push_back(std::move(task));
        }
        sequence->tasks_.clear();
        sequence->scheduled_ = false;
        dropped_sequences.push_back(std::move(sequence));
      }
      queue.clear();
    }
    idle_callback = FinishTasksLocked(dropped.size());
    threads.swap(dedicated_threads_);
  }
  // Destroying tasks can run code that posts again and takes the mutex, so it happens unlocked.
  dropped.clear();
  dropped_sequences.clear();
  threads.clear();
  std::vector<std::thread> workers;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Stopping waits for zero so that leftover tasks of running sequences are still popped and
    // destroyed. Swapping the workers out lets them be joined unlocked, since they need the mutex
    // to leave.
    idle_cv_.wait(lock, [this] { return pending_tasks_ == 0; });
    stop_workers_ = true;
    work_cv_.notify_all();
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
}

ThreadPoolImpl::ThreadPoolImpl(std::string_view name)
    : core_(MakeRefCounted<PoolCore>(std::string(name))) {}

ThreadPoolImpl::~ThreadPoolImpl() {
  // core_ needs its workers gone before its last reference drops, so an instance that was never
  // shut down is joined here.
  if (!joined_) {
    JoinForTesting();
  }
}

void ThreadPoolImpl::Start(const InitParams& init_params) {
  core_->SetMaxWorkers(init_params.max_num_foreground_threads);
}

void ThreadPoolImpl::Shutdown() {
  core_->Shutdown();
  joined_ = true;
}

void ThreadPoolImpl::FlushForTesting() {
  core_->WaitUntilIdle();
}

void ThreadPoolImpl::JoinForTesting() {
  core_->Join();
  joined_ = true;
}

scoped_refptr<TaskRunner> ThreadPoolImpl::CreateTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledParallelTaskRunner>(core_, traits);
}

scoped_refptr<SequencedTaskRunner> ThreadPoolImpl::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledSequence>(core_, traits, /*parallel=*/false);
}

scoped_refptr<SingleThreadTaskRunner>
ThreadPoolImpl::CreateSingleThreadTaskRunner(const TaskTraits& traits) {
  return core_->CreateSingleThreadTaskRunner(traits);
}

namespace {
std::atomic<ThreadPoolInstance*> g_thread_pool{nullptr};
}  // namespace

}  // namespace internal

void ThreadPoolInstance::Create(std::string_view name) {
  Set(std::make_unique<internal::ThreadPoolImpl>(name));
}

void ThreadPoolInstance::CreateAndStartWithDefaultParams(
    std::string_view name) {
  Create(name);
  Get()->StartWithDefaultParams();
}

void ThreadPoolInstance::Set(std::unique_ptr<ThreadPoolInstance> thread_pool) {
  // The new pointer is in place before the old pool is deleted, so while the old one joins its
  // threads, Get already returns the new one, or null.
  delete internal::g_thread_pool.exchange(thread_pool.release(),
                                          std::memory_order_acq_rel);
}

ThreadPoolInstance* ThreadPoolInstance::Get() {
  return internal::g_thread_pool.load(std::memory_order_acquire);
}

}  // namespace base
