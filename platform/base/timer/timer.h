// Stand-in for the platform's timers: OneShotTimer, RepeatingTimer and
// RetainingOneShotTimer. A timer posts a delayed task to its runner (the
// current default at Start(), unless SetTaskRunner() gave one) and measures
// time with its tick clock. Stopping or destroying the timer cancels the task.
// Used on one sequence.
#ifndef BASE_TIMER_TIMER_H_
#define BASE_TIMER_TIMER_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"

namespace base {

namespace internal {

class TimerBase {
 public:
  TimerBase(const TimerBase&) = delete;
  TimerBase& operator=(const TimerBase&) = delete;
  virtual ~TimerBase();

  bool IsRunning() const;
  TimeDelta GetCurrentDelay() const { return delay_; }
  // The time the task is due, while running.
  TimeTicks desired_run_time() const { return desired_run_time_; }

  // Before Start(); the runner's tasks must run on this timer's sequence.
  void SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner);

  void Stop();
  // Restarts with the current delay (the task must still be held).
  virtual void Reset();

 protected:
  explicit TimerBase(const TickClock* tick_clock);

  void StartInternal(const Location& posted_from, TimeDelta delay);
  TimeTicks Now() const;

  // Called when the delay has elapsed; the timer is still "running" for
  // RepeatingTimer only.
  virtual void OnScheduledTaskInvoked() = 0;
  virtual void OnStop() = 0;
  virtual bool HasUserTask() const = 0;

  void ScheduleNewTask(TimeDelta delay);
  void AbandonScheduledTask();
  void MarkStopped() { is_running_ = false; }

  SEQUENCE_CHECKER(sequence_checker_);

 private:
  void OnTaskDue();

  const TickClock* const tick_clock_;
  scoped_refptr<SequencedTaskRunner> task_runner_;
  Location posted_from_;
  TimeDelta delay_;
  TimeTicks desired_run_time_;
  bool is_running_ = false;
  WeakPtrFactory<TimerBase> weak_ptr_factory_{this};
};

}  // namespace internal

// Runs a task once after a delay.
class OneShotTimer : public internal::TimerBase {
 public:
  OneShotTimer() : OneShotTimer(nullptr) {}
  explicit OneShotTimer(const TickClock* tick_clock) : TimerBase(tick_clock) {}
  ~OneShotTimer() override;

  // Replaces a task already pending.
  void Start(const Location& posted_from,
             TimeDelta delay,
             OnceClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindOnce(method, Unretained(receiver)));
  }

  // Runs the pending task now.
  void FireNow();

 private:
  void OnScheduledTaskInvoked() override;
  void OnStop() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }
  void RunUserTask();

  OnceClosure user_task_;
};

// Runs a task every |delay| until stopped.
class RepeatingTimer : public internal::TimerBase {
 public:
  RepeatingTimer() : RepeatingTimer(nullptr) {}
  explicit RepeatingTimer(const TickClock* tick_clock)
      : TimerBase(tick_clock) {}
  ~RepeatingTimer() override;

  void Start(const Location& posted_from,
             TimeDelta delay,
             RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void OnScheduledTaskInvoked() override;
  void OnStop() override;
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

// A one-shot timer that keeps its task, so that Reset() can start it again
// after it fired.
class RetainingOneShotTimer : public internal::TimerBase {
 public:
  RetainingOneShotTimer() : RetainingOneShotTimer(nullptr) {}
  explicit RetainingOneShotTimer(const TickClock* tick_clock)
      : TimerBase(tick_clock) {}
  ~RetainingOneShotTimer() override;

  void Start(const Location& posted_from,
             TimeDelta delay,
             RepeatingClosure user_task);
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  const RepeatingClosure& user_task() const { return user_task_; }

 private:
  void OnScheduledTaskInvoked() override;
  void OnStop() override {}
  bool HasUserTask() const override { return !user_task_.is_null(); }

  RepeatingClosure user_task_;
};

}  // namespace base

#endif  // BASE_TIMER_TIMER_H_
