// Stand-in for the platform's ObserverListThreadSafe: observers on any
// sequence; Notify() from any sequence posts the call to each observer's own
// sequence, where it runs only if the observer is still in the list.
// AddObserver/RemoveObserver are called on the observer's sequence.
#ifndef BASE_OBSERVER_LIST_THREADSAFE_H_
#define BASE_OBSERVER_LIST_THREADSAFE_H_

#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

template <class ObserverType>
class ObserverListThreadSafe
    : public RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>> {
 public:
  enum class AddObserverResult { kBecameNonEmpty, kWasAlreadyNonEmpty };
  enum class RemoveObserverResult { kWasOrBecameEmpty, kRemainsNonEmpty };

  ObserverListThreadSafe() = default;
  ObserverListThreadSafe(const ObserverListThreadSafe&) = delete;
  ObserverListThreadSafe& operator=(const ObserverListThreadSafe&) = delete;

  AddObserverResult AddObserver(ObserverType* observer) {
    CHECK(SequencedTaskRunner::HasCurrentDefault())
        << "ObserverListThreadSafe::AddObserver needs a sequence to notify on";
    AutoLock guard(lock_);
    const bool was_empty = observers_.empty();
    observers_[observer] = SequencedTaskRunner::GetCurrentDefault();
    return was_empty ? AddObserverResult::kBecameNonEmpty
                     : AddObserverResult::kWasAlreadyNonEmpty;
  }

  RemoveObserverResult RemoveObserver(const ObserverType* observer) {
    AutoLock guard(lock_);
    observers_.erase(const_cast<ObserverType*>(observer));
    return observers_.empty() ? RemoveObserverResult::kWasOrBecameEmpty
                              : RemoveObserverResult::kRemainsNonEmpty;
  }

  void AssertEmpty() const {
    AutoLock guard(lock_);
    CHECK(observers_.empty());
  }

  // The arguments are copied once per observer.
  template <typename Method, typename... Params>
  void Notify(const Location& from_here, Method method, Params&&... params) {
    RepeatingCallback<void(ObserverType*)> call =
        BindRepeating([](Method m, const std::decay_t<Params>&... args,
                         ObserverType* observer) { (observer->*m)(args...); },
                      method, std::forward<Params>(params)...);
    AutoLock guard(lock_);
    for (const auto& [observer, runner] : observers_) {
      runner->PostTask(from_here,
                       BindOnce(&ObserverListThreadSafe::NotifyOne,
                                scoped_refptr<ObserverListThreadSafe>(this),
                                observer, call));
    }
  }

 private:
  friend class RefCountedThreadSafe<ObserverListThreadSafe<ObserverType>>;
  ~ObserverListThreadSafe() = default;

  void NotifyOne(ObserverType* observer,
                 const RepeatingCallback<void(ObserverType*)>& call) {
    {
      AutoLock guard(lock_);
      auto it = observers_.find(observer);
      // Removed meanwhile (removal happens on this same sequence, so it cannot
      // race the call).
      if (it == observers_.end() || !it->second->RunsTasksInCurrentSequence()) {
        return;
      }
    }
    call.Run(observer);
  }

  mutable Lock lock_;
  std::unordered_map<ObserverType*, scoped_refptr<SequencedTaskRunner>>
      observers_;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_THREADSAFE_H_
