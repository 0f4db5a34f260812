/*
 * Turns one filter line into a NetworkFilter, and supplies the wildcard matcher and the text
 * analyses that work on patterns. ParseNetworkFilter strips "@@" first, then hands the text after
 * the last "$" to ParseOptions, and only then reads anchors and the pattern, because each step
 * tests flags set by the one before. The shape of the pattern finally decides flags such as
 * kFlagHostnameOnly, kFlagPlain or kFlagMatchAll. From a parsed filter, CandidateTokens derives
 * hashes to index it by and Key an identity to compare it by. For regular expressions, two
 * separate scans look for text that a match needs: RegexTokens for whole tokens, RequiredLiterals
 * for literal runs.
 */
#include "adblock_engine/network_filter.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace adblock_core {
namespace {

constexpr size_t npos = std::string_view::npos;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = ToLowerAscii(c);
  return out;
}

struct TypeName {
  std::string_view name;
  uint32_t type;
};

// Names must be lower-case, since ParseOptions lowers an option before the lookup. The array size
// has to follow the entries: a size too large leaves zero-filled entries at the end, whose empty
// name would match an option without a name.
constexpr std::array<TypeName, 18> kTypeOptions = {{
    {"script", kTypeScript},
    {"image", kTypeImage},
    {"stylesheet", kTypeStylesheet},
    {"css", kTypeStylesheet},
    {"object", kTypeObject},
    {"subdocument", kTypeSubFrame},
    {"frame", kTypeSubFrame},
    {"xmlhttprequest", kTypeXhr},
    {"xhr", kTypeXhr},
    {"websocket", kTypeWebsocket},
    {"ping", kTypePing},
    {"beacon", kTypePing},
    {"media", kTypeMedia},
    {"font", kTypeFont},
    {"other", kTypeOther},
    {"document", kTypeMainFrame},
    {"doc", kTypeMainFrame},
    {"main_frame", kTypeMainFrame},
}};

// Types of content browsers no longer load: a filter may name them, to no
// effect.
constexpr std::array<std::string_view, 5> kObsoleteTypes = {
    "object-subrequest", "background", "xbl", "dtd", "webrtc"};

bool IsObsoleteType(std::string_view name) {
  return std::find(kObsoleteTypes.begin(), kObsoleteTypes.end(), name) !=
         kObsoleteTypes.end();
}

std::optional<uint32_t> TypeOption(std::string_view name) {
  for (const TypeName& entry : kTypeOptions) {
    if (entry.name == name)
      return entry.type;
  }
  return std::nullopt;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  // "\r" is trimmed only at the end, so a line cut from text with "\r\n" endings parses like one
  // with "\n".
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Parses "name" or "name:priority" of a redirect option.
bool ParseRedirect(std::string_view value, NetworkFilter& out) {
  // The last colon splits, so a name may itself hold colons: "a:b:5" gives "a:b" with priority 5.
  // Digits that are missing, out of range or followed by other text refuse the value, and `out` is
  // written only once everything has passed.
  size_t colon = value.rfind(':');
  int32_t priority = 0;
  if (colon != npos) {
    std::string_view digits = value.substr(colon + 1);
    auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), priority);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
      return false;
    value = value.substr(0, colon);
  }
  if (value.empty())
    return false;
  out.redirect = std::string(value);
  out.redirect_priority = priority;
  return true;
}

// Adds the options to `out`, which must already carry kFlagException when the line began with
// "@@", as several options depend on it. On a status other than kOk, `out` may keep what earlier
// options set.
ParseStatus ParseOptions(std::string_view options,
                         NetworkFilter& out,
                         std::string& reason) {
  uint32_t included_types = 0;
  uint32_t excluded_types = 0;
  bool obsolete_only = false;  // every included type is obsolete
  bool document = false;
  while (!options.empty()) {
    size_t comma = options.find(',');
    std::string_view option = options.substr(0, comma);
    options = comma == npos ? std::string_view() : options.substr(comma + 1);
    // Two commas in a row make an empty option and refuse the line. A single comma at the very end
    // passes, because the loop stops once the rest is empty.
    if (option.empty())
      return ParseStatus::kInvalid;
    bool negated = option.front() == '~';
    if (negated)
      option.remove_prefix(1);
    size_t eq = option.find('=');
    // Only the name is lowered; the value keeps its case, which matters for a redirect resource
    // name. `name` is a view into `lowered`, so it must not outlive this iteration.
    const std::string lowered = Lower(option.substr(0, eq));
    const std::string_view name = lowered;
    std::string_view value =
        eq == npos ? std::string_view() : option.substr(eq + 1);
    bool has_value = eq != npos;

    // A type name with a value, such as "script=1", is not taken as a type here and ends up as an
    // unsupported option further down.
    if (std::optional<uint32_t> type = TypeOption(name); type && !has_value) {
      (negated ? excluded_types : included_types) |= *type;
      if (!negated && *type == kTypeMainFrame)
        document = true;
      continue;
    }
    if (IsObsoleteType(name) && !has_value) {
      if (!negated && !included_types)
        obsolete_only = true;
      continue;
    }
    if (name == "all" && !has_value && !negated) {
      included_types |= kAllTypes;
      continue;
    }
    // This must come before the branches below: they look at `negated` only for the party options
    // and for options without a value, so "~domain=a.com" would otherwise be reported as
    // unsupported instead of invalid.
    if (has_value && negated)
      return ParseStatus::kInvalid;
    if (name == "third-party" || name == "3p") {
      // Negating one party option is the same as asking for the other, so "~third-party" sets
      // kFlagFirstParty and no separate negated state is needed.
      out.flags |= negated ? kFlagFirstParty : kFlagThirdParty;
    } else if (name == "first-party" || name == "1p") {
      out.flags |= negated ? kFlagThirdParty : kFlagFirstParty;
    } else if (negated) {
      reason = "option $~" + lowered;
      return ParseStatus::kUnsupported;
    } else if ((name == "domain" || name == "from") && has_value) {
      // Parse appends to the lists, so several domain options in one line add up.
      if (!out.domains.Parse(value, '|'))
        return ParseStatus::kInvalid;
    } else if (name == "method" && has_value) {
      // "get|~post" puts the bit of "get" into methods and that of "post" into excluded_methods. A
      // name that yields no bit refuses the whole line, so a misspelt method does not widen the
      // filter.
      while (!value.empty()) {
        size_t bar = value.find('|');
        std::string_view method = value.substr(0, bar);
        value = bar == npos ? std::string_view() : value.substr(bar + 1);
        bool excluded = !method.empty() && method.front() == '~';
        uint16_t bit =
            RequestMethodFromName(excluded ? method.substr(1) : method);
        if (!bit)
          return ParseStatus::kInvalid;
        (excluded ? out.excluded_methods : out.methods) |= bit;
      }
    } else if (name == "important" && !has_value) {
      out.flags |= kFlagImportant;
    } else if (name == "match-case" && !has_value) {
      out.flags |= kFlagMatchCase;
    } else if (name == "badfilter" && !has_value) {
      out.flags |= kFlagBadFilter;
    } else if (name == "redirect-rule" && !has_value &&
               out.Has(kFlagException)) {
      // Lifts every redirect of the requests it matches.
      if (out.Has(kFlagRedirect | kFlagRedirectRule))
        return ParseStatus::kInvalid;
      out.redirect = std::string(kNoRedirect);
      out.flags |= kFlagRedirectRule;
    } else if ((name == "redirect" || name == "redirect-rule") && has_value) {
      if (out.Has(kFlagRedirect | kFlagRedirectRule) ||
          !ParseRedirect(value, out))
        return ParseStatus::kInvalid;
      out.flags |= name == "redirect" ? kFlagRedirect : kFlagRedirectRule;
    } else if ((name == "generichide" || name == "ghide") && !has_value) {
      out.flags |= kFlagGenericHide;
    } else if ((name == "elemhide" || name == "ehide") && !has_value) {
      out.flags |= kFlagElemHide;
    } else if (name == "genericblock" && !has_value) {
      out.flags |= kFlagGenericBlock;
    } else if (std::all_of(lowered.begin(), lowered.end(), [](char c) {
                 return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_';
               }) &&
               !lowered.empty()) {
      reason = "option $" + lowered;
      return ParseStatus::kUnsupported;
    } else {
      return ParseStatus::kInvalid;  // not an option name at all
    }
  }
  // No request is both first-party and third-party, so a filter that asks for both could not
  // match.
  if (out.Has(kFlagThirdParty) && out.Has(kFlagFirstParty))
    return ParseStatus::kInvalid;
  // Without this test "$object-subrequest" alone would leave no included type, which means all
  // types below, and a filter meant for a dead type would apply to everything.
  if (obsolete_only && !included_types) {
    reason = "only obsolete types";
    return ParseStatus::kUnsupported;
  }
  if (included_types || excluded_types) {
    // With exclusions only, the start is all types: "~image" means everything but images.
    // "script,~script" leaves nothing and is refused. When no type is named, `types` keeps its
    // default of kAllTypes.
    out.types = (included_types ? included_types : kAllTypes) & ~excluded_types;
    if (!out.types)
      return ParseStatus::kInvalid;
  }
  if (out.Has(kFlagGenericHide | kFlagElemHide | kFlagGenericBlock)) {
    // These switch parts of the filtering off for pages; they have no blocking
    // meaning.
    if (!out.Has(kFlagException)) {
      reason = out.Has(kFlagGenericBlock) ? "$genericblock without @@"
                                          : "$generichide/$elemhide without @@";
      return ParseStatus::kUnsupported;
    }
  }
  // `document` is tracked apart from the type mask because "all" adds types without naming the
  // page: "@@||a.com^$all" does not get kFlagDocument.
  if (document && out.Has(kFlagException)) {
    // "@@...$document" lets the page itself and all it loads through.
    out.flags |= kFlagDocument;
  }
  if (!out.Has(kFlagException) && out.Has(kFlagRedirect) &&
      out.redirect == kNoRedirect) {
    // A plain block that asks for no resource.
    out.flags &= ~kFlagRedirect;
    // Name and priority are both part of Key(), so clearing them gives "||a.com^$redirect=none"
    // the same key as "||a.com^".
    out.redirect.clear();
    out.redirect_priority = 0;
  }
  return ParseStatus::kOk;
}

bool IsHostnameChar(char c) {
  return IsTokenChar(c) || c == '.' || c == '-' || c == '_';
}

}  // namespace

// Reads the entries one by one and appends each to one of four lists: "a.com|~b.com|c.*" gives
// include "a.com", exclude "b.com" and include_entities "c". An empty entry fails, so an empty
// text or a separator at the end does too. After a failure the lists may be partly filled and
// unsorted.
bool DomainConstraint::Parse(std::string_view text, char sep) {
  while (true) {
    size_t at = text.find(sep);
    std::string_view entry = text.substr(0, at);
    bool excluded = !entry.empty() && entry.front() == '~';
    if (excluded)
      entry.remove_prefix(1);
    if (entry.empty())
      return false;
    // The length test keeps a bare ".*" from becoming an entity with an empty name; its "*" is
    // then refused below.
    bool entity = entry.size() > 2 && entry.substr(entry.size() - 2) == ".*";
    if (entity)
      entry.remove_suffix(2);
    std::string domain = Lower(entry);
    if (domain.find_first_of(" \t*/|$") != std::string::npos)
      return false;
    if (entity)
      (excluded ? exclude_entities : include_entities)
          .push_back(std::move(domain));
    else
      (excluded ? exclude : include).push_back(std::move(domain));
    if (at == npos)
      break;
    text.remove_prefix(at + 1);
  }
  Normalize();
  return true;
}

// Sorting and removing duplicates makes the order in the line irrelevant, which Key() relies on:
// "x.com|y.com" and "y.com|x.com" must give equal keys. Code that changes the lists by hand has to
// call this afterwards.
void DomainConstraint::Normalize() {
  for (auto* list :
       {&include, &exclude, &include_entities, &exclude_entities}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
}

// Backtracks to the last "*"; "^" is a separator or the end of the text.
bool Glob(std::string_view pattern,
          std::string_view text,
          size_t pos,
          bool anchored_start,
          bool anchored_end) {
  size_t pi = 0;
  size_t ti = pos;
  // An unanchored start is handled as if a "*" stood before the pattern: the first retry point is
  // pattern index 0 at `pos`.
  bool have_star = !anchored_start;
  size_t star_pi = 0;
  size_t star_ti = pos;
  while (true) {
    // When the end is anchored and text remains, control falls through to the backtracking below
    // instead of failing, so "a*b" can still reach the last "b" of "abab".
    if (pi == pattern.size()) {
      if (!anchored_end || ti == text.size())
        return true;
    } else if (pattern[pi] == '*') {
      have_star = true;
      star_pi = ++pi;
      star_ti = ti;
      continue;
    } else if (ti < text.size() &&
               (pattern[pi] == '^' ? IsSeparatorChar(text[ti])
                                   : pattern[pi] == text[ti])) {
      ++pi;
      ++ti;
      continue;
    } else if (pattern[pi] == '^' && ti == text.size()) {
      // Only the pattern advances here, as the end of the text has no character to consume. "a^"
      // therefore matches "a" even with an anchored end.
      ++pi;
      continue;
    }
    // Lets the last "*" swallow one more character and retries what follows it. For "a*b^c" on
    // "a-b-b/c", the first "b" is followed by "-", which is no separator, so the star grows until
    // the second "b" fits. Once it has swallowed the whole text, the match fails.
    if (!have_star || star_ti >= text.size())
      return false;
    pi = star_pi;
    ti = ++star_ti;
  }
}

bool GlobMatchAt(std::string_view pattern,
                 std::string_view text,
                 size_t pos,
                 bool anchored_end) {
  // The bound on `pos` is needed because Glob does not check it: an empty pattern would match even
  // with a start past the end.
  return pos <= text.size() && Glob(pattern, text, pos, true, anchored_end);
}

std::string NetworkFilter::Key() const {
  std::string key =
      std::to_string(flags & ~kFlagBadFilter) + ' ' + std::to_string(types) +
      ' ' + std::to_string(methods) + ' ' + std::to_string(excluded_methods) +
      ' ' + std::to_string(redirect_priority) + ' ' + redirect + ' ' + pattern;
  for (const auto* list :
       {&domains.include, &domains.exclude, &domains.include_entities,
        &domains.exclude_entities}) {
    // Each list opens with its own mark and each domain closes with "|", which Parse does not
    // allow inside a domain. An included "a.com" thus differs from an excluded one, and
    // neighbouring names cannot run together.
    key += '\x1f';
    for (const std::string& domain : *list)
      key += domain + '|';
  }
  return key;
}

namespace {

// Tokens a regular expression requires as whole URL tokens: runs of literal
// token characters outside groups, not repeated or optional, with a literal
// separator on both sides. Any alternation outside a group gives none.
std::vector<uint32_t> RegexTokens(std::string_view re) {
  struct Atom {
    char c;
    bool literal;
  };
  // The expression is first flattened to atoms, where anything that is not a fixed character
  // outside groups becomes a non-literal one. Those stay in the list so that they separate runs:
  // in "https?:" the "s" is optional, and "http" has no literal separator after it.
  std::vector<Atom> atoms;
  int depth = 0;
  for (size_t i = 0; i < re.size(); ++i) {
    char c = re[i];
    if (c == '\\') {
      if (++i == re.size())
        return {};
      char d = re[i];
      // An escaped letter or digit is a class, an assertion or a code, so it is not literal;
      // escaped punctuation such as "\." stands for itself.
      bool literal = !IsTokenChar(d) && d != '_';
      atoms.push_back({d, literal && depth == 0});
    } else if (c == '[') {
      size_t j = i + 1;
      if (j < re.size() && re[j] == '^')
        ++j;
      // A "]" directly after "[" or "[^" belongs to the class and does not close it.
      if (j < re.size() && re[j] == ']')
        ++j;
      while (j < re.size() && re[j] != ']')
        j += re[j] == '\\' ? 2 : 1;
      if (j >= re.size())
        return {};
      i = j;
      atoms.push_back({0, false});
    } else if (c == '(') {
      ++depth;
      atoms.push_back({0, false});
    } else if (c == ')') {
      --depth;
      atoms.push_back({0, false});
    } else if (c == '|') {
      if (depth == 0)
        return {};
      atoms.push_back({0, false});
    } else if (c == '?' || c == '*' || c == '+' || c == '{') {
      if (!atoms.empty())
        atoms.back().literal = false;
      if (c == '{') {
        size_t close = re.find('}', i);
        if (close == npos)
          return {};
        i = close;
      }
      atoms.push_back({0, false});
    } else if (c == '.' || c == '^' || c == '$') {
      atoms.push_back({0, false});
    } else {
      atoms.push_back({c, depth == 0});
    }
  }
  std::vector<uint32_t> tokens;
  size_t i = 0;
  while (i < atoms.size()) {
    if (!atoms[i].literal || !IsTokenChar(atoms[i].c)) {
      ++i;
      continue;
    }
    size_t start = i;
    std::string token;
    while (i < atoms.size() && atoms[i].literal && IsTokenChar(atoms[i].c))
      token.push_back(atoms[i++].c);
    // The run ended at a non-token or non-literal atom, so a literal neighbour is a fixed
    // separator. In "\/ads\/[0-9]+\.js", "ads" has one on both sides, while "js" ends the
    // expression and could continue in the URL.
    bool before = start > 0 && atoms[start - 1].literal;
    bool after = i < atoms.size() && atoms[i].literal;
    if (before && after && token.size() >= kMinTokenLength)
      tokens.push_back(TokenHash(token));
  }
  return tokens;
}

}  // namespace

namespace {

// Required literal runs of a regular expression, by recursive descent over its
// syntax. Whatever the scan does not follow fails it, which yields no runs.
class RequiredLiterals {
 public:
  explicit RequiredLiterals(std::string_view re) : re_(re) {}

  bool Scan(std::vector<std::string>& out) {
    out = Alternation();
    // A stray ")" ends the top-level scan early, so the position test turns unbalanced expressions
    // into a failure.
    return ok_ && pos_ == re_.size();
  }

 private:
  bool AtEnd() const { return pos_ >= re_.size(); }
  char Peek() const { return re_[pos_]; }

  // Runs every branch requires; of several branches, none (cheaply safe).
  std::vector<std::string> Alternation() {
    std::vector<std::string> runs = Concatenation();
    while (ok_ && !AtEnd() && Peek() == '|') {
      ++pos_;
      // The result is dropped, but the call is needed to move past the branch and to notice syntax
      // the scan does not follow.
      Concatenation();
      runs.clear();
    }
    return runs;
  }

  // The quantifier after an atom, if any: false when it lets the atom be
  // absent.
  bool AtomRequired() {
    if (AtEnd())
      return true;
    bool required = true;
    char c = Peek();
    if (c == '?' || c == '*') {
      required = false;
      ++pos_;
    } else if (c == '+') {
      ++pos_;
    } else if (c == '{') {
      size_t close = re_.find('}', pos_);
      std::string_view body = close == npos
                                  ? std::string_view()
                                  : re_.substr(pos_ + 1, close - pos_ - 1);
      size_t digits = 0;
      while (digits < body.size() && body[digits] >= '0' && body[digits] <= '9')
        ++digits;
      if (digits == 0) {
        ok_ = false;  // "{" as a literal or a form the scan does not know
        return false;
      }
      // Only the lower bound counts: "{0,2}" allows the atom to be absent, while "{2}" requires
      // it.
      required = body.substr(0, digits).find_first_not_of('0') != npos;
      pos_ = close + 1;
    } else {
      return true;
    }
    if (!AtEnd() && (Peek() == '?' || Peek() == '+'))
      ++pos_;  // lazy or possessive
    return required;
  }

  std::vector<std::string> Concatenation() {
    std::vector<std::string> runs;
    std::string run;
    auto end_run = [&] {
      if (!run.empty())
        runs.push_back(std::move(run));
      run.clear();
    };
    while (ok_ && !AtEnd() && Peek() != '|' && Peek() != ')') {
      char c = re_[pos_++];
      int literal = -1;  // the atom's character when it is one
      if (c == '\\') {
        if (AtEnd()) {
          ok_ = false;
          break;
        }
        char d = re_[pos_++];
        if (IsTokenChar(d) || d == '_') {
          // Classes and assertions; other escapes (\x41, \Q, \1, \pL, ...)
          // stand for characters the scan does not decode.
          if (std::string_view("dDwWsSbBAz").find(d) == npos)
            ok_ = false;
        } else {
          literal = static_cast<unsigned char>(d);
        }
      } else if (c == '[') {
        size_t j = pos_;
        if (j < re_.size() && re_[j] == '^')
          ++j;
        if (j < re_.size() && re_[j] == ']')
          ++j;
        while (j < re_.size() && re_[j] != ']')
          j += re_[j] == '\\' ? 2 : 1;
        if (j >= re_.size()) {
          ok_ = false;
          break;
        }
        pos_ = j + 1;
      } else if (c == '(') {
        if (!AtEnd() && Peek() == '?') {
          // Only plain groups: flags could change the case rule, and
          // lookarounds are not RE2 syntax.
          std::string_view rest = re_.substr(pos_);
          if (rest.starts_with("?:"))
            pos_ += 2;
          else if (rest.starts_with("?P<") || rest.starts_with("?<"))
            pos_ = re_.find('>', pos_) == npos ? re_.size()
                                               : re_.find('>', pos_) + 1;
          else
            ok_ = false;
        }
        // Bounded, as the scan recurses; RE2 refuses deeper nesting anyway.
        if (++depth_ > kMaxDepth) {
          ok_ = false;
          break;
        }
        std::vector<std::string> inner = Alternation();
        --depth_;
        if (AtEnd() || Peek() != ')') {
          ok_ = false;
          break;
        }
        ++pos_;
        // The run before the group is closed first, and the group's own runs stay separate from
        // it: "pre(?P<n>fix)" gives "pre" and "fix". If the group may be absent, as in
        // "x(?:yz)?ab", its runs are dropped.
        end_run();
        if (AtomRequired()) {
          for (std::string& r : inner)
            runs.push_back(std::move(r));
        }
        continue;
      } else if (c == ')' || c == '?' || c == '*' || c == '+' || c == '{') {
        ok_ = false;  // a quantifier without an atom
        break;
      } else if (c != '.' && c != '^' && c != '$') {
        literal = static_cast<unsigned char>(c);
      }
      const bool required = AtomRequired();
      // An optional atom, a class, a dot or a non-ASCII byte ends the current run and adds nothing
      // to it: "abc?de" gives "ab" and "de".
      if (literal < 0 || literal >= 0x80 || !required) {
        end_run();
        continue;
      }
      run.push_back(static_cast<char>(literal));
      if (pos_ > 0 && (re_[pos_ - 1] == '+' || re_[pos_ - 1] == '}'))
        end_run();  // repeated: what follows is not next to it
    }
    end_run();
    return runs;
  }

  static constexpr int kMaxDepth = 64;

  std::string_view re_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace

std::vector<std::string> RegexRequiredLiterals(std::string_view re,
                                               bool case_sensitive) {
  std::vector<std::string> runs;
  if (!RequiredLiterals(re).Scan(runs))
    return {};
  std::vector<std::string> out;
  for (std::string& run : runs) {
    // Runs of a single character are dropped, as they occur in too many URLs to rule much out.
    if (run.size() < 2)
      continue;
    if (!case_sensitive) {
      for (char& c : run)
        c = ToLowerAscii(c);
    }
    out.push_back(std::move(run));
  }
  // The longest first: it rules out the most.
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) {
                     return a.size() > b.size();
                   });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Keeps the token runs of the pattern whose both ends are fixed, since a run that may continue in
// the URL would hash differently there. In "/banner/ad", "banner" qualifies, but "ad" could be the
// start of "adverts". An empty result is normal, for example for a match-all filter or for "/a/",
// whose run is too short.
std::vector<uint32_t> NetworkFilter::CandidateTokens() const {
  std::vector<uint32_t> tokens;
  if (Has(kFlagRegex))
    return RegexTokens(pattern);
  if (Has(kFlagMatchAll))
    return tokens;
  bool start_bounded = Has(kFlagHostAnchor | kFlagLeftAnchor);
  // kFlagHostnameOnly counts as a bounded end because the parser removed the closing "^" from the
  // pattern; without it "com" of "||ads.example.com^" would be lost.
  bool end_bounded = Has(kFlagRightAnchor | kFlagHostnameOnly);
  std::string_view p = pattern;
  size_t i = 0;
  while (i < p.size()) {
    if (!IsTokenChar(p[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < p.size() && IsTokenChar(p[i]))
      ++i;
    bool before = start > 0 ? p[start - 1] != '*' : start_bounded;
    bool after = i < p.size() ? p[i] != '*' : end_bounded;
    if (before && after && i - start >= kMinTokenLength)
      tokens.push_back(TokenHash(p.substr(start, i - start)));
  }
  return tokens;
}

ParseStatus ParseNetworkFilter(std::string_view line,
                               NetworkFilter& out,
                               std::string* reason) {
  std::string ignored;
  std::string& why = reason ? *reason : ignored;
  why.clear();
  // `out` is reset before the line is read, so `line` must not be a view into a string that `out`
  // holds. A refused line can leave `out` half filled, so only the returned status tells whether
  // to use it.
  out = NetworkFilter();
  std::string_view s = TrimSpaces(line);
  if (s.starts_with("@@")) {
    out.flags |= kFlagException;
    s.remove_prefix(2);
  }
  // Decided before looking for options, so that the "$" in "/ads?$/" stays part of the expression.
  bool whole_regex = s.size() > 2 && s.front() == '/' && s.back() == '/';
  if (!whole_regex) {
    // The last "$" starts the options, so "/a$b$image" has the pattern "/a$b" and the option
    // "image".
    size_t dollar = s.rfind('$');
    if (dollar != npos) {
      ParseStatus status = ParseOptions(s.substr(dollar + 1), out, why);
      if (status != ParseStatus::kOk)
        return status;
      s = s.substr(0, dollar);
    }
  }
  if (s.find_first_of(" \t") != npos)
    return ParseStatus::kInvalid;

  // "/.../" is a regular expression unless its inside has no special character,
  // in which case it means the same as the plain pattern and is matched as one.
  if (s.size() > 2 && s.front() == '/' && s.back() == '/' &&
      s.substr(1, s.size() - 2).find_first_of("\\^$.|?*+()[]{}") != npos) {
    out.flags |= kFlagRegex;
    out.pattern = std::string(s.substr(1, s.size() - 2));
    return ParseStatus::kOk;
  }
  if (whole_regex)
    s = s.substr(1, s.size() - 2);

  if (s.starts_with("||")) {
    out.flags |= kFlagHostAnchor;
    s.remove_prefix(2);
  } else if (s.starts_with("|")) {
    out.flags |= kFlagLeftAnchor;
    s.remove_prefix(1);
  }
  if (s.ends_with("|")) {
    out.flags |= kFlagRightAnchor;
    s.remove_suffix(1);
  }
  std::string pattern;
  pattern.reserve(s.size());
  for (char c : s) {
    if (c == '*' && !pattern.empty() && pattern.back() == '*')
      continue;
    // Lowering depends on kFlagMatchCase, one reason why the options are parsed before the
    // pattern.
    pattern.push_back(out.Has(kFlagMatchCase) ? c : ToLowerAscii(c));
  }
  std::string_view view = pattern;
  if (!out.Has(kFlagLeftAnchor | kFlagHostAnchor)) {
    while (view.starts_with("*"))
      view.remove_prefix(1);
  }
  if (!out.Has(kFlagRightAnchor)) {
    while (view.ends_with("*"))
      view.remove_suffix(1);
  }
  out.pattern = std::string(view);

  if (out.pattern.empty()) {
    // A bare "*" or "||" would apply to every request: only accepted with a
    // narrowing option.
    if (out.domains.empty() && out.types == kAllTypes &&
        !out.Has(kFlagThirdParty | kFlagFirstParty | kFlagGenericHide |
                 kFlagElemHide | kFlagDocument | kFlagGenericBlock) &&
        !out.methods) {
      return ParseStatus::kInvalid;
    }
    // With no pattern left there is nothing to anchor, so the anchor flags go and kFlagMatchAll
    // alone describes the shape.
    out.flags =
        (out.flags & ~(kFlagLeftAnchor | kFlagRightAnchor | kFlagHostAnchor)) |
        kFlagMatchAll;
    return ParseStatus::kOk;
  }
  // Only a pure host name followed by "^" qualifies: "||ads.example.com^" is stored as
  // "ads.example.com", while a "/", ":" or "*" in it keeps the general form. Match-case filters
  // are left out, as their pattern is not lowered.
  if (out.Has(kFlagHostAnchor) && !out.Has(kFlagRightAnchor) &&
      out.pattern.size() > 1 && out.pattern.back() == '^' &&
      std::all_of(out.pattern.begin(), out.pattern.end() - 1, IsHostnameChar) &&
      !out.Has(kFlagMatchCase)) {
    out.pattern.pop_back();
    out.flags |= kFlagHostnameOnly;
  } else if (!out.Has(kFlagLeftAnchor | kFlagRightAnchor | kFlagHostAnchor) &&
             out.pattern.find_first_of("*^") == std::string::npos) {
    out.flags |= kFlagPlain;
  }
  return ParseStatus::kOk;
}

}  // namespace adblock_core
