// Stand-in for the platform's base::JSONReader: strict RFC 8259 JSON into
// base::Value, with the platform's depth limit and its integer/double split.
#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/types/expected.h"
#include "base/values.h"

namespace base {

enum JSONParserOptions {
  // Strict RFC 8259.
  JSON_PARSE_RFC = 0,
  // One comma may follow the last element of an array or object.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
  // Ill-formed UTF-8 and lone surrogate escapes in strings become U+FFFD
  // instead of failing.
  JSON_REPLACE_INVALID_CHARACTERS = 1 << 1,
  // "//" and "/* */" comments are skipped.
  JSON_ALLOW_COMMENTS = 1 << 5,
};

class JSONReader {
 public:
  // Deeper nesting than this fails to parse.
  static constexpr size_t kStackMaxDepth = 200;

  struct Error {
    // "Line: L, column: C, <description>"
    std::string message;
    int line = 0;
    int column = 0;
  };

  using Result = expected<Value, Error>;

  // Numbers without fraction or exponent that fit in 32 bits become INTEGER;
  // every other number becomes DOUBLE. Duplicate keys keep the last value.
  static std::optional<Value> Read(std::string_view json,
                                   int options = JSON_PARSE_RFC,
                                   size_t max_depth = kStackMaxDepth);
  // As Read, but only an object is accepted.
  static std::optional<Value::Dict> ReadDict(std::string_view json,
                                             int options = JSON_PARSE_RFC,
                                             size_t max_depth = kStackMaxDepth);
  static std::optional<Value::List> ReadList(std::string_view json,
                                             int options = JSON_PARSE_RFC,
                                             size_t max_depth = kStackMaxDepth);
  static Result ReadAndReturnValueWithError(std::string_view json,
                                            int options = JSON_PARSE_RFC);
};

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_
