// The Indic languages of omnibox transliteration: the constant language table,
// the reading of the accept-languages preference and the test for a short
// Latin-letter query. Pure functions without state; any thread.

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_LANGUAGES_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_LANGUAGES_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

enum class IndicScript : uint8_t {
  kLatin = 0,
  kDevanagari = 1,
  kBengali = 2,
  kGurmukhi = 3,
  kGujarati = 4,
  kOriya = 5,
  kTamil = 6,
  kTelugu = 7,
  kKannada = 8,
  kMalayalam = 9,
  kArabic = 10,
  kMeeteiMayek = 11,
  kNone = 12,
};

// One row of the language table; rows have static storage and are compared by
// address.
struct XlitLanguage {
  std::string_view accept_code;
  std::string_view engine_key;
  IndicScript script;
  std::u16string_view native_name;
};

// Ordered rows without duplicates.
using XlitLanguageList = std::vector<const XlitLanguage*>;

// The 20 rows, in lookup order.
std::span<const XlitLanguage> XlitLanguageTable();

// The table rows named by an accept-languages value such as
// "en-IN,hi;q=0.9,ta", in order.
XlitLanguageList ParseAcceptLanguagesToSupported(
    std::string_view accept_languages);

// One to three rows to transliterate into, from the value of
// "intl.accept_languages"; Hindi when none is named.
XlitLanguageList TransliterationLanguagesFromPrefs(
    std::string_view accept_languages);

// True for a text of Latin letters, digits and punctuation with at least two
// letters and at most twelve words.
bool IsShortLatinQuery(std::u16string_view text);

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_LANGUAGES_H_
