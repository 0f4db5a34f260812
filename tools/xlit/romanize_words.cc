// Reads "language<TAB>word" lines and writes "language<TAB>word<TAB>latin" for
// every word that spells out in lower-case Latin letters; the training pairs of
// the transliteration model start from these spellings. Scripts without a
// Latin writer of their own go through ICU's transform to Devanagari first.

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "components/welm_captions/latin_transliterator.h"

namespace {

struct Route {
  const char* icu_transform;  // To Devanagari, or null when native.
  int latin_language;         // 0 Devanagari, 1 Tamil, 2 Bengali.
  bool final_vowel_spoken;    // The script's languages keep a final "a".
};

const std::map<std::string, Route>& Routes() {
  static const auto* routes = new std::map<std::string, Route>{
      {"hi", {nullptr, 0, false}},
      {"mr", {nullptr, 0, false}},
      {"bn", {nullptr, 2, false}},
      {"ta", {nullptr, 1, false}},
      {"gu", {"Gujarati-Devanagari", 0, false}},
      {"pa", {"Gurmukhi-Devanagari", 0, false}},
      {"te", {"Telugu-Devanagari", 0, true}},
      {"kn", {"Kannada-Devanagari", 0, true}},
      {"ml", {"Malayalam-Devanagari", 0, true}},
      {"or", {"Oriya-Devanagari", 0, true}},
  };
  return *routes;
}

bool IsDevanagariConsonant(char16_t c) {
  return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F) ||
         c == 0x093C;
}

}  // namespace

int main() {
  std::map<std::string, std::unique_ptr<icu::Transliterator>> transforms;
  std::string line;
  while (std::getline(std::cin, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      continue;
    }
    const std::string language = line.substr(0, tab);
    const std::string word = line.substr(tab + 1);
    auto route = Routes().find(language);
    if (route == Routes().end()) {
      std::cerr << "romanize_words: unknown language " << language << "\n";
      return 1;
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    if (route->second.icu_transform) {
      auto& transform = transforms[language];
      if (!transform) {
        UErrorCode status = U_ZERO_ERROR;
        transform.reset(icu::Transliterator::createInstance(
            route->second.icu_transform, UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !transform) {
          std::cerr << "romanize_words: no ICU transform "
                    << route->second.icu_transform << "\n";
          return 1;
        }
      }
      transform->transliterate(text);
    }
    std::u16string source(reinterpret_cast<const char16_t*>(text.getBuffer()),
                          text.length());
    std::u16string latin = welm_captions::LatinTransliterator(
        source, route->second.latin_language);
    if (route->second.final_vowel_spoken && !source.empty() &&
        IsDevanagariConsonant(source.back()) && !latin.empty() &&
        latin.back() != u'a') {
      latin.push_back(u'a');
    }
    std::string out;
    bool ok = !latin.empty();
    for (char16_t c : latin) {
      if (c < u'a' || c > u'z') {
        ok = false;
        break;
      }
      out.push_back(static_cast<char>(c));
    }
    if (ok) {
      std::cout << language << '\t' << word << '\t' << out << '\n';
    }
  }
  return 0;
}
