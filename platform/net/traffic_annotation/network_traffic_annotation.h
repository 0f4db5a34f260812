// Stand-in for the platform's
// net/traffic_annotation/network_traffic_annotation.h: the tag every network
// request carries to say why it is made. Here it only carries the identifier's
// hash.
#ifndef NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
#define NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_

#include <cstddef>
#include <cstdint>

namespace net {

namespace internal {

// A stable hash of the annotation's unique identifier, computed at compile
// time.
constexpr int32_t ComputeAnnotationHash(const char* text, size_t length) {
  uint32_t hash = 0;
  for (size_t i = 0; i < length; ++i) {
    hash = (hash * 31 + static_cast<unsigned char>(text[i])) % 138003719;
  }
  return static_cast<int32_t>(hash);
}

}  // namespace internal

struct NetworkTrafficAnnotationTag {
  int32_t unique_id_hash_code;

  friend constexpr bool operator==(const NetworkTrafficAnnotationTag&,
                                   const NetworkTrafficAnnotationTag&) =
      default;
};

// A tag whose content may be filled in later; converts to a complete tag.
struct MutableNetworkTrafficAnnotationTag {
  MutableNetworkTrafficAnnotationTag() = default;
  explicit MutableNetworkTrafficAnnotationTag(
      const NetworkTrafficAnnotationTag& tag)
      : unique_id_hash_code(tag.unique_id_hash_code) {}

  explicit operator NetworkTrafficAnnotationTag() const {
    return {unique_id_hash_code};
  }
  bool is_valid() const { return unique_id_hash_code != -1; }

  int32_t unique_id_hash_code = -1;
};

// |proto| documents the request for reviewers; only the identifier is kept.
template <size_t N1, size_t N2>
constexpr NetworkTrafficAnnotationTag DefineNetworkTrafficAnnotation(
    const char (&unique_id)[N1],
    const char (&proto)[N2]) {
  return {internal::ComputeAnnotationHash(unique_id, N1 - 1)};
}

inline MutableNetworkTrafficAnnotationTag
CreateMutableNetworkTrafficAnnotationTag(int32_t unique_id_hash_code) {
  MutableNetworkTrafficAnnotationTag tag;
  tag.unique_id_hash_code = unique_id_hash_code;
  return tag;
}

}  // namespace net

// Tags for code that has none yet and for tests, usable in any namespace as on
// the platform.
#define MISSING_TRAFFIC_ANNOTATION \
  ::net::DefineNetworkTrafficAnnotation("missing_traffic_annotation", "")
#define TRAFFIC_ANNOTATION_FOR_TESTS \
  ::net::DefineNetworkTrafficAnnotation("test", "test")

#endif  // NET_TRAFFIC_ANNOTATION_NETWORK_TRAFFIC_ANNOTATION_H_
