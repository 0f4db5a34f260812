/*
 * Runs a task loop on a std::thread and keeps its start and end in step with the owner.
 * StartWithOptions() waits until ThreadMain() has bound the queue, run Init() and stored the
 * loop's quit closure, and only then sets running_, which the other methods test first. Stop()
 * undoes this in order: quit when idle, join, shut the queue down.
 */
#include "base/threading/thread.h"

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/common/thread_task_queue.h"

namespace base {

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() {
  Stop();
}

bool Thread::StartWithOptions(Options options) {
  CHECK(!running_) << "thread " << name_ << " started twice";
  queue_ = MakeRefCounted<internal::ThreadTaskQueue>(counter_);
  started_.Reset();
  thread_ = std::thread(&Thread::ThreadMain, this);
  started_.Wait();
  running_ = true;
  return true;
}

void Thread::ThreadMain() {
  PlatformThread::SetName(name_);
  thread_id_ = PlatformThread::CurrentId();
  internal::ThreadTaskQueue::ScopedBind bind(queue_);
  Init();
  RunLoop run_loop;
  quit_when_idle_ = run_loop.QuitWhenIdleClosure();
  started_.Signal();
  run_loop.Run();
  CleanUp();
}

void Thread::FlushForTesting() {
  if (!running_) {
    return;
  }
  WaitableEvent done;
  // The event lives on this stack frame, so the wait must outlast the task. A refused post would
  // never signal it, hence the wait only on success.
  if (queue_->PostTask(FROM_HERE,
                       BindOnce(&WaitableEvent::Signal, Unretained(&done)))) {
    done.Wait();
  }
}

void Thread::Stop() {
  if (!running_) {
    return;
  }
  CHECK(thread_.get_id() != std::this_thread::get_id())
      << "a thread cannot stop itself";
  // Quits once the tasks queued by now (and those they post) have run.
  quit_when_idle_.Run();
  thread_.join();
  quit_when_idle_.Reset();
  // Comes after the join, so that tasks still running while the loop drains can post more.
  queue_->Shutdown();
  running_ = false;
}

bool Thread::IsRunning() const {
  return running_;
}

scoped_refptr<SingleThreadTaskRunner> Thread::task_runner() const {
  return running_ ? queue_ : nullptr;
}

}  // namespace base
