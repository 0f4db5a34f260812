// Stand-in for the platform's ScopedMultiSourceObservation: one observer on
// several sources, removed from all of them when destroyed.
#ifndef BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_
#define BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_

#include <algorithm>
#include <vector>

#include "base/check.h"
#include "base/scoped_observation.h"

namespace base {

// Registers one observer with several sources and takes it off whichever remain when the object is
// destroyed. AddObservation and RemoveObservation keep sources_ in step with the registrations
// made through ScopedObservationTraits, and the query methods read that list alone. Neither the
// observer nor the sources are owned, so a source still in the list must outlive this object or be
// removed first.
template <class Source, class Observer>
class ScopedMultiSourceObservation {
 public:
  explicit ScopedMultiSourceObservation(Observer* observer)
      : observer_(observer) {}
  ScopedMultiSourceObservation(const ScopedMultiSourceObservation&) = delete;
  ScopedMultiSourceObservation& operator=(const ScopedMultiSourceObservation&) =
      delete;
  ~ScopedMultiSourceObservation() { RemoveAllObservations(); }

  void AddObservation(Source* source) {
    // A source may be listed once: RemoveObservation erases a single entry, so a duplicate would
    // stay behind.
    CHECK(!IsObservingSource(source));
    sources_.push_back(source);
    ScopedObservationTraits<Source, Observer>::AddObserver(source, observer_);
  }
  void RemoveObservation(Source* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    CHECK(it != sources_.end()) << "not observing this source";
    sources_.erase(it);
    ScopedObservationTraits<Source, Observer>::RemoveObserver(source,
                                                              observer_);
  }
  void RemoveAllObservations() {
    std::vector<Source*> sources;
    // Emptying sources_ before the first RemoveObserver call means that code reached from those
    // calls sees nothing observed and cannot disturb the list being walked.
    sources.swap(sources_);
    for (Source* source : sources) {
      ScopedObservationTraits<Source, Observer>::RemoveObserver(source,
                                                                observer_);
    }
  }

  bool IsObservingAnySource() const { return !sources_.empty(); }
  bool IsObservingSource(Source* source) const {
    return std::find(sources_.begin(), sources_.end(), source) !=
           sources_.end();
  }
  size_t GetSourcesCount() const { return sources_.size(); }

 private:
  Observer* const observer_;
  std::vector<Source*> sources_;
};

}  // namespace base

#endif  // BASE_SCOPED_MULTI_SOURCE_OBSERVATION_H_
