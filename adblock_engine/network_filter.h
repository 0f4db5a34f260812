// A network filter: its parsed form and the parser of one filter line. The
// engine compiles parsed filters into a FilterStore, which matches them.

#ifndef ADBLOCK_ENGINE_NETWORK_FILTER_H_
#define ADBLOCK_ENGINE_NETWORK_FILTER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_engine/request.h"

namespace adblock_core {

enum NetworkFilterFlag : uint32_t {
  kFlagException = 1u << 0,
  kFlagImportant = 1u << 1,
  kFlagMatchCase = 1u << 2,
  kFlagThirdParty = 1u << 3,
  kFlagFirstParty = 1u << 4,
  kFlagLeftAnchor = 1u << 5,     // "|" at the start
  kFlagRightAnchor = 1u << 6,    // "|" at the end
  kFlagHostAnchor = 1u << 7,     // "||"
  kFlagRegex = 1u << 8,          // "/.../"
  kFlagRedirect = 1u << 9,       // "redirect=": blocks and names a resource
  kFlagRedirectRule = 1u << 10,  // "redirect-rule=": names a resource only
  kFlagGenericHide = 1u << 11,
  kFlagElemHide = 1u << 12,
  kFlagBadFilter = 1u << 13,
  // How the pattern is matched; set by the parser from the pattern's shape.
  kFlagHostnameOnly = 1u << 14,  // "||host^": a host suffix test
  kFlagPlain = 1u << 15,  // no wildcard, separator or anchor: a substring test
  kFlagMatchAll = 1u << 16,  // empty pattern
  // Page-level exceptions, matched against the page a request comes from:
  // "document" lets everything the page loads through and switches its
  // cosmetic filters off; "genericblock" lifts only filters that name no site.
  kFlagDocument = 1u << 17,
  kFlagGenericBlock = 1u << 18,
  kAllFlags = (1u << 19) - 1,
};

// The sites a filter line names; compiled filters keep them as hashes.
struct DomainConstraint {
  // Sorted, lower-case; entities are stored without their ".*".
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::vector<std::string> include_entities;
  std::vector<std::string> exclude_entities;

  bool empty() const {
    return include.empty() && exclude.empty() && include_entities.empty() &&
           exclude_entities.empty();
  }
  // Parses "a.com|~b.com|c.*" (separator `sep`); false on an empty or malformed
  // entry.
  bool Parse(std::string_view text, char sep);
  void Normalize();
};

struct IndexToken {
  enum State : uint8_t { kUnchosen = 0, kFallback = 1, kToken = 2 };
  State state = kUnchosen;
  uint32_t token = 0;
};

struct NetworkFilter {
  uint32_t flags = 0;
  uint32_t types = kAllTypes;
  uint16_t methods = 0;  // 0: any method
  uint16_t excluded_methods = 0;
  uint8_t permission = 0;
  int32_t redirect_priority = 0;
  // Lower-cased unless kFlagMatchCase; without anchors and without the "||".
  std::string pattern;
  std::string redirect;  // resource name for kFlagRedirect / kFlagRedirectRule
  DomainConstraint domains;
  std::string text;  // the filter line, kept only when the set asks for it
  // The token the index files the filter under, chosen at compile time and
  // stored with it.
  IndexToken index_token;

  bool Has(uint32_t flag) const { return (flags & flag) != 0; }
  // Token hashes of the pattern that bound a URL token exactly; the index picks
  // one of them.
  std::vector<uint32_t> CandidateTokens() const;

  // Identity of the filter's meaning (everything but permission, text and
  // kFlagBadFilter), so that a "badfilter" finds the filters it cancels.
  std::string Key() const;
};

enum class ParseStatus { kOk, kUnsupported, kInvalid };

// The redirect name that lifts every redirect ("$redirect=none", and
// "@@...$redirect-rule" without a value).
inline constexpr std::string_view kNoRedirect = "none";

// Parses one network filter line (no comments, no cosmetic lines). Unknown
// options and malformed values give kUnsupported / kInvalid and no filter;
// `reason`, when given, then names what was refused.
ParseStatus ParseNetworkFilter(std::string_view line,
                               NetworkFilter& out,
                               std::string* reason = nullptr);

// Runs of ASCII characters (at least two) that every match of the regular
// expression `re` contains, lower-cased unless `case_sensitive`, longest
// first, so that a URL without them is ruled out before the expression runs.
// None when the expression has inline flags or escapes whose meaning the scan
// does not follow.
std::vector<std::string> RegexRequiredLiterals(std::string_view re,
                                               bool case_sensitive);

// Whether `c` is a "^" separator character.
inline bool IsSeparatorChar(char c) {
  return !(IsTokenChar(c) || c == '_' || c == '-' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80);
}

// Wildcard match of `pattern` ("*", "^") against `text` from `pos`: starting
// exactly there when `anchored_start`, else anywhere at or after it; ending at
// the end of the text when `anchored_end`.
bool Glob(std::string_view pattern,
          std::string_view text,
          size_t pos,
          bool anchored_start,
          bool anchored_end);

// Wildcard match of `pattern` ("*", "^") against `text` starting exactly at
// `pos`.
bool GlobMatchAt(std::string_view pattern,
                 std::string_view text,
                 size_t pos,
                 bool anchored_end);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_NETWORK_FILTER_H_
