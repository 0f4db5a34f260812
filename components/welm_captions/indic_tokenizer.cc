/*
 * Splits punctuation from words by first putting spaces around each mark and then repairing what
 * that broke. IndicTokenizer writes the spaced text, CollapseSpaces removes the surplus, and
 * JoinNumberGroups closes up numbers again, so "3,500" passes through "3 , 500". JoinNumberGroups
 * relies on exactly one space on each side of a separator, which is why collapsing comes before
 * it.
 */
#include "components/welm_captions/indic_tokenizer.h"

namespace welm_captions {

namespace {

// The four ranges cover ASCII punctuation by leaving out the digits and both letter ranges; the
// underscore counts as punctuation.
bool IsIndicPunctuation(char16_t unit) {
  if ((unit >= 0x21 && unit <= 0x2F) || (unit >= 0x3A && unit <= 0x40) ||
      (unit >= 0x5B && unit <= 0x60) || (unit >= 0x7B && unit <= 0x7E)) {
    return true;
  }
  switch (unit) {
    case 0x0964:  // Danda.
    case 0x0965:  // Double danda.
    case 0xAAF0:  // Meetei Mayek marks.
    case 0xAAF1:
    case 0xABEB:
    case 0xABEC:
    case 0xABED:
    case 0xABEE:
    case 0xABEF:
    case 0x1C7E:  // Ol Chiki marks.
    case 0x1C7F:
      return true;
    default:
      return false;
  }
}

bool IsAsciiDigit(char16_t unit) {
  return unit >= u'0' && unit <= u'9';
}

bool IsGroupSeparator(char16_t unit) {
  return unit == u',' || unit == u'.' || unit == u':' || unit == u'/';
}

size_t SkipDigits(std::u16string_view text, size_t i) {
  while (i < text.size() && IsAsciiDigit(text[i])) {
    ++i;
  }
  return i;
}

// Returns the end of the longest number group with at least one separator that
// starts at `start`, or `start` when there is none.
size_t NumberGroupEnd(std::u16string_view text, size_t start) {
  size_t end = SkipDigits(text, start);
  if (end == start) {
    return start;
  }
  // Stays at `start` until a separator with digits after it is found, so a plain number is not
  // reported as a group.
  size_t group_end = start;
  // Four more units are needed: space, separator, space, digit. For "12 , 500 x" the first run
  // ends at 2, the digit is found at 5 and the group ends at 8; the "x" then stops the loop.
  while (end + 3 < text.size() && text[end] == u' ' &&
         IsGroupSeparator(text[end + 1]) && text[end + 2] == u' ' &&
         IsAsciiDigit(text[end + 3])) {
    end = SkipDigits(text, end + 3);
    group_end = end;
  }
  return group_end;
}

}  // namespace

std::u16string CollapseSpaces(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    if (unit == u' ' && (out.empty() || out.back() == u' ')) {
      continue;
    }
    out.push_back(unit);
  }
  // Repeated spaces were never written, so at most one can be left at the end.
  if (!out.empty() && out.back() == u' ') {
    out.pop_back();
  }
  return out;
}

std::u16string IndicTokenizer(std::u16string_view text) {
  std::u16string spaced;
  spaced.reserve(text.size() * 2);
  for (char16_t unit : text) {
    if (unit == u'\t') {
      spaced.push_back(u' ');
    } else if (IsIndicPunctuation(unit)) {
      // Neighbouring marks leave two spaces between them here, which CollapseSpaces reduces to
      // one.
      spaced.push_back(u' ');
      spaced.push_back(unit);
      spaced.push_back(u' ');
    } else {
      spaced.push_back(unit);
    }
  }
  return internal::JoinNumberGroups(CollapseSpaces(spaced),
                                    /*keep_group_at_start=*/false);
}

namespace internal {

std::u16string JoinNumberGroups(std::u16string_view text,
                                bool keep_group_at_start) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // A unit after a digit cannot open a new digit run. Copying it directly also keeps a long run
    // from being scanned again from each of its digits.
    if (i > 0 && IsAsciiDigit(text[i - 1])) {
      out.push_back(text[i++]);
      continue;
    }
    const size_t end = NumberGroupEnd(text, i);
    if (end == i) {
      out.push_back(text[i++]);
      continue;
    }
    for (size_t j = i; j < end; ++j) {
      // Here `i` is still where the group began, so zero means that the group opens the text.
      if (text[j] != u' ' || (keep_group_at_start && i == 0)) {
        out.push_back(text[j]);
      }
    }
    i = end;
  }
  return out;
}

}  // namespace internal

}  // namespace welm_captions
