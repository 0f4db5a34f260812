/*
 * Joins the tokens in one left-to-right pass over the unescaped text. For each token a branch
 * decides whether the pending separator `prepend` is written before it, and which separator the
 * next token will find. The only other state carried along is the previous token's code points and
 * a count per kind of quote, whose parity tells an opening quote from a closing one. The tokens
 * are views into the padded string, so that string must not change while they are in use.
 */
#include "components/welm_captions/moses_detokenizer.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <map>
#include <utility>
#include <vector>

#include "components/welm_captions/text_preparation_util.h"

namespace welm_captions {

namespace {

struct Unescape {
  std::u16string_view find;
  std::u16string_view replacement;
};

// "&amp;" comes last so that an escaped escape ("&amp;lt;") is undone only
// once.
constexpr Unescape kUnescapes[] = {
    {u" @-@ ", u"-"},  {u"&bar;", u"|"}, {u"&#124;", u"|"}, {u"&lt;", u"<"},
    {u"&gt;", u">"},   {u"&bra;", u"["}, {u"&ket;", u"]"},  {u"&quot;", u"\""},
    {u"&apos;", u"'"}, {u"&#91;", u"["}, {u"&#93;", u"]"},  {u"&amp;", u"&"},
};

// Both ends belong to the range, as IsCjk compares them inclusively.
struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kCjkRanges[] = {
    {0x1100, 0x11FF},   {0x2E80, 0xA4CF},   {0xA840, 0xA87F},
    {0xAC00, 0xD7AF},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF65, 0xFFDC},   {0x17000, 0x18AFF}, {0x1B000, 0x1B12F},
    {0x1B170, 0x1B2FF}, {0x20000, 0x2FFFF},
};

bool IsCjk(char32_t c) {
  for (const Range& range : kCjkRanges) {
    if (c >= range.first && c <= range.last) {
      return true;
    }
  }
  return false;
}

std::u32string CodePoints(std::u16string_view token) {
  std::u32string out;
  out.reserve(token.size());
  size_t i = 0;
  while (i < token.size()) {
    char32_t c = token[i];
    // A lone surrogate stays its own unit.
    if (U16_IS_LEAD(c) && i + 1 < token.size() && U16_IS_TRAIL(token[i + 1])) {
      // Joining the pair lets IsCjk see U+20000 instead of 0xD840 and 0xDC00, neither of which
      // lies in a CJK range.
      c = U16_GET_SUPPLEMENTARY(c, token[i + 1]);
      ++i;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

// True for an empty string; the callers pass the code points of a token, and SplitTokens makes no
// empty ones.
template <typename Predicate>
bool All(const std::u32string& cps, Predicate predicate) {
  for (char32_t c : cps) {
    if (!predicate(c)) {
      return false;
    }
  }
  return true;
}

// The whole token must consist of such signs: "$" attaches to the next word, while "$5" is joined
// as a plain word.
bool IsOpening(const std::u32string& cps) {
  return All(cps, [](char32_t c) {
    return u_charType(c) == U_CURRENCY_SYMBOL || c == U'(' || c == U'[' ||
           c == U'{' || c == U'\u00A1' || c == U'\u00BF';
  });
}

bool IsClosing(const std::u32string& cps) {
  return All(cps, [](char32_t c) {
    return std::u32string_view(U",.?!:;\\%}])").find(c) !=
           std::u32string_view::npos;
  });
}

// Needs a letter after the apostrophe, so "'s" qualifies but a lone "'" is left to the quote
// branch.
bool IsContraction(const std::u32string& cps) {
  return cps.size() >= 2 && cps[0] == U'\'' &&
         (U_GET_GC_MASK(cps[1]) & U_GC_L_MASK);
}

bool IsQuote(const std::u32string& cps) {
  return All(cps, [](char32_t c) {
    return c == U'\'' || c == U'"' || c == U'`' || c == U'\u201E' ||
           c == U'\u201C';
  });
}

// Curly double quotes share one count with the straight one, so a quote opened by U+201E can be
// closed by U+201C. Other quote tokens are counted by their own spelling.
std::u16string QuoteKey(std::u16string_view token, const std::u32string& cps) {
  const bool double_quotes = All(cps, [](char32_t c) {
    return c == U'\u201C' || c == U'\u201E' || c == U'\u201D';
  });
  return double_quotes ? std::u16string(u"\"") : std::u16string(token);
}

std::vector<std::u16string_view> SplitTokens(std::u16string_view text) {
  std::vector<std::u16string_view> tokens;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // The extra step at text.size() flushes a last token that no white space follows; the size
    // test comes first so that text[i] is not read there.
    if (i == text.size() || internal::IsPlatformWhitespace(text[i])) {
      if (i > start) {
        tokens.push_back(text.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return tokens;
}

}  // namespace

std::string MosesDetokenizer(std::string_view text) {
  // The padding lets " @-@ ", which includes its spaces, match at either end of the text too.
  std::u16string padded = u" " + internal::Utf8ToUtf16(text) + u" ";
  for (const Unescape& unescape : kUnescapes) {
    padded = internal::ReplaceAll(std::u16string_view(padded), unescape.find,
                                  unescape.replacement);
  }

  const std::vector<std::u16string_view> tokens = SplitTokens(padded);
  std::u16string out;
  out.reserve(padded.size());
  std::u16string_view prepend = u" ";
  std::map<std::u16string, int> quote_counts;
  std::u32string previous;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string_view token = tokens[i];
    std::u32string cps = CodePoints(token);
    // Reading front() here and previous.back() below relies on tokens being non-empty.
    if (IsCjk(cps.front())) {
      // Only a CJK token right after another CJK one drops the separator; at a border with other
      // text `prepend` still applies.
      if (i == 0 || !IsCjk(previous.back())) {
        out.append(prepend);
      }
      out.append(token);
      prepend = u" ";
    } else if (IsOpening(cps)) {
      out.append(prepend);
      out.append(token);
      prepend = u"";
    } else if (IsClosing(cps)) {
      out.append(token);
      prepend = u" ";
    } else if (i > 0 && IsContraction(cps)) {
      out.append(token);
      prepend = u" ";
    } else if (IsQuote(cps)) {
      int& count = quote_counts[QuoteKey(token, cps)];
      // An odd count means a quote of this kind is open, so this one closes it and attaches to the
      // word before.
      if (count % 2 == 1) {
        out.append(token);
        prepend = u" ";
        ++count;
      } else if (token == u"'" && i > 0 && previous.back() == U's') {
        // A possessive ("the Jones' house") neither opens nor closes.
        out.append(token);
        prepend = u" ";
      } else {
        out.append(prepend);
        out.append(token);
        prepend = u"";
        ++count;
      }
    } else {
      out.append(prepend);
      out.append(token);
      prepend = u" ";
    }
    previous = std::move(cps);
  }

  std::u16string collapsed;
  collapsed.reserve(out.size());
  for (char16_t unit : out) {
    if (unit == u' ' && !collapsed.empty() && collapsed.back() == u' ') {
      continue;
    }
    collapsed.push_back(unit);
  }
  // The first token is usually written with a space before it, which the trim removes.
  return internal::Utf16ToUtf8(internal::TrimPlatformWhitespace(collapsed));
}

}  // namespace welm_captions
