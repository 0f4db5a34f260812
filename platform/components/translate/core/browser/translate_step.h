// Stand-in for the platform's translate::TranslateStep and
// translate::TranslateErrors: the steps of the translate bubble and the
// errors a translation ends with.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_

namespace translate {

enum TranslateStep {
  TRANSLATE_STEP_BEFORE_TRANSLATE,
  TRANSLATE_STEP_TRANSLATING,
  TRANSLATE_STEP_AFTER_TRANSLATE,
  TRANSLATE_STEP_TRANSLATE_ERROR,
};

enum class TranslateErrors {
  NONE = 0,
  NETWORK = 1,
  INITIALIZATION_ERROR = 2,
  UNKNOWN_LANGUAGE = 3,
  UNSUPPORTED_LANGUAGE = 4,
  IDENTICAL_LANGUAGES = 5,
  TRANSLATION_ERROR = 6,
  TRANSLATION_TIMEOUT = 7,
  UNEXPECTED_SCRIPT_ERROR = 8,
  BAD_ORIGIN = 9,
  SCRIPT_LOAD_ERROR = 10,
};

// The platform's TranslationType; only the values the callers tell apart.
enum TranslationType {
  kTranslationTypeUnknown = 0,
  kManualReTranslation = 1,
  kAutomaticTranslationByPref = 3,
  kAutomaticTranslationByLink = 4,
  kAutomaticTranslationToPredefinedTarget = 9,
  kAutomaticTranslationByHref = 10,
  kAutomaticTranslationOnNewPage = 11,
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_STEP_H_
