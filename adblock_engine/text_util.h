// Small text helpers shared by the engine's parts: UTF-8 validation, base64 and
// escaping.

#ifndef ADBLOCK_ENGINE_TEXT_UTIL_H_
#define ADBLOCK_ENGINE_TEXT_UTIL_H_

#include <optional>
#include <string>
#include <string_view>

namespace adblock_core {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Standard alphabet with padding; nullopt for anything else (whitespace
// included).
std::optional<std::string> Base64Decode(std::string_view text);

// `text` escaped for the inside of a JavaScript string literal of any quote
// kind, and safe inside an inline script element.
std::string EscapeForJsString(std::string_view text);

// `text` as a JSON string literal, quotes included. `text` must be valid UTF-8.
void AppendJsonString(std::string_view text, std::string& out);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_TEXT_UTIL_H_
