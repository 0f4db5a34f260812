#include "base/task/task_runner.h"

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace {

thread_local scoped_refptr<SequencedTaskRunner>* t_current_sequenced = nullptr;
thread_local scoped_refptr<SingleThreadTaskRunner>* t_current_single_thread =
    nullptr;

}  // namespace

namespace internal {

bool PostTaskAndReplyImpl(TaskRunner* runner,
                          const Location& from_here,
                          OnceClosure task,
                          OnceClosure reply) {
  CHECK(task);
  CHECK(reply);
  CHECK(SequencedTaskRunner::HasCurrentDefault())
      << "PostTaskAndReply needs a sequence to reply to ("
      << from_here.ToString() << ")";
  scoped_refptr<SequencedTaskRunner> origin =
      SequencedTaskRunner::GetCurrentDefault();
  return runner->PostTask(
      from_here,
      BindOnce(
          [](OnceClosure task, OnceClosure reply,
             scoped_refptr<SequencedTaskRunner> origin,
             const Location& from_here) {
            std::move(task).Run();
            origin->PostTask(from_here, std::move(reply));
          },
          std::move(task), std::move(reply), std::move(origin), from_here));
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
