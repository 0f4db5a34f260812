// Stand-in for the platform's translate::TranslateClient: what the translate
// manager asks of the browser around a tab's translation, with Welm's four
// page-translation operations.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_CLIENT_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_CLIENT_H_

#include <memory>
#include <string>

#include "components/translate/core/browser/translate_step.h"
#include "url/gurl.h"

namespace translate {

class TranslateDriver;
class TranslatePrefs;

class TranslateClient {
 public:
  virtual ~TranslateClient() = default;

  virtual TranslateDriver* GetTranslateDriver() = 0;
  // The tab's profile's translate preferences; null without a profile.
  virtual std::unique_ptr<TranslatePrefs> GetTranslatePrefs() = 0;
  // Shows the translate bubble at `step`; false when it could not be shown.
  virtual bool ShowTranslateUI(TranslateStep step,
                               const std::string& source_language,
                               const std::string& target_language,
                               TranslateErrors error_type,
                               bool triggered_from_menu) = 0;
  virtual bool IsTranslatableURL(const GURL& url) = 0;

  // Welm additions.
  virtual bool IsPageTranslationPairSupported(const std::string& source,
                                              const std::string& target) = 0;
  // True lets the translate-page request continue.
  virtual bool StartPageTranslation(const std::string& source,
                                    const std::string& target,
                                    bool user_initiated) = 0;
  virtual void OnPageTranslationReverted() = 0;
  virtual bool WarmUpPageTranslation(const std::string& source,
                                     const std::string& target) = 0;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_CLIENT_H_
