/*
 * Serves one tab's translate manager: it supplies the translate preferences, decides which URLs
 * qualify, and records what the bubble shows. ShowTranslateUI keeps a snapshot of its arguments
 * and also feeds a bubble model that is made on the first showing.
 */
#include "chrome/browser/translate/chrome_translate_client.h"

#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_prefs.h"

// The driver receives the manager's address, so the manager stays declared before it in the class
// and is constructed first.
ChromeTranslateClient::ChromeTranslateClient(content::WebContents* web_contents)
    : content::WebContentsUserData<ChromeTranslateClient>(*web_contents),
      translate_driver_(web_contents, &translate_manager_) {}

std::unique_ptr<translate::TranslatePrefs>
ChromeTranslateClient::GetTranslatePrefs() {
  Profile* profile = web_contents()->GetBrowserContext();
  PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // Null is returned without a PrefService, or when the translate preferences were not registered
  // with it, so callers must check the result.
  if (!prefs || !prefs->FindPreference(translate::kOfferTranslateEnabled)) {
    return nullptr;
  }
  return std::make_unique<translate::TranslatePrefs>(prefs);
}

ChromeTranslateClient::~ChromeTranslateClient() = default;

bool ChromeTranslateClient::ShowTranslateUI(
    translate::TranslateStep step,
    const std::string& source_language,
    const std::string& target_language,
    translate::TranslateErrors error_type,
    bool triggered_from_menu) {
  bubble_ = BubbleState{step, source_language, target_language, error_type,
                        triggered_from_menu};
  // Later showings update the same model, so a pointer from translate_bubble_model() stays valid
  // between them.
  if (!bubble_model_) {
    bubble_model_ = std::make_unique<TranslateBubbleModel>(
        web_contents(), &translate_manager_);
  }
  bubble_model_->Update(step, source_language, target_language, error_type);
  return true;
}

bool ChromeTranslateClient::IsTranslatableURL(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS();
}
