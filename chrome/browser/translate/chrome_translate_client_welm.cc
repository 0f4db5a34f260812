// Welm's page-translation operations of the browser's translate client: the
// translate manager asks the tab's PageTranslationService through them.
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/welm_captions/page_translation_service.h"

using welm_captions::PageTranslationService;

namespace {

// The creating call comes first so that callers may use the result without a null check.
PageTranslationService* GetOrCreateService(content::WebContents* contents) {
  PageTranslationService::CreateForWebContents(contents);
  return PageTranslationService::FromWebContents(contents);
}

}  // namespace

bool ChromeTranslateClient::IsPageTranslationPairSupported(
    const std::string& source,
    const std::string& target) {
  return GetOrCreateService(web_contents())->IsPairSupported(source, target);
}

// True only when the service has the pair ready, and then the service is told of the start before
// the return. A pending pair shows the translating step and still returns false, so false does not
// mean that the request was dropped.
bool ChromeTranslateClient::StartPageTranslation(const std::string& source,
                                                 const std::string& target,
                                                 bool user_initiated) {
  PageTranslationService* service = GetOrCreateService(web_contents());
  switch (service->RequestTranslation(source, target, user_initiated)) {
    case welm_captions::kPageTranslationReady:
      service->OnTranslationStarted(source, target);
      return true;
    case welm_captions::kPageTranslationPending:
      ShowTranslateUI(translate::TRANSLATE_STEP_TRANSLATING, source, target,
                      translate::TranslateErrors::NONE,
                      /*triggered_from_menu=*/true);
      return false;
    case welm_captions::kPageTranslationNotHandled:
      return false;
  }
  // Reached only for a value that no case names; without a default label, the compiler can warn
  // when an enumerator is added.
  return false;
}

void ChromeTranslateClient::OnPageTranslationReverted() {
  // Looks the service up without creating it: a tab that has none has nothing to be told about.
  if (PageTranslationService* service =
          PageTranslationService::FromWebContents(web_contents())) {
    service->OnTranslationReverted();
  }
}

bool ChromeTranslateClient::WarmUpPageTranslation(const std::string& source,
                                                  const std::string& target) {
  return GetOrCreateService(web_contents())->WarmUp(source, target);
}
