#include "chrome/browser/translate/chrome_translate_client.h"

ChromeTranslateClient::ChromeTranslateClient(content::WebContents* web_contents)
    : content::WebContentsUserData<ChromeTranslateClient>(*web_contents) {}

ChromeTranslateClient::~ChromeTranslateClient() = default;

bool ChromeTranslateClient::ShowTranslateUI(
    translate::TranslateStep step,
    const std::string& source_language,
    const std::string& target_language,
    translate::TranslateErrors error_type,
    bool triggered_from_menu) {
  bubble_ = BubbleState{step, source_language, target_language, error_type,
                        triggered_from_menu};
  return true;
}

bool ChromeTranslateClient::IsTranslatableURL(const GURL& url) {
  return url.SchemeIsHTTPOrHTTPS();
}
