// Stand-in for the platform's ScopedObservation: adds an observer to one source
// and removes it when reset or destroyed.
#ifndef BASE_SCOPED_OBSERVATION_H_
#define BASE_SCOPED_OBSERVATION_H_

#include "base/check.h"

namespace base {

// Specialise for sources whose methods are not AddObserver/RemoveObserver.
template <class Source, class Observer>
struct ScopedObservationTraits {
  // Both scoped observation classes register through these traits, so a specialisation changes the
  // method names for both at once.
  static void AddObserver(Source* source, Observer* observer) {
    source->AddObserver(observer);
  }
  static void RemoveObserver(Source* source, Observer* observer) {
    source->RemoveObserver(observer);
  }
};

// Ties one observer to at most one source at a time. Neither pointer is owned, so the source must
// outlive the observation or be dropped with Reset() first.
template <class Source, class Observer>
class ScopedObservation {
 public:
  explicit ScopedObservation(Observer* observer) : observer_(observer) {}
  ScopedObservation(const ScopedObservation&) = delete;
  ScopedObservation& operator=(const ScopedObservation&) = delete;
  ~ScopedObservation() { Reset(); }

  void Observe(Source* source) {
    // Changing sources needs a Reset() first, since overwriting source_ would lose the pointer
    // needed to unregister from the old one.
    CHECK(!source_) << "ScopedObservation already observes a source";
    source_ = source;
    ScopedObservationTraits<Source, Observer>::AddObserver(source_, observer_);
  }

  void Reset() {
    if (source_) {
      Source* source = source_;
      // Cleared before the call, so anything RemoveObserver runs sees no observation and a nested
      // Reset() does nothing.
      source_ = nullptr;
      ScopedObservationTraits<Source, Observer>::RemoveObserver(source,
                                                                observer_);
    }
  }

  bool IsObserving() const { return source_ != nullptr; }
  bool IsObservingSource(const Source* source) const {
    // A null argument gives true while nothing is observed.
    return source_ == source;
  }
  Source* GetSource() const { return source_; }

 private:
  Observer* const observer_;
  Source* source_ = nullptr;
};

}  // namespace base

#endif  // BASE_SCOPED_OBSERVATION_H_
