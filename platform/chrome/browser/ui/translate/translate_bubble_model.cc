/*
 * Holds the state behind a tab's translate bubble and turns its button actions into calls on the
 * translate manager. Update stores the step, languages and error together, and the actions later
 * use those stored languages. Reverting and the status message go through Welm's own methods
 * first.
 */
#include "chrome/browser/ui/translate/translate_bubble_model.h"

#include "components/translate/core/browser/translate_manager.h"

// static
TranslateBubbleModel::ViewState TranslateBubbleModel::TranslateStepToViewState(
    translate::TranslateStep step) {
  switch (step) {
    case translate::TRANSLATE_STEP_BEFORE_TRANSLATE:
      return VIEW_STATE_BEFORE_TRANSLATE;
    case translate::TRANSLATE_STEP_TRANSLATING:
      return VIEW_STATE_TRANSLATING;
    case translate::TRANSLATE_STEP_AFTER_TRANSLATE:
      return VIEW_STATE_AFTER_TRANSLATE;
    case translate::TRANSLATE_STEP_TRANSLATE_ERROR:
      return VIEW_STATE_ERROR;
  }
  // Reached only by a value outside the listed steps, which is shown as an error.
  return VIEW_STATE_ERROR;
}

TranslateBubbleModel::TranslateBubbleModel(content::WebContents* web_contents,
                                           translate::TranslateManager* manager)
    : web_contents_(web_contents), manager_(manager) {}

TranslateBubbleModel::~TranslateBubbleModel() = default;

void TranslateBubbleModel::Update(translate::TranslateStep step,
                                  const std::string& source_language,
                                  const std::string& target_language,
                                  translate::TranslateErrors error_type) {
  view_state_ = TranslateStepToViewState(step);
  source_language_ = source_language;
  target_language_ = target_language;
  error_type_ = error_type;
}

std::optional<std::u16string> TranslateBubbleModel::GetStatusMessage() const {
  return GetWelmDownloadMessage();
}

void TranslateBubbleModel::Translate() {
  // Uses the target as last stored: after Update with "hi" and "en", then
  // UpdateTargetLanguage("fr"), this asks for "hi" to "fr".
  manager_->TranslatePage(source_language_, target_language_,
                          /*triggered_from_menu=*/false,
                          translate::kManualReTranslation);
}

void TranslateBubbleModel::RevertTranslation() {
  // A true result means Welm's revert dealt with the page, so the manager is asked only when it
  // returns false.
  if (!WelmRevertPageTranslation()) {
    manager_->RevertTranslation();
  }
}
