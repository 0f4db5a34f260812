// Stand-in for the platform's translate::TranslateManager: the per-tab
// decision about a page's translation once its language is known (offer,
// translate at once, or neither), whether the menu may translate it, the
// translate-page request and the revert, with Welm's hooks into the
// page-translation service. UI thread.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_

#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"

#include "components/translate/core/browser/translate_step.h"

namespace translate {

class TranslateClient;

// Welm: whether the pair is one that the device may translate; a coarse test
// that only picks the target language.
bool IsOnDeviceTranslationPair(std::string_view source,
                               std::string_view target);

class TranslateManager {
 public:
  explicit TranslateManager(TranslateClient* translate_client);
  TranslateManager(const TranslateManager&) = delete;
  TranslateManager& operator=(const TranslateManager&) = delete;
  ~TranslateManager();

  // The target the manager uses for `source` given the user's `target`.
  static std::string AdjustTargetLanguage(const std::string& source,
                                          const std::string& target);

  // The decision once the page's language is known: `page_lang` is the
  // language detected in the page.
  void InitiateTranslation(const std::string& page_lang);
  // Whether the page can be translated from the menu; `menu_logging` records
  // the answer.
  bool CanManuallyTranslate(bool menu_logging = false);
  // The translate UI as the menu's command opens it: after translation its
  // after-translate step, else the offer.
  void ShowTranslateUI(bool triggered_from_menu);
  // The target the menu would translate the current page into: the user's,
  // adjusted, or another one when the page is already in it.
  std::string GetTargetLanguage();

  void TranslatePage(
      const std::string& source_lang,
      const std::string& target_lang,
      bool triggered_from_menu,
      TranslationType translation_type = kTranslationTypeUnknown);
  void RevertTranslation();

  // The page's own language, and its current one (the target once
  // translated).
  const std::string& source_language() const { return source_language_; }
  const std::string& current_language() const { return current_language_; }
  void set_source_language(const std::string& language) {
    source_language_ = current_language_ = language;
  }
  bool is_translated() const { return translated_; }

  // The languages and translation of the page shown, kept with a page that
  // waits in the back-forward cache and given back when it returns.
  struct PageState {
    std::string source_language;
    std::string current_language;
    bool translated = false;
  };
  PageState GetPageState() const {
    return {source_language_, current_language_, translated_};
  }
  // A new page is `state`: empty for a page not seen before.
  void SetPageState(const PageState& state) {
    source_language_ = state.source_language;
    current_language_ = state.current_language;
    translated_ = state.translated;
  }
  int page_seq_no() const { return page_seq_no_; }

 private:
  void OnTranslateScriptFetchComplete(const std::string& source,
                                      const std::string& target,
                                      bool success);
  void DoTranslatePage(const std::string& script,
                       const std::string& source,
                       const std::string& target);

  TranslateClient* const translate_client_;
  std::string source_language_;
  std::string current_language_;
  bool translated_ = false;
  int page_seq_no_ = 0;

  base::WeakPtrFactory<TranslateManager> weak_factory_{this};
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_MANAGER_H_
