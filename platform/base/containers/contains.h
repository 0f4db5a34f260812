// Stand-in for the platform's base::Contains: membership test over any
// container or string.
#ifndef BASE_CONTAINERS_CONTAINS_H_
#define BASE_CONTAINERS_CONTAINS_H_

#include <algorithm>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace base {
namespace internal {

// Detects a find() whose result compares with end(), as in sets and maps. When that expression
// does not compile, the specialization drops out and this false default applies.
template <typename Container, typename Value, typename = void>
struct HasFind : std::false_type {};
template <typename Container, typename Value>
struct HasFind<Container,
               Value,
               std::void_t<decltype(std::declval<const Container&>().find(
                                        std::declval<const Value&>()) !=
                                    std::declval<const Container&>().end())>>
    : std::true_type {};

// Detects a find() whose result compares with npos, as in std::string and std::string_view.
template <typename Container, typename Value, typename = void>
struct HasStringFind : std::false_type {};
template <typename Container, typename Value>
struct HasStringFind<
    Container,
    Value,
    std::void_t<decltype(std::declval<const Container&>().find(
                             std::declval<const Value&>()) != Container::npos)>>
    : std::true_type {};

}  // namespace internal

// Picks the lookup at compile time. For strings a substring counts, so "abc" contains "bc"; maps
// are searched by key.
template <typename Container, typename Value>
constexpr bool Contains(const Container& container, const Value& value) {
  if constexpr (internal::HasStringFind<Container, Value>::value) {
    return container.find(value) != Container::npos;
  } else if constexpr (internal::HasFind<Container, Value>::value) {
    return container.find(value) != container.end();
  } else {
    using std::begin;
    using std::end;
    // A linear scan with ==, used for vectors and built-in arrays. The unqualified calls also find
    // begin and end overloads declared beside the container's type.
    return std::find(begin(container), end(container), value) != end(container);
  }
}

// Compares proj(element) with |value|. This form scans linearly even over a set or map.
template <typename Container, typename Value, typename Proj>
constexpr bool Contains(const Container& container,
                        const Value& value,
                        Proj proj) {
  return std::ranges::find(container, value, proj) !=
         std::ranges::end(container);
}

}  // namespace base

#endif  // BASE_CONTAINERS_CONTAINS_H_
