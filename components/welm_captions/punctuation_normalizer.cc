/*
 * Prepares English text for the translation model in three passes over UTF-32 code points: a
 * general punctuation clean-up, an English normaliser, and a word tokeniser that leaves the tokens
 * separated by single spaces. Each pass is a chain of small rewrites that take a string and return
 * a new one, with no state kept between calls. The order inside a chain matters, since many rules
 * rely on spaces or signs that an earlier one has put in or removed. Working on code points lets
 * the rules look at neighbours by index.
 */
#include "components/welm_captions/punctuation_normalizer.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "components/welm_captions/text_preparation_util.h"

namespace welm_captions {

namespace {

using CodePoints = std::u32string;
using CodePointsView = std::u32string_view;

constexpr char32_t kNbsp = 0x00A0;

// U+001C to U+001F lack the Unicode White_Space property and are added by hand.
bool IsW(char32_t c) {
  return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) || (c >= 0x1C && c <= 0x1F);
}

bool IsNd(char32_t c) {
  return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

// Wider than IsNd: it also accepts signs such as U+00BD (one half), which are numbers but not
// decimal digits.
bool IsN(char32_t c) {
  return (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

bool IsAlpha(char32_t c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool IsLower(char32_t c) {
  return u_hasBinaryProperty(c, UCHAR_LOWERCASE);
}

bool IsOneOf(char32_t c, CodePointsView set) {
  return set.find(c) != set.npos;
}

struct Replacement {
  CodePointsView find;
  CodePointsView replacement;
};

// The pairs are applied one after another, each to the result of the one before, so their order in
// a table is part of the rule.
CodePoints Replace(const CodePoints& text,
                   std::span<const Replacement> replacements) {
  CodePoints out = text;
  for (const Replacement& r : replacements) {
    out = internal::ReplaceAll(CodePointsView(out), r.find, r.replacement);
  }
  return out;
}

CodePoints Replace(const CodePoints& text,
                   CodePointsView find,
                   CodePointsView replacement) {
  return internal::ReplaceAll(CodePointsView(text), find, replacement);
}

// Swaps single code points, so the length stays the same; two mapped quotes in a row remain two.
CodePoints Map(const CodePoints& text, CodePointsView set, char32_t to) {
  CodePoints out = text;
  for (char32_t& c : out) {
    if (IsOneOf(c, set)) {
      c = to;
    }
  }
  return out;
}

// Every run of U+0020 becomes one U+0020.
CodePoints CollapseSpaces(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c != U' ' || out.empty() || out.back() != U' ') {
      out.push_back(c);
    }
  }
  return out;
}

// Every run of white space becomes one U+0020.
CodePoints CollapseWhiteSpace(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size());
  bool in_run = false;
  for (char32_t c : text) {
    if (IsW(c)) {
      if (!in_run) {
        out.push_back(U' ');
      }
      in_run = true;
    } else {
      out.push_back(c);
      in_run = false;
    }
  }
  return out;
}

CodePoints Strip(const CodePoints& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsW(text[begin])) {
    ++begin;
  }
  while (end > begin && IsW(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

// At each position where the next `k` code points satisfy `match`, `build`
// writes their replacement and the scan continues after them; elsewhere one
// code point is copied.
template <size_t k, typename Match, typename Build>
CodePoints Pattern(const CodePoints& text, Match match, Build build) {
  CodePoints out;
  out.reserve(text.size() + text.size() / 4);
  size_t i = 0;
  while (i < text.size()) {
    // The length test guarantees that `match` and `build` can read k code points. Matches do not
    // overlap: a code point consumed by one cannot begin the next.
    if (i + k <= text.size() && match(&text[i])) {
      build(&text[i], out);
      i += k;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// ")" then a space then a closing sign: the space goes.
CodePoints JoinParenthesisAndSign(const CodePoints& text) {
  return Pattern<3>(
      text,
      [](const char32_t* p) {
        return p[0] == U')' && p[1] == U' ' && IsOneOf(p[2], U".!:?;,");
      },
      [](const char32_t* p, CodePoints& out) {
        out.push_back(U')');
        out.push_back(p[2]);
      });
}

// A digit, a space, "%": the space goes.
CodePoints JoinDigitAndPercent(const CodePoints& text) {
  return Pattern<3>(
      text,
      [](const char32_t* p) {
        return IsNd(p[0]) && p[1] == U' ' && p[2] == U'%';
      },
      [](const char32_t* p, CodePoints& out) {
        out.push_back(p[0]);
        out.push_back(U'%');
      });
}

// A no-break space between two digits is a thousands separator.
CodePoints DigitGroupSeparator(const CodePoints& text) {
  // "1", U+00A0, "000" becomes "1.000". Longer numbers work as well, because each group of three
  // digits leaves a fresh digit to begin the next match.
  return Pattern<3>(
      text,
      [](const char32_t* p) {
        return IsNd(p[0]) && p[1] == kNbsp && IsNd(p[2]);
      },
      [](const char32_t* p, CodePoints& out) {
        out.push_back(p[0]);
        out.push_back(U'.');
        out.push_back(p[2]);
      });
}

// A double quote followed by a run of "," and "." moves after the run.
CodePoints QuoteAfterCommasAndPeriods(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // For anything but a quote, `end` stays at i + 1 and the code point is copied as it is. For
    // `a",. b` the run ",." is written first and then the quote, giving `a,." b`.
    size_t end = i + 1;
    if (text[i] == U'"') {
      while (end < text.size() && (text[end] == U',' || text[end] == U'.')) {
        ++end;
      }
    }
    if (end > i + 1) {
      out.append(text, i + 1, end - i - 1);
      out.push_back(U'"');
    } else {
      out.push_back(text[i]);
    }
    i = end;
  }
  return out;
}

CodePoints DropWhiteSpaceAfterOpeningParenthesis(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i++];
    out.push_back(c);
    if (c == U'(') {
      while (i < text.size() && IsW(text[i])) {
        ++i;
      }
    }
  }
  return out;
}

CodePoints DropWhiteSpaceBeforeClosingParenthesis(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c == U')') {
      // Removes white space that has already been written, so a run of any length before ")"
      // disappears.
      while (!out.empty() && IsW(out.back())) {
        out.pop_back();
      }
    }
    out.push_back(c);
  }
  return out;
}

// One white space before `sign` goes, and one after it too.
CodePoints TightenSign(const CodePoints& text, char32_t sign) {
  CodePoints out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Acts only if white space stands before the sign: "a : b" becomes "a:b", while "a: b" is left
    // alone. With two spaces on each side, one remains on each.
    if (i + 1 < text.size() && IsW(text[i]) && text[i + 1] == sign) {
      out.push_back(sign);
      i += 2;
      if (i < text.size() && IsW(text[i])) {
        ++i;
      }
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// The punctuation clean-up that the model's training data went through.
CodePoints CleanUpPunctuation(CodePoints text) {
  text = Replace(text, U"\r", U"");
  // The parenthesis and sign rules come before the no-break space rules, and IsW counts U+00A0 as
  // white space, so they remove it as well.
  text = DropWhiteSpaceAfterOpeningParenthesis(text);
  text = DropWhiteSpaceBeforeClosingParenthesis(text);
  text = TightenSign(text, U':');
  text = TightenSign(text, U';');
  // Two single quotes in a row are still two apostrophes after this; the English pass turns them
  // into one double quote.
  text = Map(text, U"`\u00B4\u2018\u201A\u2019", U'\'');
  text = Map(text, U"\u201E\u201C\u201D\u00AB\u00BB", U'"');
  text = Map(text, U"\u2013\u2014", U'-');
  static constexpr Replacement kNoBreakSpaces[] = {
      {U"\u00A0%", U"%"},
      {U"n\u00BA\u00A0", U"n\u00BA "},
      {U"\u00A0\u00BAC", U" \u00BAC"},
  };
  text = Replace(text, kNoBreakSpaces);
  text = Pattern<2>(
      text,
      [](const char32_t* p) { return p[0] == kNbsp && IsOneOf(p[1], U"?!;"); },
      [](const char32_t* p, CodePoints& out) { out.push_back(p[1]); });
  text = Replace(text, U",\u00A0", U", ");
  // Has to follow the no-break space rules, which write plain spaces, and precede the joins below,
  // which expect exactly one space.
  text = CollapseSpaces(text);
  text = JoinParenthesisAndSign(text);
  text = JoinDigitAndPercent(text);
  text = QuoteAfterCommasAndPeriods(text);
  text = DigitGroupSeparator(text);
  return Strip(text);
}

// The statistical-MT punctuation normaliser for English.
CodePoints NormalizeEnglishPunctuation(CodePoints text) {
  // Spaces are first put around every parenthesis, and the unwanted ones are then taken back:
  // "a(b)." becomes "a (b) ." and, once the sign is joined, "a (b).".
  static constexpr Replacement kParentheses[] = {
      {U"\r", U""},
      {U"(", U" ("},
      {U")", U") "},
  };
  text = Replace(text, kParentheses);
  text = CollapseSpaces(text);
  text = JoinParenthesisAndSign(text);
  // Removes the spaces that the first table or the input left on the inner side of a parenthesis.
  static constexpr Replacement kInnerSpaces[] = {
      {U"( ", U"("},
      {U" )", U")"},
  };
  text = Replace(text, kInnerSpaces);
  text = JoinDigitAndPercent(text);
  // The backtick pair stands before the pair for two apostrophes, so that two backticks also end
  // up as one double quote. The spaces written around that quote may double existing ones, hence
  // the collapse that follows.
  static constexpr Replacement kQuotesAndDashes[] = {
      {U" :", U":"},      {U" ;", U";"},      {U"`", U"'"},
      {U"''", U" \" "},   {U"\u201E", U"\""}, {U"\u201C", U"\""},
      {U"\u201D", U"\""}, {U"\u2013", U"-"},  {U"\u2014", U" - "},
  };
  text = Replace(text, kQuotesAndDashes);
  text = CollapseSpaces(text);
  text = Replace(text, U"\u00B4", U"'");
  text = Map(text, U"\u2018\u201A\u2019", U'\'');
  // The longer forms of a guillemet come before the shorter ones; in the other order the bare sign
  // would be replaced first and its no-break spaces left behind. U+2026 becomes three periods,
  // which the tokeniser later treats as one run.
  static constexpr Replacement kQuotesAndNoBreakSpaces[] = {
      {U"''", U"\""},
      {U"\u00B4\u00B4", U"\""},
      {U"\u2026", U"..."},
      {U"\u00A0\u00AB\u00A0", U"\""},
      {U"\u00AB\u00A0", U"\""},
      {U"\u00AB", U"\""},
      {U"\u00A0\u00BB\u00A0", U"\""},
      {U"\u00A0\u00BB", U"\""},
      {U"\u00BB", U"\""},
      {U"\u00A0%", U"%"},
      {U"n\u00BA\u00A0", U"n\u00BA "},
      {U"\u00A0:", U":"},
      {U"\u00A0\u00BAC", U" \u00BAC"},
      {U"\u00A0cm", U" cm"},
      {U"\u00A0?", U"?"},
      {U"\u00A0!", U"!"},
      {U"\u00A0;", U";"},
      {U",\u00A0", U", "},
  };
  text = Replace(text, kQuotesAndNoBreakSpaces);
  text = CollapseSpaces(text);
  text = QuoteAfterCommasAndPeriods(text);
  text = DigitGroupSeparator(text);
  return Strip(text);
}

// Words that keep their final "." as part of the token. Sorted by code point.
constexpr CodePointsView kNonBreakingPrefixes[] = {
    U"A",     U"Adj",  U"Adm",  U"Adv",  U"Apr",    U"Asst", U"Aug",  U"B",
    U"Bart",  U"Bldg", U"Brig", U"Bros", U"C",      U"Capt", U"Cmdr", U"Col",
    U"Comdr", U"Con",  U"Corp", U"Cpl",  U"D",      U"DR",   U"Dec",  U"Dr",
    U"Drs",   U"E",    U"Ens",  U"F",    U"Feb",    U"G",    U"Gen",  U"Gov",
    U"H",     U"Hon",  U"Hosp", U"Hr",   U"I",      U"Insp", U"J",    U"Jan",
    U"Jul",   U"Jun",  U"K",    U"L",    U"Lt",     U"M",    U"MM",   U"MR",
    U"MRS",   U"MS",   U"Maj",  U"Mar",  U"Messrs", U"Mlle", U"Mme",  U"Mr",
    U"Mrs",   U"Ms",   U"Msgr", U"N",    U"Nos",    U"Nov",  U"Nr",   U"O",
    U"Oct",   U"Op",   U"Ord",  U"P",    U"Pfc",    U"Ph",   U"Prof", U"Pvt",
    U"Q",     U"R",    U"Rep",  U"Reps", U"Res",    U"Rev",  U"Rs",   U"Rt",
    U"S",     U"Sen",  U"Sens", U"Sep",  U"Sfc",    U"Sgt",  U"Sr",   U"St",
    U"Supt",  U"Surg", U"T",    U"U",    U"V",      U"W",    U"X",    U"Y",
    U"Z",     U"e.g",  U"i.e",  U"rev",  U"v",      U"vs",
};
// A new prefix needs this count raised and its place in the order kept. The lookup is a binary
// search, which could miss entries in an unsorted table, so a misplaced one stops the build.
static_assert(std::size(kNonBreakingPrefixes) == 102);
static_assert(std::ranges::is_sorted(kNonBreakingPrefixes));

// Keep their final "." only before a number.
constexpr CodePointsView kNumericOnlyPrefixes[] = {U"Art", U"No", U"pp"};

// Expects the word without its final period and compares case: "Dr" and "DR" are listed, "dr" is
// not.
bool IsNonBreakingPrefix(CodePointsView prefix) {
  return std::ranges::binary_search(kNonBreakingPrefixes, prefix);
}

bool IsNumericOnlyPrefix(CodePointsView prefix) {
  return std::ranges::find(kNumericOnlyPrefixes, prefix) !=
         std::end(kNumericOnlyPrefixes);
}

// Splits the final "." off every token that does not end an abbreviation.
CodePoints SplitFinalPeriods(const CodePoints& text) {
  // The tokens are views into `text`, which stays unchanged while `out` is built.
  std::vector<CodePointsView> tokens;
  const CodePointsView view(text);
  size_t start = 0;
  for (size_t i = 0; i <= view.size(); ++i) {
    if (i == view.size() || IsW(view[i])) {
      if (i > start) {
        tokens.push_back(view.substr(start, i - start));
      }
      start = i + 1;
    }
  }

  CodePoints out;
  out.reserve(text.size() + tokens.size());
  for (size_t t = 0; t < tokens.size(); ++t) {
    const CodePointsView token = tokens[t];
    if (t > 0) {
      out.push_back(U' ');
    }
    out.append(token);
    // A lone "." is already a token of its own.
    if (token.size() < 2 || token.back() != U'.') {
      continue;
    }
    const CodePointsView prefix = token.substr(0, token.size() - 1);
    const CodePointsView next =
        t + 1 < tokens.size() ? tokens[t + 1] : CodePointsView();
    // Four cases keep the period: inner periods with a letter ("U.S."), a listed word ("Mr."), a
    // next token in lower case ("etc. and"), and a numeric prefix before an ASCII digit ("No. 5").
    // "No. Five" is split, and so is "3.5." at the end, which has no letter.
    const bool keep = (prefix.find(U'.') != prefix.npos &&
                       std::ranges::any_of(prefix, IsAlpha)) ||
                      IsNonBreakingPrefix(prefix) ||
                      (!next.empty() && IsLower(next[0])) ||
                      (IsNumericOnlyPrefix(prefix) && !next.empty() &&
                       next[0] >= U'0' && next[0] <= U'9');
    if (!keep) {
      // The period just written is overwritten by a space and added again: "end." becomes "end .".
      out.back() = U' ';
      out.push_back(U'.');
    }
  }
  return out;
}

// Every run of two or more "." is hidden as "DOT" times its length and "MULTI",
// so that no rule below splits it.
CodePoints HideMultiDots(const CodePoints& text) {
  CodePoints out;
  out.reserve(text.size() * 2);
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] == U'.') {
      ++end;
    }
    // "a...b" becomes "a DOTDOTDOTMULTI b". A single period is copied and left to
    // SplitFinalPeriods.
    if (end - i >= 2) {
      out.push_back(U' ');
      for (size_t n = i; n < end; ++n) {
        out.append(U"DOT");
      }
      out.append(U"MULTI");
      if (end < text.size()) {
        out.push_back(U' ');
      }
      i = end;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

CodePoints RestoreMultiDots(const CodePoints& text) {
  constexpr CodePointsView kDot = U"DOT";
  constexpr CodePointsView kMulti = U"MULTI";
  const CodePointsView view(text);
  CodePoints out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < view.size()) {
    size_t end = i;
    // `end` advances only past text that matched, so it never exceeds the size and substr stays
    // within its range.
    while (view.substr(end, kDot.size()) == kDot) {
      end += kDot.size();
    }
    // "DOTDOTDOTMULTI" yields three periods. Without the closing "MULTI" the letters are ordinary
    // text and are copied one by one.
    if (end > i && view.substr(end, kMulti.size()) == kMulti) {
      out.append((end - i) / kDot.size(), U'.');
      i = end + kMulti.size();
    } else {
      out.push_back(view[i++]);
    }
  }
  return out;
}

// Runs five rules in turn, chosen by what stands on either side of the apostrophe. `apart` makes
// it a token of its own, `before` leaves it on what follows: "don't" becomes "don 't" and "5'6"
// becomes "5 ' 6". Both neighbours must exist, so an apostrophe that begins or ends the text is
// not touched here. Doubled spaces are left for the caller to collapse.
CodePoints SplitApostrophes(CodePoints text) {
  const auto is_apostrophe_between = [](auto first, auto last) {
    return [first, last](const char32_t* p) {
      return first(p[0]) && p[1] == U'\'' && last(p[2]);
    };
  };
  const auto not_alpha = [](char32_t c) { return !IsAlpha(c); };
  // Numbers are excluded here so that "1990's" reaches the last rule and becomes "1990 's" and not
  // "1990 ' s".
  const auto neither_alpha_nor_n = [](char32_t c) {
    return !IsAlpha(c) && !IsN(c);
  };
  const auto apart = [](const char32_t* p, CodePoints& out) {
    out.push_back(p[0]);
    out.append(U" ' ");
    out.push_back(p[2]);
  };
  const auto before = [](const char32_t* p, CodePoints& out) {
    out.push_back(p[0]);
    out.append(U" '");
    out.push_back(p[2]);
  };
  text = Pattern<3>(text, is_apostrophe_between(not_alpha, not_alpha), apart);
  text = Pattern<3>(text, is_apostrophe_between(neither_alpha_nor_n, IsAlpha),
                    apart);
  text = Pattern<3>(text, is_apostrophe_between(IsAlpha, not_alpha), apart);
  text = Pattern<3>(text, is_apostrophe_between(IsAlpha, IsAlpha), before);
  return Pattern<3>(
      text, is_apostrophe_between(IsN, [](char32_t c) { return c == U's'; }),
      before);
}

// The English word tokeniser.
CodePoints Tokenize(CodePoints text) {
  // White space is collapsed before control characters are erased; the other way round, a tab
  // between two words would vanish and join them.
  text = CollapseWhiteSpace(text);
  std::erase_if(text, [](char32_t c) { return c < 0x20; });
  text = Strip(text);

  CodePoints padded;
  padded.reserve(text.size() * 2);
  for (char32_t c : text) {
    // The five signs listed are not padded: the hyphen stays inside its word, and the comma,
    // period and apostrophe have rules of their own that look at their neighbours.
    if (IsAlpha(c) || IsNd(c) || IsW(c) || IsOneOf(c, U".'`,-")) {
      padded.push_back(c);
    } else {
      padded.push_back(U' ');
      padded.push_back(c);
      padded.push_back(U' ');
    }
  }
  // Has to come before the period rule, which would otherwise take the last period off "..." and
  // leave ".. .".
  text = HideMultiDots(padded);

  // Together with the next rule this splits off a comma unless numbers stand on both sides: "a,b"
  // becomes "a , b", while "5,300" stays whole.
  text = Pattern<2>(
      text, [](const char32_t* p) { return !IsN(p[0]) && p[1] == U','; },
      [](const char32_t* p, CodePoints& out) {
        out.push_back(p[0]);
        out.append(U" , ");
      });
  text = Pattern<2>(
      text, [](const char32_t* p) { return p[0] == U',' && !IsN(p[1]); },
      [](const char32_t* p, CodePoints& out) {
        out.append(U" , ");
        out.push_back(p[1]);
      });
  // A comma that ends the text after a number is split off too.
  if (text.size() >= 2 && text.back() == U',' && IsN(text[text.size() - 2])) {
    text.insert(text.size() - 1, 1, U' ');
    text.push_back(U' ');
  }

  text = SplitApostrophes(std::move(text));
  text = SplitFinalPeriods(text);
  // The rules above leave doubled and trailing spaces, and the test below needs the true last
  // characters.
  text = Strip(CollapseWhiteSpace(text));
  // A final apostrophe has no right neighbour for SplitApostrophes, and it hides the period from
  // SplitFinalPeriods, so "end.'" is split here into "end . '".
  if (text.ends_with(U".'")) {
    text.replace(text.size() - 2, 2, U" . ' ");
  }
  // Comes after the last rule that splits periods, so the restored runs stay whole.
  text = RestoreMultiDots(text);
  return Strip(CollapseWhiteSpace(text));
}

}  // namespace

// For example, "Mr. Smith's car costs $5,300." comes out as "Mr. Smith 's car costs $ 5,300 .".
std::string PunctuationNormalizer(std::string_view text) {
  CodePoints code_points = internal::Utf8ToCodePoints(text);
  code_points = CleanUpPunctuation(std::move(code_points));
  code_points = NormalizeEnglishPunctuation(std::move(code_points));
  return internal::CodePointsToUtf8(Tokenize(std::move(code_points)));
}

}  // namespace welm_captions
