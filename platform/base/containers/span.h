// Stand-in for the platform's base::span: std::span with the platform's byte
// helpers.
#ifndef BASE_CONTAINERS_SPAN_H_
#define BASE_CONTAINERS_SPAN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace base {

inline constexpr size_t dynamic_extent = std::dynamic_extent;

template <typename T, size_t Extent = std::dynamic_extent>
using span = std::span<T, Extent>;

// Views the characters without copying them, so the span must not outlive the string's storage.
inline span<const uint8_t> as_byte_span(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Views the elements as raw bytes: three uint32_t values give a span of 12. A fixed extent becomes
// a dynamic one.
template <typename T, size_t N>
span<const uint8_t> as_byte_span(std::span<T, N> s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size_bytes()};
}

inline std::string_view as_string_view(span<const uint8_t> s) {
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

}  // namespace base

#endif  // BASE_CONTAINERS_SPAN_H_
