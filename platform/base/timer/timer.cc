#include "base/timer/timer.h"

#include <utility>

#include "base/check.h"

namespace base {
namespace internal {

TimerBase::TimerBase(const TickClock* tick_clock) : tick_clock_(tick_clock) {
  // Bound to the sequence of the first Start().
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

TimerBase::~TimerBase() {
  AbandonScheduledTask();
}

bool TimerBase::IsRunning() const {
  return is_running_;
}

void TimerBase::SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner) {
  CHECK(!is_running_) << "SetTaskRunner on a running timer";
  task_runner_ = std::move(task_runner);
}

TimeTicks TimerBase::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : TimeTicks::Now();
}

void TimerBase::StartInternal(const Location& posted_from, TimeDelta delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  posted_from_ = posted_from;
  delay_ = delay;
  Reset();
}

void TimerBase::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  is_running_ = false;
  AbandonScheduledTask();
  OnStop();
}

void TimerBase::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(HasUserTask()) << "Reset on a timer without a task";
  AbandonScheduledTask();
  is_running_ = true;
  ScheduleNewTask(delay_);
}

void TimerBase::ScheduleNewTask(TimeDelta delay) {
  desired_run_time_ = delay.is_positive() ? Now() + delay : Now();
  scoped_refptr<SequencedTaskRunner> runner =
      task_runner_ ? task_runner_ : SequencedTaskRunner::GetCurrentDefault();
  runner->PostDelayedTask(
      posted_from_,
      BindOnce(&TimerBase::OnTaskDue, weak_ptr_factory_.GetWeakPtr()),
      delay.is_positive() ? delay : TimeDelta());
}

void TimerBase::AbandonScheduledTask() {
  weak_ptr_factory_.InvalidateWeakPtrs();
}

void TimerBase::OnTaskDue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The task runner's clock and this timer's clock may differ: wait out the
  // rest.
  const TimeTicks now = Now();
  if (now < desired_run_time_) {
    ScheduleNewTask(desired_run_time_ - now);
    return;
  }
  OnScheduledTaskInvoked();
}

}  // namespace internal

OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::Start(const Location& posted_from,
                         TimeDelta delay,
                         OnceClosure user_task) {
  CHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void OneShotTimer::FireNow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(IsRunning()) << "FireNow on a timer that is not running";
  AbandonScheduledTask();
  RunUserTask();
}

void OneShotTimer::OnScheduledTaskInvoked() {
  RunUserTask();
}

void OneShotTimer::RunUserTask() {
  // The task may destroy or restart this timer, so it is taken out first.
  MarkStopped();
  OnceClosure task = std::move(user_task_);
  std::move(task).Run();
}

void OneShotTimer::OnStop() {
  user_task_.Reset();
}

RepeatingTimer::~RepeatingTimer() = default;

void RepeatingTimer::Start(const Location& posted_from,
                           TimeDelta delay,
                           RepeatingClosure user_task) {
  CHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RepeatingTimer::OnScheduledTaskInvoked() {
  // Scheduled before running, so the period does not drift by the task's own
  // time; the copy keeps the task alive if it destroys the timer.
  ScheduleNewTask(GetCurrentDelay());
  RepeatingClosure task = user_task_;
  task.Run();
}

// The task is kept so that Reset() can start the timer again.
void RepeatingTimer::OnStop() {}

RetainingOneShotTimer::~RetainingOneShotTimer() = default;

void RetainingOneShotTimer::Start(const Location& posted_from,
                                  TimeDelta delay,
                                  RepeatingClosure user_task) {
  CHECK(user_task);
  user_task_ = std::move(user_task);
  StartInternal(posted_from, delay);
}

void RetainingOneShotTimer::OnScheduledTaskInvoked() {
  MarkStopped();
  RepeatingClosure task = user_task_;
  task.Run();
}

}  // namespace base
