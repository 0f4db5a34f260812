/*
 * Tracks each thread's default runners and builds task-and-reply posting on top of them. The
 * CurrentDefaultHandle classes form a stack through their |previous_| pointers, with a
 * thread-local pointer to the innermost handle's runner. PostTaskAndReplyImpl captures the
 * caller's default runner as the origin and sends a relay to the target runner; the relay carries
 * the reply back to the origin after the task has run.
 */
#include "base/task/task_runner.h"

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace {

// Points into the innermost live handle rather than owning a reference, so that handle must stay
// at its address.
thread_local scoped_refptr<SequencedTaskRunner>* t_current_sequenced = nullptr;
thread_local scoped_refptr<SingleThreadTaskRunner>* t_current_single_thread =
    nullptr;

}  // namespace

namespace internal {

namespace {

// Carries a task and its reply. The reply is run, or else destroyed, on the
// sequence that posted both, so that what it holds never leaves that sequence.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply,
                        scoped_refptr<SequencedTaskRunner> origin)
      : from_here_(from_here),
        task_(std::move(task)),
        reply_(std::move(reply)),
        origin_(std::move(origin)) {}
  // Binding moves the relay; a moved-from one has a null |reply_|, so its destructor does nothing
  // and never touches the emptied |origin_|.
  PostTaskAndReplyRelay(PostTaskAndReplyRelay&&) = default;
  PostTaskAndReplyRelay& operator=(PostTaskAndReplyRelay&&) = delete;

  ~PostTaskAndReplyRelay() {
    // |reply_| is still set when the task was dropped or the reply never ran. Off the origin
    // sequence, an empty task that owns the reply is posted there to destroy it.
    if (reply_ && !origin_->RunsTasksInCurrentSequence()) {
      origin_->PostTask(from_here_,
                        BindOnce([](OnceClosure) {}, std::move(reply_)));
    }
  }

  static void RunTaskAndPostReply(PostTaskAndReplyRelay relay) {
    std::move(relay.task_).Run();
    // Copied first, because |relay|, including its |origin_| and |from_here_|, is moved into the
    // callback while the arguments of PostTask are built.
    scoped_refptr<SequencedTaskRunner> origin = relay.origin_;
    const Location from_here = relay.from_here_;
    origin->PostTask(from_here, BindOnce(&PostTaskAndReplyRelay::RunReply,
                                         std::move(relay)));
  }

 private:
  static void RunReply(PostTaskAndReplyRelay relay) {
    std::move(relay.reply_).Run();
  }

  Location from_here_;
  OnceClosure task_;
  OnceClosure reply_;
  scoped_refptr<SequencedTaskRunner> origin_;
};

}  // namespace

bool PostTaskAndReplyImpl(TaskRunner* runner,
                          const Location& from_here,
                          OnceClosure task,
                          OnceClosure reply) {
  CHECK(task);
  CHECK(reply);
  CHECK(SequencedTaskRunner::HasCurrentDefault())
      << "PostTaskAndReply needs a sequence to reply to ("
      << from_here.ToString() << ")";
  // The origin is captured now, on the calling thread; by the time the task runs, the current
  // default may be another runner.
  return runner->PostTask(
      from_here, BindOnce(&PostTaskAndReplyRelay::RunTaskAndPostReply,
                          PostTaskAndReplyRelay(
                              from_here, std::move(task), std::move(reply),
                              SequencedTaskRunner::GetCurrentDefault())));
}

}  // namespace internal

const scoped_refptr<SequencedTaskRunner>&
SequencedTaskRunner::GetCurrentDefault() {
  CHECK(t_current_sequenced && *t_current_sequenced)
      << "no SequencedTaskRunner on this thread: run inside a task, a "
         "TaskEnvironment or a "
         "base::Thread";
  return *t_current_sequenced;
}

bool SequencedTaskRunner::HasCurrentDefault() {
  return t_current_sequenced && *t_current_sequenced;
}

SequencedTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SequencedTaskRunner> runner)
    : runner_(std::move(runner)), previous_(t_current_sequenced) {
  t_current_sequenced = &runner_;
}

SequencedTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  // Destroying handles out of order would leave the thread-local pointing into a dead handle,
  // hence the check.
  CHECK(t_current_sequenced == &runner_) << "CurrentDefaultHandles must nest";
  t_current_sequenced = previous_;
}

const scoped_refptr<SingleThreadTaskRunner>&
SingleThreadTaskRunner::GetCurrentDefault() {
  CHECK(t_current_single_thread && *t_current_single_thread)
      << "no SingleThreadTaskRunner on this thread: run on a TaskEnvironment's "
         "main thread or a "
         "base::Thread";
  return *t_current_single_thread;
}

bool SingleThreadTaskRunner::HasCurrentDefault() {
  return t_current_single_thread && *t_current_single_thread;
}

// Registers the runner as the sequenced default too. |sequenced_handle_| is destroyed right after
// the destructor's body, so both defaults are restored together.
SingleThreadTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SingleThreadTaskRunner> runner)
    : runner_(runner),
      previous_(t_current_single_thread),
      sequenced_handle_(std::move(runner)) {
  t_current_single_thread = &runner_;
}

SingleThreadTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  CHECK(t_current_single_thread == &runner_)
      << "CurrentDefaultHandles must nest";
  t_current_single_thread = previous_;
}

}  // namespace base
