/*
 * Turns raw Hindi, Tamil or Bengali text into spaced Devanagari tokens. The text is held as UTF-16
 * while it passes through digit folding, three replacement tables, the tokenizer and the script
 * converter, and goes back to UTF-8 at the end. The order matters, because later steps rely on the
 * forms that earlier ones leave behind. The only data shared between calls is the constant tables.
 */
#include "components/welm_captions/indic_text_normalizer.h"

#include <span>
#include <utility>

#include "base/check.h"
#include "components/welm_captions/indic_tokenizer.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/text_preparation_util.h"

namespace welm_captions {

namespace {

struct Replacement {
  std::u16string_view find;
  std::u16string_view replacement;
};

// Invisible and space-like units that the models never saw.
constexpr Replacement kCleanUp[] = {
    {u"\uFEFF", u""},  {u"\uFFFE", u""},  {u"\u2060", u""}, {u"\u00AD", u""},
    {u"\u200B", u" "}, {u"\u00A0", u" "}, {u"\u200C", u""}, {u"\u200D", u""},
};

// Order matters here: curly single quotes become "'" before the "''" entry runs, so two U+2018 in
// a row end up as one double quote. The ellipsis becomes three full stops, which the tokenizer
// later writes as ". . .".
constexpr Replacement kPunctuation[] = {
    {u"\uFEFF", u""},    {u"\u201E", u"\""}, {u"\u201C", u"\""},
    {u"\u201D", u"\""},  {u"\u2013", u"-"},  {u"\u2014", u" - "},
    {u"\u00B4", u"'"},   {u"\u2018", u"'"},  {u"\u201A", u"'"},
    {u"\u2019", u"'"},   {u"''", u"\""},     {u"\u00B4\u00B4", u"\""},
    {u"\u2026", u"..."},
};

// Letters with a built-in nukta are split into the base letter and U+093C, so both spellings of a
// letter reach the models as the same units.
constexpr Replacement kHindi[] = {
    {u"\u0972", u"\u090F"},
    {u"\u0929", u"\u0928\u093C"},
    {u"\u0931", u"\u0930\u093C"},
    {u"\u0934", u"\u0933\u093C"},
    {u"\u0958", u"\u0915\u093C"},
    {u"\u0959", u"\u0916\u093C"},
    {u"\u095A", u"\u0917\u093C"},
    {u"\u095B", u"\u091C\u093C"},
    {u"\u095C", u"\u0921\u093C"},
    {u"\u095D", u"\u0922\u093C"},
    {u"\u095E", u"\u092B\u093C"},
    {u"\u095F", u"\u092F\u093C"},
    {u"|", u"\u0964"},
};

// Vowels typed as two parts are merged into the single unit, for example U+0BC6 U+0BBE into
// U+0BCA. Unlike the other two tables, this one leaves "|" alone.
constexpr Replacement kTamil[] = {
    {u"\u0BE4", u"\u0964"},       {u"\u0BE5", u"\u0965"},
    {u"\u0B92\u0BD7", u"\u0B94"}, {u"\u0BC6\u0BBE", u"\u0BCA"},
    {u"\u0BC7\u0BBE", u"\u0BCB"}, {u"\u0BC6\u0BD7", u"\u0BCC"},
};

// Does both jobs: nukta letters are split, while two-part vowel signs are merged.
constexpr Replacement kBengali[] = {
    {u"\u09DC", u"\u09A1\u09BC"}, {u"\u09DD", u"\u09A2\u09BC"},
    {u"\u09DF", u"\u09AF\u09BC"}, {u"\u09E4", u"\u0964"},
    {u"\u09E5", u"\u0965"},       {u"|", u"\u0964"},
    {u"\u09F7", u"\u0964"},       {u"\u09C7\u09BE", u"\u09CB"},
    {u"\u09C7\u09D7", u"\u09CC"},
};

// Indexed by the language number, so the order has to stay Hindi, Tamil, Bengali.
constexpr std::span<const Replacement> kLanguageReplacements[] = {
    kHindi, kTamil, kBengali};

// Runs one full pass per entry, in table order, so an entry sees what the earlier ones wrote.
std::u16string ApplyAll(std::u16string text,
                        std::span<const Replacement> replacements) {
  for (const Replacement& r : replacements) {
    text =
        internal::ReplaceAll(std::u16string_view(text), r.find, r.replacement);
  }
  return text;
}

// Devanagari and Bengali digits become ASCII; Tamil digits stay.
void FoldDigits(std::u16string& text) {
  for (char16_t& unit : text) {
    if (unit >= 0x0966 && unit <= 0x096F) {
      unit = u'0' + (unit - 0x0966);
    } else if (unit >= 0x09E6 && unit <= 0x09EF) {
      unit = u'0' + (unit - 0x09E6);
    }
  }
}

}  // namespace

std::string IndicTextNormalizer(std::string_view text, int language) {
  CHECK(language >= 0 && language <= 2);
  std::u16string units = CollapseSpaces(internal::Utf8ToUtf16(text));
  // Must come before the tokenizer, which joins groups of ASCII digits only; otherwise "३,५००"
  // would stay split as "3 , 500".
  FoldDigits(units);
  units = std::u16string(internal::TrimPlatformWhitespace(units));
  units = ApplyAll(std::move(units), kCleanUp);
  units = ApplyAll(std::move(units), kPunctuation);
  units = ApplyAll(std::move(units), kLanguageReplacements[language]);
  units = IndicTokenizer(units);
  units = ScriptConverter(units, language, kScriptDevanagari);
  // A virama that stands as a token of its own is joined to both neighbours again, because it has
  // to sit directly between two consonants to link them.
  units = internal::ReplaceAll<char16_t>(units, u" \u094D ", u"\u094D");
  return internal::Utf16ToUtf8(internal::TrimPlatformWhitespace(units));
}

}  // namespace welm_captions
