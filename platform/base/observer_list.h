// Stand-in for the platform's ObserverList: observers may be added or removed
// while the list is being notified (a removed observer is skipped; an added one
// is notified in the same pass), and the list may even be destroyed during
// notification. With CheckedObserver types, an observer destroyed while still
// in the list is caught. Not thread-safe: used on one sequence.
#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list_types.h"

namespace base {

template <class ObserverType, bool check_empty, bool allow_reentrancy>
class ObserverList {
  static constexpr bool kChecked =
      std::is_base_of_v<CheckedObserver, ObserverType>;

  struct Entry {
    ObserverType* observer;
    // Set for CheckedObserver types; turns null when the observer is destroyed.
    WeakPtr<const CheckedObserver> weak;
    bool removed = false;
  };

 public:
  // The list of a type that is no CheckedObserver.
  using Unchecked = ObserverList<ObserverType, check_empty, allow_reentrancy>;

  class Iter;
  class Sentinel {};

  class Iter {
   public:
    explicit Iter(const ObserverList* list)
        : list_(const_cast<ObserverList*>(list)) {
      if (list_) {
        CHECK(allow_reentrancy || list_->live_iterators_.empty())
            << "reentrant notification of a non-reentrant ObserverList";
        list_->live_iterators_.push_back(this);
        SkipRemoved();
      }
    }
    Iter(const Iter&) = delete;
    Iter& operator=(const Iter&) = delete;
    ~Iter() {
      if (!list_) {
        return;
      }
      auto& iterators = list_->live_iterators_;
      iterators.erase(std::find(iterators.begin(), iterators.end(), this));
      if (iterators.empty()) {
        list_->Compact();
      }
    }

    ObserverType& operator*() const {
      const Entry& entry = list_->entries_[index_];
      if constexpr (kChecked) {
        CHECK(entry.weak) << "an observer was destroyed without removing "
                             "itself from the list";
      }
      return *entry.observer;
    }
    ObserverType* operator->() const { return &**this; }
    Iter& operator++() {
      ++index_;
      SkipRemoved();
      return *this;
    }
    bool operator==(const Sentinel&) const {
      return !list_ || index_ >= Limit();
    }

   private:
    friend class ObserverList;

    // Observers added during the pass are notified too.
    size_t Limit() const { return list_->entries_.size(); }
    void SkipRemoved() {
      while (list_ && index_ < Limit() && list_->entries_[index_].removed) {
        ++index_;
      }
    }

    ObserverList* list_;
    size_t index_ = 0;
  };

  ObserverList() = default;
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    // A notification in progress sees the list as ended.
    for (Iter* iter : live_iterators_) {
      iter->list_ = nullptr;
    }
    if constexpr (check_empty) {
      Compact();
      CHECK(entries_.empty())
          << "ObserverList destroyed with observers still in it";
    }
  }

  void AddObserver(ObserverType* observer) {
    CHECK(observer);
    if (HasObserver(observer)) {
      NOTREACHED() << "observers can only be added once";
      return;
    }
    Entry entry{observer, {}};
    if constexpr (kChecked) {
      entry.weak = static_cast<const CheckedObserver*>(observer)->GetWeakPtr();
    }
    entries_.push_back(std::move(entry));
  }

  void RemoveObserver(const ObserverType* observer) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [observer](const Entry& e) {
                             return !e.removed && e.observer == observer;
                           });
    if (it == entries_.end()) {
      return;
    }
    if (live_iterators_.empty()) {
      entries_.erase(it);
    } else {
      it->removed = true;
    }
  }

  bool HasObserver(const ObserverType* observer) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [observer](const Entry& e) {
                         return !e.removed && e.observer == observer;
                       });
  }

  void Clear() {
    if (live_iterators_.empty()) {
      entries_.clear();
      return;
    }
    for (Entry& entry : entries_) {
      entry.removed = true;
    }
  }

  bool empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const Entry& e) { return !e.removed; });
  }

  Iter begin() const { return Iter(this); }
  Sentinel end() const { return Sentinel(); }

  // Calls |method| on every observer.
  template <typename Method, typename... Args>
  void Notify(Method method, Args&&... args) {
    for (ObserverType& observer : *this) {
      (observer.*method)(args...);
    }
  }

 private:
  void Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed; }),
                   entries_.end());
  }

  std::vector<Entry> entries_;
  std::vector<Iter*> live_iterators_;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
