// The additions' part of the omnibox controller and of the popup's match
// records: the transliteration provider in every controller whose provider
// set asks for it, its language name kept as the match's description, and the
// popup's transliteration mark.

#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/searchbox.h"
#include "components/omnibox/browser/welm_transliteration_provider.h"

void AutocompleteController::InitializeWelmProviders(int provider_types) {
  if (provider_types & AutocompleteProvider::TYPE_TRANSLITERATION) {
    providers_.push_back(base::MakeRefCounted<TransliterationProvider>(
        provider_client_.get(), this));
  }
}

bool KeepsSearchMatchDescription(const AutocompleteMatch& match) {
  return match.additional_info.contains(kTransliterationLanguageInfoKey);
}

bool IsTransliterationMatch(const AutocompleteMatch& match) {
  return !match.description.empty() &&
         match.additional_info.contains(kTransliterationLanguageInfoKey);
}
