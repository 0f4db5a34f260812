// Stand-in for the platform's TranslateBubbleModel: what a tab's translate
// bubble shows (its step, the languages, the error) and what its buttons do:
// Translate, and going back to the page's own language. Welm adds the
// download message shown while the pair's model packs download. Owned by the
// tab's translate client; UI thread.
#ifndef CHROME_BROWSER_UI_TRANSLATE_TRANSLATE_BUBBLE_MODEL_H_
#define CHROME_BROWSER_UI_TRANSLATE_TRANSLATE_BUBBLE_MODEL_H_

#include <optional>
#include <string>

#include "components/translate/core/browser/translate_step.h"

namespace content {
class WebContents;
}

namespace translate {
class TranslateManager;
}

// The download message, its one placeholder the megabytes still to come.
inline constexpr int IDS_WELM_PAGE_TRANSLATION_DOWNLOADING = 2400;

class TranslateBubbleModel {
 public:
  enum ViewState {
    VIEW_STATE_BEFORE_TRANSLATE,
    VIEW_STATE_TRANSLATING,
    VIEW_STATE_AFTER_TRANSLATE,
    VIEW_STATE_ERROR,
  };

  static ViewState TranslateStepToViewState(translate::TranslateStep step);

  // `web_contents` and `manager` must outlive the model.
  TranslateBubbleModel(content::WebContents* web_contents,
                       translate::TranslateManager* manager);
  TranslateBubbleModel(const TranslateBubbleModel&) = delete;
  TranslateBubbleModel& operator=(const TranslateBubbleModel&) = delete;
  ~TranslateBubbleModel();

  void Update(translate::TranslateStep step,
              const std::string& source_language,
              const std::string& target_language,
              translate::TranslateErrors error_type);

  ViewState GetViewState() const { return view_state_; }
  const std::string& source_language() const { return source_language_; }
  const std::string& target_language() const { return target_language_; }
  translate::TranslateErrors error_type() const { return error_type_; }

  // The bubble's status content: Welm's download message while the tab's
  // pair downloads, else nothing beyond the step's own content.
  std::optional<std::u16string> GetStatusMessage() const;

  // The target-language menu's choice.
  void UpdateTargetLanguage(const std::string& target_language) {
    target_language_ = target_language;
  }
  // The Translate button.
  void Translate();
  // The source-language tab and the show-original action.
  void RevertTranslation();

 private:
  // Welm additions.
  std::optional<std::u16string> GetWelmDownloadMessage() const;
  bool WelmRevertPageTranslation();

  content::WebContents* const web_contents_;
  translate::TranslateManager* const manager_;
  ViewState view_state_ = VIEW_STATE_BEFORE_TRANSLATE;
  std::string source_language_;
  std::string target_language_;
  translate::TranslateErrors error_type_ = translate::TranslateErrors::NONE;
};

#endif  // CHROME_BROWSER_UI_TRANSLATE_TRANSLATE_BUBBLE_MODEL_H_
