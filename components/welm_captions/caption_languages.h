// The languages the captions' own recogniser speaks and the two indexes that
// name them: the Indic language index (0 "hi", 1 "ta", 2 "bn"), which is also
// the script index of caption script conversion, and the caption translation
// target index of "welm.captions.translate_to" (0 none, 1 "en", 2 "hi",
// 3 "ta", 4 "bn").
#ifndef COMPONENTS_WELM_CAPTIONS_CAPTION_LANGUAGES_H_
#define COMPONENTS_WELM_CAPTIONS_CAPTION_LANGUAGES_H_

#include <array>
#include <optional>
#include <string_view>

namespace welm_captions {

// By Indic language index.
inline constexpr std::array<std::string_view, 3> kIndicCaptionLanguages = {
    "hi", "ta", "bn"};

// The Indic language index of `code` (exact match), or none.
constexpr std::optional<int> IndicLanguageIndex(std::string_view code) {
  for (size_t i = 0; i < kIndicCaptionLanguages.size(); ++i) {
    if (code == kIndicCaptionLanguages[i]) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

constexpr bool IsIndicCaptionLanguage(std::string_view code) {
  return IndicLanguageIndex(code).has_value();
}

// The caption translation target index of `code` (the empty code is none), or
// none for a code that is not a target.
constexpr std::optional<int> CaptionTargetIndex(std::string_view code) {
  if (code.empty()) {
    return 0;
  }
  if (code == "en") {
    return 1;
  }
  if (std::optional<int> index = IndicLanguageIndex(code)) {
    return *index + 2;
  }
  return std::nullopt;
}

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_CAPTION_LANGUAGES_H_
