// Stand-in for the platform's base::MockCallback: a gmock object whose Get()
// hands out callbacks that call its Run().
#ifndef BASE_TEST_MOCK_CALLBACK_H_
#define BASE_TEST_MOCK_CALLBACK_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "gmock/gmock.h"

namespace base {

// Declared without a body, so only the two callback kinds specialized below can be instantiated.
template <typename CallbackType>
class MockCallback;

template <typename R, typename... Args>
class MockCallback<OnceCallback<R(Args...)>> {
 public:
  MockCallback() = default;
  MockCallback(const MockCallback&) = delete;
  MockCallback& operator=(const MockCallback&) = delete;

  MOCK_METHOD(R, Run, (Args...));

  // The callback holds a raw pointer, so the mock must outlive it. Every call to Get() binds the
  // same object, so all the callbacks count towards the expectations set on one Run().
  OnceCallback<R(Args...)> Get() {
    return BindOnce(&MockCallback::Run, Unretained(this));
  }
};

template <typename R, typename... Args>
class MockCallback<RepeatingCallback<R(Args...)>> {
 public:
  MockCallback() = default;
  MockCallback(const MockCallback&) = delete;
  MockCallback& operator=(const MockCallback&) = delete;

  MOCK_METHOD(R, Run, (Args...));

  // Unretained here too: copies of this callback may linger in the code under test, and none may
  // run after the mock is destroyed.
  RepeatingCallback<R(Args...)> Get() {
    return BindRepeating(&MockCallback::Run, Unretained(this));
  }
};

using MockOnceClosure = MockCallback<OnceClosure>;
using MockRepeatingClosure = MockCallback<RepeatingClosure>;
// Takes the bare signature: MockOnceCallback<void(int)> is MockCallback<OnceCallback<void(int)>>.
template <typename Signature>
using MockOnceCallback = MockCallback<OnceCallback<Signature>>;
template <typename Signature>
using MockRepeatingCallback = MockCallback<RepeatingCallback<Signature>>;

}  // namespace base

#endif  // BASE_TEST_MOCK_CALLBACK_H_
