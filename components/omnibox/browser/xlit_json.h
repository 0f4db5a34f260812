// Strict JSON parsing for the headers of the transliteration data files: no
// extensions, a nesting limit, and integers told apart from doubles as the
// platform's JSON reader does. Pure functions.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_JSON_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_JSON_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "nlohmann/json.hpp"

inline constexpr int kXlitJsonMaxDepth = 200;

// The parsed value, or nothing for malformed text or nesting deeper than
// kXlitJsonMaxDepth.
std::optional<nlohmann::json> ParseXlitJson(std::string_view text);

// The member `key` of `object` when it is an integer in 0 .. INT32_MAX (larger
// integers are doubles for the platform's reader, so they count as not given
// either).
std::optional<int64_t> GetXlitNonNegativeInt(const nlohmann::json& object,
                                             std::string_view key);

// The member `key` of `object` when it has `type`; null otherwise.
const nlohmann::json* FindXlitMember(const nlohmann::json& object,
                                     std::string_view key,
                                     nlohmann::json::value_t type);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_JSON_H_
