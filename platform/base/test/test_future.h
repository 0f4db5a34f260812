// Stand-in for the platform's base::test::TestFuture: captures the values a
// callback is run with, and lets the test wait for them (running the main
// thread's loop, so mock time advances as needed). The callbacks may be run on
// any sequence; values from elsewhere are posted to the future's sequence.
#ifndef BASE_TEST_TEST_FUTURE_H_
#define BASE_TEST_TEST_FUTURE_H_

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "gtest/gtest.h"

namespace base {
namespace test {

template <typename... Types>
class TestFuture {
 public:
  using TupleType = std::tuple<std::decay_t<Types>...>;

  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;
  ~TestFuture() = default;

  // Waits until a value arrives; true once it has. Fails the test and returns
  // false after 30 seconds of real time without one.
  bool Wait() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (values_) {
      return true;
    }
    RunLoop run_loop;
    RunLoop::ScopedRunTimeoutForTest timeout(
        Seconds(30),
        BindRepeating([] { ADD_FAILURE() << "TestFuture::Wait timed out"; }));
    quit_ = run_loop.QuitClosure();
    run_loop.Run();
    quit_.Reset();
    return IsReady();
  }

  bool IsReady() const { return values_.has_value(); }

  // The callbacks that fill this future. Dropped if the future is gone by the
  // time they run.
  template <typename... CallbackArgs>
  OnceCallback<void(CallbackArgs...)> GetCallback() {
    return GetRepeatingCallback<CallbackArgs...>();
  }
  OnceCallback<void(Types...)> GetCallback() { return GetCallback<Types...>(); }

  template <typename... CallbackArgs>
  RepeatingCallback<void(CallbackArgs...)> GetRepeatingCallback() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    return BindRepeating(
        [](const scoped_refptr<SequencedTaskRunner>& runner,
           const WeakPtr<TestFuture>& future, CallbackArgs... args) {
          if (runner->RunsTasksInCurrentSequence()) {
            if (future) {
              future->SetValue(std::forward<CallbackArgs>(args)...);
            }
            return;
          }
          runner->PostTask(FROM_HERE,
                           BindOnce(
                               [](const WeakPtr<TestFuture>& target,
                                  std::decay_t<CallbackArgs>... values) {
                                 if (target) {
                                   target->SetValue(std::move(values)...);
                                 }
                               },
                               future, std::forward<CallbackArgs>(args)...));
        },
        SequencedTaskRunner::GetCurrentDefault(),
        weak_ptr_factory_.GetWeakPtr());
  }
  RepeatingCallback<void(Types...)> GetRepeatingCallback() {
    return GetRepeatingCallback<Types...>();
  }

  // Sets the value directly; a second value before Take()/Clear() is a test
  // error.
  template <typename... Args>
  void SetValue(Args&&... values) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    CHECK(!values_)
        << "TestFuture received a second value without Take() or Clear()";
    values_.emplace(std::forward<Args>(values)...);
    if (quit_) {
      quit_.Run();
    }
  }

  // Waits, then returns the value (the tuple for several types).
  const auto& Get() {
    CHECK(Wait()) << "TestFuture::Get: no value arrived";
    if constexpr (sizeof...(Types) == 1) {
      return std::get<0>(*values_);
    } else {
      return *values_;
    }
  }
  template <size_t I>
  const auto& Get() {
    CHECK(Wait()) << "TestFuture::Get: no value arrived";
    return std::get<I>(*values_);
  }
  template <typename T>
  const T& Get() {
    CHECK(Wait()) << "TestFuture::Get: no value arrived";
    return std::get<T>(*values_);
  }

  // Waits, then moves the value out; the future is ready for another one.
  auto Take() {
    CHECK(Wait()) << "TestFuture::Take: no value arrived";
    TupleType values = std::move(*values_);
    values_.reset();
    if constexpr (sizeof...(Types) == 1) {
      return std::move(std::get<0>(values));
    } else {
      return values;
    }
  }

  void Clear() { values_.reset(); }

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  std::optional<TupleType> values_;
  RepeatingClosure quit_;
  WeakPtrFactory<TestFuture> weak_ptr_factory_{this};
};

// A future for a callback without arguments.
template <>
class TestFuture<void> {
 public:
  bool Wait() { return future_.Wait(); }
  bool IsReady() const { return future_.IsReady(); }
  OnceClosure GetCallback() { return future_.GetCallback(); }
  RepeatingClosure GetRepeatingCallback() {
    return future_.GetRepeatingCallback();
  }
  void SetValue() { future_.SetValue(); }
  bool Get() { return Wait(); }
  void Clear() { future_.Clear(); }

 private:
  TestFuture<> future_;
};

}  // namespace test
}  // namespace base

#endif  // BASE_TEST_TEST_FUTURE_H_
