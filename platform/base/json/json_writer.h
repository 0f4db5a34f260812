// Stand-in for the platform's base::JSONWriter: serialises a base::Value to
// JSON text.
#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/values.h"

namespace base {

namespace internal {
inline constexpr size_t kAbsoluteMaxDepth = 200;
}  // namespace internal

class JSONWriter {
 public:
  enum Options {
    // Binary values are skipped instead of failing the write.
    OPTIONS_OMIT_BINARY_VALUES = 1 << 0,
    // Whole doubles are written without ".0", so they read back as integers.
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    // Indented, one dictionary entry per line, with a trailing newline.
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  // Strings are escaped so the output is ASCII-safe for embedding: control
  // characters, '<', U+2028 and U+2029 as \uXXXX; ill-formed UTF-8 becomes
  // U+FFFD. Returns false (with |*json| holding the partial text) for binary
  // values or nesting deeper than |max_depth|.
  static bool Write(ValueView node,
                    std::string* json,
                    size_t max_depth = internal::kAbsoluteMaxDepth);
  static bool WriteWithOptions(ValueView node,
                               int options,
                               std::string* json,
                               size_t max_depth = internal::kAbsoluteMaxDepth);
};

std::optional<std::string> WriteJson(
    ValueView node,
    size_t max_depth = internal::kAbsoluteMaxDepth);
std::optional<std::string> WriteJsonWithOptions(
    ValueView node,
    uint32_t options,
    size_t max_depth = internal::kAbsoluteMaxDepth);

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_
