// Stand-in for the platform's base::flat_map: a sorted map with a transparent
// comparator. Backed by std::map here; iterators are not invalidated the way
// the platform's sorted vector invalidates them, so code must not rely on
// either.
#ifndef BASE_CONTAINERS_FLAT_MAP_H_
#define BASE_CONTAINERS_FLAT_MAP_H_

#include <functional>
#include <map>

namespace base {

template <class Key, class Mapped, class Compare = std::less<>>
using flat_map = std::map<Key, Mapped, Compare>;

}  // namespace base

#endif  // BASE_CONTAINERS_FLAT_MAP_H_
