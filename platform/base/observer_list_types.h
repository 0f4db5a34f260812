// Stand-in for the platform's CheckedObserver: an observer base that lets an
// ObserverList detect an observer destroyed while still in the list.
#ifndef BASE_OBSERVER_LIST_TYPES_H_
#define BASE_OBSERVER_LIST_TYPES_H_

#include "base/memory/weak_ptr.h"

namespace base {

template <class ObserverType,
          bool check_empty = false,
          bool allow_reentrancy = true>
class ObserverList;

class CheckedObserver {
 public:
  CheckedObserver() = default;
  CheckedObserver(const CheckedObserver&) = delete;
  CheckedObserver& operator=(const CheckedObserver&) = delete;

  // Whether a list still holds this observer.
  bool IsInObserverList() const { return factory_.HasWeakPtrs(); }

 protected:
  virtual ~CheckedObserver() = default;

 private:
  template <class ObserverType, bool check_empty, bool allow_reentrancy>
  friend class ObserverList;

  WeakPtr<const CheckedObserver> GetWeakPtr() const {
    return factory_.GetWeakPtr();
  }

  WeakPtrFactory<const CheckedObserver> factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_TYPES_H_
