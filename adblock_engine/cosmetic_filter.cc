/*
 * Parses one line of a filter list into a cosmetic filter. ParseCosmeticFilter() finds the marker,
 * reads the text before it as a site list and the text after it as a body, then sorts the body
 * into scriptlet, procedural or hiding filter. Scriptlet arguments are joined with a separator
 * into one string, which ScriptletParts() later splits again. IsSafeSelector() vets hiding
 * selectors here and again when a stored cache is read.
 */
#include "adblock_engine/cosmetic_filter.h"

#include <array>

#include "adblock_engine/text_util.h"

namespace adblock_core {
namespace {

constexpr size_t npos = std::string_view::npos;

// One separator between sites and body. `procedural` makes the body procedural whatever it holds,
// and a marker with `supported` false is recognised only so that the line can be reported as
// unsupported.
struct Marker {
  std::string_view text;
  bool exception;
  bool procedural;
  bool supported;
};

// Longest first, so that "#@?#" is not read as "#@#"'s neighbour.
constexpr std::array<Marker, 10> kMarkers = {{
    {"#@$?#", true, true, true},
    {"#@?#", true, true, true},
    {"#@$#", true, true, true},
    {"#$?#", false, true, true},
    {"#@%#", true, false, false},
    {"#@#", true, false, true},
    {"#?#", false, true, true},
    {"#$#", false, true, true},
    {"#%#", false, false, false},
    {"##", false, false, true},
}};

// Searched for as plain text anywhere in a body. The opening parenthesis is part of each entry, so
// ":if(" does not match ":if-not(" and both have to be listed.
constexpr std::array<std::string_view, 24> kProceduralOperators = {
    ":has-text(",
    ":-abp-contains(",
    ":-abp-has(",
    ":-abp-properties(",
    ":contains(",
    ":upward(",
    ":xpath(",
    ":remove(",
    ":style(",
    ":matches-css(",
    ":matches-css-before(",
    ":matches-css-after(",
    ":min-text-length(",
    ":watch-attr(",
    ":others(",
    ":matches-path(",
    ":matches-attr(",
    ":matches-prop(",
    ":if(",
    ":if-not(",
    ":nth-ancestor(",
    ":remove-attr(",
    ":remove-class(",
    ":matches-media(",
};

// A null `marker` means that none was found; otherwise it points into kMarkers.
struct FoundMarker {
  size_t pos = npos;
  const Marker* marker = nullptr;
};

// The leftmost position that starts a marker wins, and a "#" that starts none is passed over. In
// "a#b##c" the "#" at 1 fits no marker, so the result is "##" at 3.
FoundMarker FindMarker(std::string_view line) {
  for (size_t i = line.find('#'); i != npos; i = line.find('#', i + 1)) {
    for (const Marker& marker : kMarkers) {
      if (line.substr(i).starts_with(marker.text))
        return {i, &marker};
    }
  }
  return {};
}

// Covers "~" for exclusions, "*" for wildcards and bytes from 0x80 up for names in UTF-8.
bool IsDomainListChar(char c) {
  return IsTokenChar(c) || c == '.' || c == '-' || c == '_' || c == ',' ||
         c == '~' || c == '*' || static_cast<unsigned char>(c) >= 0x80;
}

// Drops "\r" at the end only, which lines with CRLF endings leave behind.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Splits "name, a, 'b, c'" into its parts; false on an unterminated quote.
bool SplitScriptletArgs(std::string_view inner, std::vector<std::string>& out) {
  // Each pass reads one argument and the comma after it. On success `out` has gained at least one
  // part, and a trailing comma adds an empty one: "a," gives "a" and "".
  size_t i = 0;
  while (true) {
    while (i < inner.size() && inner[i] == ' ')
      ++i;
    std::string arg;
    if (i < inner.size() &&
        (inner[i] == '\'' || inner[i] == '"' || inner[i] == '`')) {
      char quote = inner[i++];
      bool closed = false;
      while (i < inner.size()) {
        char c = inner[i++];
        // A backslash is dropped only before the quote in use; before other characters it is kept,
        // so escapes meant for the scriptlet come through unchanged.
        if (c == '\\' && i < inner.size() && inner[i] == quote) {
          arg.push_back(quote);
          ++i;
        } else if (c == quote) {
          closed = true;
          break;
        } else {
          arg.push_back(c);
        }
      }
      if (!closed)
        return false;
      while (i < inner.size() && inner[i] == ' ')
        ++i;
      // Only a comma or the end may follow a closing quote, so "'a' b" is refused.
      if (i < inner.size() && inner[i] != ',')
        return false;
    } else {
      while (i < inner.size() && inner[i] != ',') {
        if (inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == ',') {
          arg.push_back(',');
          i += 2;
          continue;
        }
        arg.push_back(inner[i++]);
      }
      // Trims unquoted arguments only; spaces inside quotes are kept.
      while (!arg.empty() && arg.back() == ' ')
        arg.pop_back();
    }
    out.push_back(std::move(arg));
    if (i >= inner.size())
      return true;
    ++i;  // the comma
  }
}

}  // namespace

std::vector<std::string_view> CosmeticFilter::ScriptletParts() const {
  return adblock_core::ScriptletParts(body);
}

// The returned views point into `body`, which must outlive them.
std::vector<std::string_view> ScriptletParts(std::string_view body) {
  std::vector<std::string_view> parts;
  // Without this, an empty body would yield one empty part instead of none.
  if (body.empty())
    return parts;
  std::string_view rest = body;
  while (true) {
    size_t sep = rest.find(kScriptletArgSeparator);
    parts.push_back(rest.substr(0, sep));
    if (sep == npos)
      break;
    rest.remove_prefix(sep + 1);
  }
  return parts;
}

bool IsCosmeticLine(std::string_view line) {
  FoundMarker found = FindMarker(line);
  if (!found.marker)
    return false;
  // An empty prefix passes, so "##.ad" counts as cosmetic. One character that cannot stand in a
  // site list is enough to refuse the line.
  for (char c : line.substr(0, found.pos)) {
    if (!IsDomainListChar(c))
      return false;
  }
  return true;
}

namespace {

// The characters IsSafeSelector looks at; it skips runs of the others, which
// make up nearly all of a selector (restores check every selector).
constexpr std::array<bool, 256> kSelectorSpecial = [] {
  // Must hold each character that IsSafeSelector() acts on, or the skip loop would run past it
  // unnoticed. "*" can stay out, as it is only looked at right after a "/".
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c)
    table[c] = true;
  for (unsigned char c : std::string_view("\x7F\\\"'{};/[]()"))
    table[c] = true;
  return table;
}();

}  // namespace

// Refuses text that could end the selector early in a stylesheet: braces, semicolons and comment
// openings outside quotes, and quotes or brackets left open. 'a[title="{"]' passes because its
// brace is quoted, while "a{b" fails.
bool IsSafeSelector(std::string_view selector) {
  char quote = 0;
  int brackets = 0;
  int parens = 0;
  const size_t n = selector.size();
  for (size_t i = 0; i < n; ++i) {
    while (i < n && !kSelectorSpecial[static_cast<unsigned char>(selector[i])])
      ++i;
    if (i == n)
      break;
    char c = selector[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return false;
    if (c == '\\') {
      // A final backslash would escape whatever is written after the selector.
      if (i + 1 == n)
        return false;
      ++i;
      continue;
    }
    if (quote) {
      if (c == quote)
        quote = 0;
      continue;
    }
    switch (c) {
      case '"':
      case '\'':
        quote = c;
        break;
      case '{':
      case '}':
      case ';':
        return false;
      case '/':
        if (i + 1 < n && selector[i + 1] == '*')
          return false;
        break;
      case '[':
        ++brackets;
        break;
      case ']':
        // Catches a closer before its opener: "a](" fails here, though a plain count at the end
        // might have balanced.
        if (--brackets < 0)
          return false;
        break;
      case '(':
        ++parens;
        break;
      case ')':
        if (--parens < 0)
          return false;
        break;
      default:
        break;
    }
  }
  return !quote && brackets == 0 && parens == 0;
}

std::string ProceduralJson(std::string_view body) {
  std::string out = "{\"selector\":";
  AppendJsonString(body, out);
  out += "}";
  return out;
}

// Resets `out` and the reason first, so nothing from an earlier line survives. After a status
// other than kOk, `out` may be partly filled. The reason is set for unsupported lines and stays
// empty for invalid ones.
ParseStatus ParseCosmeticFilter(std::string_view line,
                                CosmeticFilter& out,
                                std::string* reason) {
  std::string ignored;
  std::string& why = reason ? *reason : ignored;
  why.clear();
  out = CosmeticFilter();
  line = Trim(line);
  FoundMarker found = FindMarker(line);
  if (!found.marker)
    return ParseStatus::kInvalid;
  if (!found.marker->supported) {
    why = std::string(found.marker->text) + " rule";
    return ParseStatus::kUnsupported;
  }
  std::string_view domains = line.substr(0, found.pos);
  if (domains == "*")
    domains = {};  // "*##selector" is generic
  std::string_view body =
      Trim(line.substr(found.pos + found.marker->text.size()));
  if (body.empty())
    return ParseStatus::kInvalid;
  // An empty list skips the parser and leaves the filter generic.
  if (!domains.empty() && !out.domains.Parse(domains, ','))
    return ParseStatus::kInvalid;
  out.exception = found.marker->exception;

  if (body.starts_with("+js(")) {
    if (found.marker->procedural || !body.ends_with(")"))
      return ParseStatus::kInvalid;
    out.kind = CosmeticKind::kScriptlet;
    // Cuts the four characters of "+js(" and the final ")": "+js(foo)" has 8, so 3 are taken from
    // position 4. A bare "+js(" failed the test above, so the length cannot wrap around.
    std::string_view inner = Trim(body.substr(4, body.size() - 5));
    if (inner.empty()) {
      // "#@#+js()" excepts every scriptlet; a rule without a name means nothing
      // else.
      return out.exception ? ParseStatus::kOk : ParseStatus::kInvalid;
    }
    std::vector<std::string> parts;
    if (!SplitScriptletArgs(inner, parts) || parts.front().empty())
      return ParseStatus::kInvalid;
    std::string_view name = parts.front();
    // With the suffix gone, "foo.js" and "foo" give the same body, so an exception cancels a rule
    // written the other way.
    if (name.ends_with(".js"))
      name.remove_suffix(3);
    out.body = std::string(name);
    for (size_t i = 1; i < parts.size(); ++i) {
      // An argument holding the separator would be split in two by ScriptletParts(), shifting
      // those after it.
      if (parts[i].find(kScriptletArgSeparator) != std::string::npos)
        return ParseStatus::kInvalid;
      out.body.push_back(kScriptletArgSeparator);
      out.body += parts[i];
    }
    return ParseStatus::kOk;
  }

  // The marker, a leading "^" or a procedural operator in the text each suffice, so
  // "a.com##p:upward(2)" is procedural despite its plain marker.
  bool procedural = found.marker->procedural || body.front() == '^';
  for (std::string_view op : kProceduralOperators) {
    if (procedural)
      break;
    procedural = body.find(op) != npos;
  }
  out.body = std::string(body);
  if (procedural) {
    out.kind = CosmeticKind::kProcedural;
    // Generic procedural filters would run their (costly) program on every
    // page.
    if (out.IsGeneric() && !out.exception) {
      why = "generic procedural or extended cosmetic filter";
      return ParseStatus::kUnsupported;
    }
    return ParseStatus::kOk;
  }
  out.kind = CosmeticKind::kHide;
  return IsSafeSelector(body) ? ParseStatus::kOk : ParseStatus::kInvalid;
}

}  // namespace adblock_core
