// A cosmetic filter ("##", "#@#", "#?#", "+js(...)") and its parser, plus the
// check that keeps a selector from breaking the joined hiding sheet.

#ifndef ADBLOCK_ENGINE_COSMETIC_FILTER_H_
#define ADBLOCK_ENGINE_COSMETIC_FILTER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_engine/network_filter.h"

namespace adblock_core {

enum class CosmeticKind : uint8_t {
  kHide = 0,  // a CSS selector for the hiding sheet
  kProcedural =
      1,  // procedural, action and other extended filters; never in the sheet
  kScriptlet = 2,  // "+js(...)"
};
inline constexpr uint8_t kMaxCosmeticKind = 2;

// Separates the scriptlet's name and arguments inside `body`.
inline constexpr char kScriptletArgSeparator = '\n';

struct CosmeticFilter {
  CosmeticKind kind = CosmeticKind::kHide;
  bool exception = false;
  uint8_t permission = 0;
  // The selector; for scriptlets the name and the unquoted arguments joined by
  // kScriptletArgSeparator (empty for "#@#+js()", which excepts every
  // scriptlet).
  std::string body;
  DomainConstraint domains;
  std::string text;  // the filter line, kept only when the set asks for it

  bool IsGeneric() const {
    return domains.include.empty() && domains.include_entities.empty();
  }
  std::vector<std::string_view> ScriptletParts() const;
};

// A scriptlet filter that applies to a page: its body and its list's
// permission.
struct Scriptlet {
  std::string_view body;
  uint8_t permission = 0;
};

// The scriptlet's name and arguments in `body`; none for an empty body.
std::vector<std::string_view> ScriptletParts(std::string_view body);

// Whether `line` has a cosmetic marker after a plausible domain list; such
// lines are never network filters.
bool IsCosmeticLine(std::string_view line);

// As ParseNetworkFilter, for a cosmetic line.
ParseStatus ParseCosmeticFilter(std::string_view line,
                                CosmeticFilter& out,
                                std::string* reason = nullptr);

// False for a selector that could break out of its rule in the joined sheet: a
// brace or ";" outside quotes, a comment opener, unbalanced quotes, brackets or
// parentheses, a trailing escape or a control character.
bool IsSafeSelector(std::string_view selector);

// The procedural filter's JSON text for the cosmetic resources.
std::string ProceduralJson(std::string_view body);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_COSMETIC_FILTER_H_
