/*
 * Removes the spaces that tokenisation put around punctuation. The text goes through a fixed chain
 * of passes, each building a new string from the last one's output: number groups, marks that
 * attach to both sides, to the left, to the right, and then each quote character. The three sets
 * of marks do not overlap and hold no quotes, so no mark is handled by two of these passes.
 */
#include "components/welm_captions/indic_detokenizer.h"

#include "components/welm_captions/indic_tokenizer.h"

namespace welm_captions {

namespace {

bool AttachesBothSides(char16_t unit) {
  return unit == u'-' || unit == u'/' || unit == u'\\';
}

bool AttachesLeft(char16_t unit) {
  switch (unit) {
    case u'!':
    case u'%':
    case u')':
    case u']':
    case u'}':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'>':
    case u'?':
    case 0x0964:  // Danda.
    case 0x0965:  // Double danda.
      return true;
    default:
      return false;
  }
}

bool AttachesRight(char16_t unit) {
  switch (unit) {
    case u'#':
    case u'$':
    case u'(':
    case u'[':
    case u'{':
    case u'<':
    case u'@':
      return true;
    default:
      return false;
  }
}

// Replaces the space already written with the mark and skips the one after it, so "1 / 2" becomes
// "1/2". In "a - - b" the first dash uses up the space between the two, so the second no longer
// has a space before it and the result is "a-- b".
std::u16string AttachBothSides(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (AttachesBothSides(unit) && !out.empty() && out.back() == u' ' &&
        i + 1 < text.size() && text[i + 1] == u' ') {
      out.back() = unit;
      ++i;
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

// Looks at the output rather than the input, so a row of marks closes up: "a . . ." becomes
// "a...". One mark removes at most one space.
std::u16string AttachLeft(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (AttachesLeft(unit) && !out.empty() && out.back() == u' ') {
      out.back() = unit;
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

std::u16string AttachRight(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (AttachesRight(text[i]) && i + 1 < text.size() && text[i + 1] == u' ') {
      ++i;
    }
  }
  return out;
}

// Counting from the start, odd occurrences of `quote` open (the space after
// them goes) and even ones close (the space before them goes). The pairing is
// done in place rather than through placeholder words, so that text which
// happens to contain such a word is left alone.
std::u16string PairQuotes(std::u16string_view text, char16_t quote) {
  std::u16string out;
  out.reserve(text.size());
  // Each occurrence flips this, even an apostrophe inside a word: in "it's ' a" the second quote
  // counts as closing and the result is "it's' a".
  bool opening = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit != quote) {
      out.push_back(unit);
      continue;
    }
    if (opening) {
      out.push_back(unit);
      if (i + 1 < text.size() && text[i + 1] == u' ') {
        ++i;
      }
    } else {
      if (!out.empty() && out.back() == u' ') {
        out.back() = unit;
      } else {
        out.push_back(unit);
      }
    }
    opening = !opening;
  }
  return out;
}

}  // namespace

std::u16string IndicDetokenizer(std::u16string_view text) {
  // Has to run first: a group is recognised by the spaces around its separator, and once
  // AttachLeft has made "12 , 500" into "12, 500" it would no longer match.
  std::u16string out =
      internal::JoinNumberGroups(text, /*keep_group_at_start=*/true);
  out = AttachBothSides(out);
  out = AttachLeft(out);
  out = AttachRight(out);
  // Each quote character is paired in its own pass, so nested quotes of different kinds do not
  // disturb each other's count.
  for (char16_t quote : {u'\'', u'"', u'`'}) {
    out = PairQuotes(out, quote);
  }
  return out;
}

}  // namespace welm_captions
