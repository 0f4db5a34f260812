// Stand-in for the platform's base::flat_set: a sorted set with a transparent
// comparator, backed by std::set here.
#ifndef BASE_CONTAINERS_FLAT_SET_H_
#define BASE_CONTAINERS_FLAT_SET_H_

#include <functional>
#include <set>

namespace base {

template <class Key, class Compare = std::less<>>
using flat_set = std::set<Key, Compare>;

}  // namespace base

#endif  // BASE_CONTAINERS_FLAT_SET_H_
