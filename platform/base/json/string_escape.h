// Stand-in for the platform's JSON string escaping.
#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <string>
#include <string_view>

namespace base {

// Appends |str| escaped for a JSON string literal, in quotes when
// |put_in_quotes|. Returns false when |str| was not well-formed UTF-8 (the bad
// bytes are written as U+FFFD).
bool EscapeJSONString(std::string_view str,
                      bool put_in_quotes,
                      std::string* dest);
std::string GetQuotedJSONString(std::string_view str);

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_
