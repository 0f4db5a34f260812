/*
 * Turns an accept-languages string into pointers to rows of one constant table, and decides by a
 * single scan whether a text counts as a short Latin query. The parser splits at commas, reduces
 * each item to a lower-case primary subtag and looks that up; the preference reader builds on it,
 * adding the fallback and the cap. Results point into static storage, so they stay valid for the
 * life of the program. The query test does not use the table at all.
 */
#include "components/omnibox/browser/xlit_languages.h"

#include <algorithm>
#include <string>

namespace {

// Row order matters, since lookup takes the first match and the unit tests address rows by index.
// One row has two different codes, so both "kok" and "gom" lead to it.
constexpr XlitLanguage kTable[] = {
    {"as", "as", IndicScript::kBengali,
     u"\u0985\u09B8\u09AE\u09C0\u09AF\u09BC\u09BE"},
    {"bn", "bn", IndicScript::kBengali, u"\u09AC\u09BE\u0982\u09B2\u09BE"},
    {"brx", "brx", IndicScript::kDevanagari, u"\u092C\u0930\u2019"},
    {"kok", "gom", IndicScript::kDevanagari,
     u"\u0915\u094B\u0902\u0915\u0923\u0940"},
    {"gu", "gu", IndicScript::kGujarati,
     u"\u0A97\u0AC1\u0A9C\u0AB0\u0ABE\u0AA4\u0AC0"},
    {"hi", "hi", IndicScript::kDevanagari,
     u"\u0939\u093F\u0928\u094D\u0926\u0940"},
    {"kn", "kn", IndicScript::kKannada, u"\u0C95\u0CA8\u0CCD\u0CA8\u0CA1"},
    {"ks", "ks", IndicScript::kArabic, u"\u06A9\u0672\u0634\u064F\u0631"},
    {"mai", "mai", IndicScript::kDevanagari,
     u"\u092E\u0948\u0925\u093F\u0932\u0940"},
    {"ml", "ml", IndicScript::kMalayalam,
     u"\u0D2E\u0D32\u0D2F\u0D3E\u0D33\u0D02"},
    {"mni", "mni", IndicScript::kMeeteiMayek,
     u"\uABC3\uABE4\uABC7\uABE9\uABC2\uABE3\uABDF"},
    {"mr", "mr", IndicScript::kDevanagari, u"\u092E\u0930\u093E\u0920\u0940"},
    {"ne", "ne", IndicScript::kDevanagari,
     u"\u0928\u0947\u092A\u093E\u0932\u0940"},
    {"or", "or", IndicScript::kOriya, u"\u0B13\u0B21\u0B3C\u0B3F\u0B06"},
    {"pa", "pa", IndicScript::kGurmukhi,
     u"\u0A2A\u0A70\u0A1C\u0A3E\u0A2C\u0A40"},
    {"sa", "sa", IndicScript::kDevanagari,
     u"\u0938\u0902\u0938\u094D\u0915\u0943\u0924\u0020\u092D\u093E\u0937"
     u"\u093E"},
    {"sd", "sd", IndicScript::kArabic, u"\u0633\u0646\u068C\u064A"},
    {"ta", "ta", IndicScript::kTamil, u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD"},
    {"te", "te", IndicScript::kTelugu, u"\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41"},
    {"ur", "ur", IndicScript::kArabic, u"\u0627\u0631\u062F\u0648"},
};

constexpr size_t kMaxTransliterationLanguages = 3;

std::string_view TrimSpacesAndTabs(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The comparison is exact, so the caller must lower-case the subtag first. Null means that neither
// code of any row matches.
const XlitLanguage* FindRow(std::string_view subtag) {
  for (const XlitLanguage& row : kTable) {
    if (row.accept_code == subtag || row.engine_key == subtag) {
      return &row;
    }
  }
  return nullptr;
}

bool IsBlank(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// U+00AA, U+00B5 and U+00BA are letters amid punctuation, hence the exclusions. The gaps in the
// upper ranges hold blanks, which the caller tests first, and the controls U+202A to U+202E, which
// are refused.
bool IsAllowedAboveAscii(char16_t c) {
  return (c >= 0xA1 && c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) ||
         (c >= 0x200B && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

}  // namespace

std::span<const XlitLanguage> XlitLanguageTable() {
  return kTable;
}

XlitLanguageList ParseAcceptLanguagesToSupported(
    std::string_view accept_languages) {
  XlitLanguageList result;
  std::string_view remainder = accept_languages;
  while (true) {
    const size_t comma = remainder.find(',');
    std::string_view item = remainder.substr(0, comma);
    // Parameters go before the trimming, so "hi ;q=0.8" first becomes "hi " and then "hi". Weights
    // are ignored: position alone sets the order.
    item = item.substr(0, item.find(';'));
    item = TrimSpacesAndTabs(item);
    // An item that starts with a separator, such as "-hi", gives an empty subtag and is skipped
    // below.
    std::string subtag(item.substr(0, item.find_first_of("-_")));
    std::transform(subtag.begin(), subtag.end(), subtag.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (!subtag.empty()) {
      const XlitLanguage* row = FindRow(subtag);
      // Comparing addresses also catches two codes of the same row: "kok,gom" yields one entry, at
      // the place of the first.
      if (row && std::find(result.begin(), result.end(), row) == result.end()) {
        result.push_back(row);
      }
    }
    if (comma == std::string_view::npos) {
      return result;
    }
    remainder.remove_prefix(comma + 1);
  }
}

XlitLanguageList TransliterationLanguagesFromPrefs(
    std::string_view accept_languages) {
  XlitLanguageList result = ParseAcceptLanguagesToSupported(accept_languages);
  if (result.empty()) {
    // This lookup cannot give null as long as the table keeps its "hi" row.
    result.push_back(FindRow("hi"));
  }
  if (result.size() > kMaxTransliterationLanguages) {
    result.resize(kMaxTransliterationLanguages);
  }
  return result;
}

bool IsShortLatinQuery(std::u16string_view text) {
  if (text.empty()) {
    return false;
  }
  size_t letters = 0;
  size_t words = 0;
  bool in_word = false;
  for (char16_t c : text) {
    if (IsBlank(c)) {
      in_word = false;
      continue;
    }
    if (c <= 0x7F) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        ++letters;
      }
    } else if (!IsAllowedAboveAscii(c)) {
      return false;
    }
    // A word starts at the first non-blank after a blank or at the start of the text, so
    // punctuation standing alone counts too: "a - b" has three words.
    if (!in_word) {
      ++words;
      in_word = true;
    }
  }
  return letters >= 2 && words <= 12;
}
