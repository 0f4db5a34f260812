/*
 * Converts text between Devanagari, Tamil and Bengali by relying on the parallel layout of their
 * Unicode blocks: a letter keeps its offset and changes its block. Tamil has fewer consonants, so
 * offsets are folded first when it is the target. ScriptConverter applies just this mapping, while
 * ConvertCaptionScript first splits some nukta letters, then consults an exception table and falls
 * back to the source character where the mapped position is unassigned. Both copy the text when
 * there is nothing to convert.
 */
#include "components/welm_captions/script_converter.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

#include "base/check.h"

namespace welm_captions {

namespace {

// Indexed by script number, so the order must match the kScript constants.
constexpr std::array<char16_t, 3> kBlockStart = {0x0900, 0x0B80, 0x0980};
// The layouts run parallel up to the digit nine at this offset; the characters after it differ
// from block to block.
constexpr uint32_t kLastSharedOffset = 0x6F;
// The dandas sit in the Devanagari block but serve the other scripts too, so ConvertUnit leaves
// them as they are.
constexpr char16_t kDanda = 0x0964;
constexpr char16_t kDoubleDanda = 0x0965;
constexpr char16_t kNukta = 0x093C;

// The checks stop a bad script number before it can index kBlockStart. kScriptNone passes them and
// means a plain copy.
bool IsCopyOnly(int from, int to) {
  CHECK(from >= 0 && from <= kScriptNone);
  CHECK(to >= 0 && to <= kScriptNone);
  return from == kScriptNone || to == kScriptNone || from == to;
}

uint32_t TamilOffset(uint32_t offset) {
  // Consonants from 0x15 to 0x28 stand in rows of five, and Tamil writes the first four of a row
  // with one letter. U+0917 has offset 0x17, place 2 in its row, and folds to 0x15, giving U+0B95.
  // Offset 0x1C is left out because Tamil has its own letter there.
  if (offset >= 0x15 && offset <= 0x28 && offset != 0x1C) {
    const uint32_t in_row = (offset - 0x15) % 5;
    if (in_row >= 1 && in_row <= 3) {
      offset = 0x15 + 5 * ((offset - 0x15) / 5);
    }
  }
  // The labial row starts at 0x2A, after an extra letter at 0x29, so the row arithmetic above does
  // not fit it.
  if (offset >= 0x2B && offset <= 0x2D) {
    offset = 0x2A;
  }
  if (offset == 0x36) {
    offset = 0x37;
  }
  return offset;
}

// Both scripts are real scripts (0 to 2).
char16_t ConvertUnit(char16_t unit, int from, int to) {
  // Unsigned subtraction wraps for units below the block, so the single comparison with
  // kLastSharedOffset rejects both sides. Latin letters, spaces and surrogates pass through
  // unchanged.
  const uint32_t offset =
      static_cast<uint32_t>(unit) - static_cast<uint32_t>(kBlockStart[from]);
  if (offset > kLastSharedOffset || unit == kDanda || unit == kDoubleDanda) {
    return unit;
  }
  return static_cast<char16_t>(
      kBlockStart[to] + (to == kScriptTamil ? TamilOffset(offset) : offset));
}

// `written` replaces the unit completely and may hold several characters; when empty, the unit is
// dropped.
struct CaptionException {
  char16_t unit;
  int to;
  std::u16string_view written;
};

// Letters the target script writes differently from what the block position
// gives; searched front to back, whatever the source script.
constexpr CaptionException kCaptionExceptions[] = {
    {0x0BA9, kScriptBengali, u"\u09A8"},
    {0x0BB1, kScriptBengali, u"\u09B0"},
    {0x0BB3, kScriptBengali, u"\u09B2"},
    {0x0BB4, kScriptBengali, u"\u09B2"},
    {0x0BB5, kScriptBengali, u"\u09AC"},
    {0x0B8E, kScriptBengali, u"\u098F"},
    {0x0B92, kScriptBengali, u"\u0993"},
    {0x0BC6, kScriptBengali, u"\u09C7"},
    {0x0BCA, kScriptBengali, u"\u09CB"},
    {0x0935, kScriptBengali, u"\u09AC"},
    {0x0933, kScriptBengali, u"\u09B2"},
    {0x0911, kScriptBengali, u"\u0993"},
    {0x0949, kScriptBengali, u"\u09CB"},
    {0x0945, kScriptBengali, u"\u09C7"},
    {0x090E, kScriptBengali, u"\u098F"},
    {0x0946, kScriptBengali, u"\u09C7"},
    {0x0929, kScriptBengali, u"\u09A8"},
    {0x0931, kScriptBengali, u"\u09B0"},
    {0x0934, kScriptBengali, u"\u09B2"},
    {0x0901, kScriptTamil, u"\u0BAE\u0BCD"},
    {0x0943, kScriptTamil, u"\u0BC1"},
    {0x090B, kScriptTamil, u"\u0BB0\u0BC1"},
    {0x093C, kScriptTamil, u""},
    {0x0949, kScriptTamil, u"\u0BCA"},
    {0x0945, kScriptTamil, u"\u0BC6"},
    {0x0911, kScriptTamil, u"\u0B92"},
    {0x0981, kScriptTamil, u"\u0BAE\u0BCD"},
    {0x09BC, kScriptTamil, u""},
    {0x09C3, kScriptTamil, u"\u0BC1"},
    {0x098B, kScriptTamil, u"\u0BB0\u0BC1"},
    {0x09CE, kScriptTamil, u"\u0BA4\u0BCD"},
    {0x09DC, kScriptTamil, u"\u0B9F"},
    {0x09DD, kScriptTamil, u"\u0B9F"},
    {0x09DF, kScriptTamil, u"\u0BAF"},
    {0x095C, kScriptTamil, u"\u0B9F"},
    {0x095D, kScriptTamil, u"\u0B9F"},
    {0x09CE, kScriptDevanagari, u"\u0924\u094D"},
};

// Returns null only when no entry matches. An entry with empty text still counts as found, so
// callers must test the pointer, not the text.
const CaptionException* FindCaptionException(char16_t unit, int to) {
  for (const CaptionException& exception : kCaptionExceptions) {
    if (exception.unit == unit && exception.to == to) {
      return &exception;
    }
  }
  return nullptr;
}

// The precomposed nukta letters that captions show decomposed; U+095C and
// U+095D keep their own letters in the targets.
char16_t CaptionNuktaBase(char16_t unit) {
  // U+0958 gives U+0915, and the caller adds the nukta itself. Zero means the unit is not to be
  // split.
  switch (unit) {
    case 0x0958:
      return 0x0915;
    case 0x0959:
      return 0x0916;
    case 0x095A:
      return 0x0917;
    case 0x095B:
      return 0x091C;
    case 0x095E:
      return 0x092B;
    case 0x095F:
      return 0x092F;
    default:
      return 0;
  }
}

void AppendCaptionUnit(char16_t unit, int from, int to, std::u16string& out) {
  // The table comes first because its entries override letters that the block position would also
  // map.
  if (const CaptionException* exception = FindCaptionException(unit, to)) {
    out.append(exception->written);
    return;
  }
  const char16_t converted = ConvertUnit(unit, from, to);
  // Some positions have no character in the target block: U+0950 would become the unassigned
  // U+09D0 in Bengali, so the source character is kept.
  out.push_back(u_charType(converted) == U_UNASSIGNED ? unit : converted);
}

}  // namespace

std::u16string ScriptConverter(std::u16string_view text, int from, int to) {
  if (IsCopyOnly(from, to)) {
    return std::u16string(text);
  }
  std::u16string out;
  out.reserve(text.size());
  // One unit goes out for each unit in, so the length and all indices into the text stay the same.
  for (char16_t unit : text) {
    out.push_back(ConvertUnit(unit, from, to));
  }
  return out;
}

std::u16string ConvertCaptionScript(std::u16string_view text,
                                    int from,
                                    int to) {
  if (IsCopyOnly(from, to)) {
    return std::u16string(text);
  }
  std::u16string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    // The length can change here. U+0958 becomes U+0995 U+09BC in Bengali, but only U+0B95 in
    // Tamil, where the exception table drops the nukta.
    if (const char16_t base = CaptionNuktaBase(unit)) {
      AppendCaptionUnit(base, from, to, out);
      AppendCaptionUnit(kNukta, from, to, out);
    } else {
      AppendCaptionUnit(unit, from, to, out);
    }
  }
  return out;
}

}  // namespace welm_captions
