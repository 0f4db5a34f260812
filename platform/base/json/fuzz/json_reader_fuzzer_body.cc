/*
 * Checks one input under a strict and a lenient option set, returning false at the first broken
 * expectation.
 */
#include "base/json/fuzz/json_reader_fuzzer_body.h"

#include <string>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"

namespace base {

bool JsonReaderRoundTripHolds(std::string_view input) {
  static constexpr int kOptions[] = {
      JSON_PARSE_RFC,
      JSON_ALLOW_TRAILING_COMMAS | JSON_ALLOW_COMMENTS |
          JSON_REPLACE_INVALID_CHARACTERS,
  };
  for (int options : kOptions) {
    JSONReader::Result result =
        JSONReader::ReadAndReturnValueWithError(input, options);
    // Both entry points must agree on success and, below, on the value.
    std::optional<Value> plain = JSONReader::Read(input, options);
    if (result.has_value() != plain.has_value()) {
      return false;
    }
    // Rejected input is a normal outcome, provided the error carries a message.
    if (!result.has_value()) {
      if (result.error().message.empty()) {
        return false;
      }
      continue;
    }
    if (*plain != *result) {
      return false;
    }
    for (int write_options : {0, int{JSONWriter::OPTIONS_PRETTY_PRINT}}) {
      std::string written;
      if (!JSONWriter::WriteWithOptions(*result, write_options, &written)) {
        return false;
      }
      // Read back strictly even after a lenient read, since written output must be plain RFC JSON.
      std::optional<Value> again = JSONReader::Read(written, JSON_PARSE_RFC);
      if (!again || *again != *result) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace base
