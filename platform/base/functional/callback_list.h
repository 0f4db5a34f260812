// Stand-in for the platform's callback lists: callbacks registered with Add()
// are run by Notify() until their CallbackListSubscription is destroyed.
// Subscriptions may be dropped, and callbacks added, during a notification; the
// list may be destroyed before its subscriptions. Used on one sequence.
#ifndef BASE_FUNCTIONAL_CALLBACK_LIST_H_
#define BASE_FUNCTIONAL_CALLBACK_LIST_H_

#include <list>
#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace base {

// Unsubscribes when destroyed (or when reset by assigning a default-constructed
// one).
class [[nodiscard]] CallbackListSubscription {
 public:
  CallbackListSubscription() = default;
  explicit CallbackListSubscription(OnceClosure unsubscribe)
      : unsubscribe_(std::move(unsubscribe)) {}
  CallbackListSubscription(CallbackListSubscription&&) = default;
  CallbackListSubscription& operator=(CallbackListSubscription&& other) {
    if (this != &other) {
      Run();
      unsubscribe_ = std::move(other.unsubscribe_);
    }
    return *this;
  }
  ~CallbackListSubscription() { Run(); }

  explicit operator bool() const { return !!unsubscribe_; }

 private:
  void Run() {
    if (unsubscribe_) {
      std::move(unsubscribe_).Run();
    }
  }

  OnceClosure unsubscribe_;
};

namespace internal {

template <typename CallbackType>
class CallbackListBase {
 public:
  CallbackListBase() = default;
  CallbackListBase(const CallbackListBase&) = delete;
  CallbackListBase& operator=(const CallbackListBase&) = delete;
  ~CallbackListBase() = default;

  CallbackListSubscription Add(CallbackType callback) {
    CHECK(callback);
    auto it = callbacks_.insert(callbacks_.end(), Entry{std::move(callback)});
    return CallbackListSubscription(BindOnce(
        &CallbackListBase::Remove, weak_ptr_factory_.GetWeakPtr(), it));
  }

  // Runs |callback| when a subscription is dropped.
  void set_removal_callback(RepeatingClosure callback) {
    removal_callback_ = std::move(callback);
  }

  bool empty() const {
    for (const Entry& entry : callbacks_) {
      if (!entry.callback.is_null()) {
        return false;
      }
    }
    return true;
  }

 protected:
  // An entry stays until its subscription is gone, even after a once callback
  // ran.
  struct Entry {
    CallbackType callback;
    bool subscribed = true;
  };
  using Iterator = typename std::list<Entry>::iterator;

  template <typename RunOne>
  void NotifyImpl(RunOne run_one) {
    // Callbacks added during the pass are run too; removed ones are nulled
    // until the pass ends.
    auto weak = weak_ptr_factory_.GetWeakPtr();
    ++iterating_;
    for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
      if (!it->callback.is_null()) {
        run_one(it->callback);
        if (!weak) {
          return;  // The list was destroyed by a callback.
        }
      }
    }
    if (--iterating_ == 0) {
      Compact();
    }
  }

 private:
  void Remove(Iterator it) {
    it->subscribed = false;
    it->callback.Reset();
    if (!iterating_) {
      callbacks_.erase(it);
    }
    if (removal_callback_) {
      removal_callback_.Run();
    }
  }

  void Compact() {
    callbacks_.remove_if([](const Entry& entry) { return !entry.subscribed; });
  }

  std::list<Entry> callbacks_;
  int iterating_ = 0;
  RepeatingClosure removal_callback_;
  WeakPtrFactory<CallbackListBase> weak_ptr_factory_{this};
};

}  // namespace internal

template <typename Signature>
class OnceCallbackList;
template <typename Signature>
class RepeatingCallbackList;

// Each callback runs at most once; it is removed as it runs.
template <typename... Args>
class OnceCallbackList<void(Args...)>
    : public internal::CallbackListBase<OnceCallback<void(Args...)>> {
 public:
  template <typename... RunArgs>
  void Notify(RunArgs&&... args) {
    this->NotifyImpl([&](OnceCallback<void(Args...)>& callback) {
      std::move(callback).Run(args...);
    });
  }
};

template <typename... Args>
class RepeatingCallbackList<void(Args...)>
    : public internal::CallbackListBase<RepeatingCallback<void(Args...)>> {
 public:
  template <typename... RunArgs>
  void Notify(RunArgs&&... args) {
    this->NotifyImpl([&](RepeatingCallback<void(Args...)>& callback) {
      callback.Run(args...);
    });
  }
};

using OnceClosureList = OnceCallbackList<void()>;
using RepeatingClosureList = RepeatingCallbackList<void()>;

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_LIST_H_
