// Stand-in for the platform's ChromeTranslateClient: the browser's translate
// client of one tab (a tab helper), owning its translate manager, its driver
// (the link to the page's translate agent) and the translate bubble's model.
// Its Welm operations are defined in chrome/browser/resources. UI thread.
#ifndef CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
#define CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_

#include <memory>
#include <optional>
#include <string>

#include "chrome/browser/ui/translate/translate_bubble_model.h"
#include "components/translate/content/browser/content_translate_driver.h"
#include "components/translate/core/browser/translate_client.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/public/browser/web_contents_user_data.h"

class ChromeTranslateClient
    : public translate::TranslateClient,
      public content::WebContentsUserData<ChromeTranslateClient> {
 public:
  // What the translate bubble shows.
  struct BubbleState {
    translate::TranslateStep step;
    std::string source_language;
    std::string target_language;
    translate::TranslateErrors error_type;
    bool triggered_from_menu;
  };

  ChromeTranslateClient(const ChromeTranslateClient&) = delete;
  ChromeTranslateClient& operator=(const ChromeTranslateClient&) = delete;
  ~ChromeTranslateClient() override;

  translate::TranslateManager* GetTranslateManager() {
    return &translate_manager_;
  }
  translate::ContentTranslateDriver* translate_driver() {
    return &translate_driver_;
  }
  // Replaces the link to the page's agent (a test's stand-in renderer).
  void set_translate_driver(translate::TranslateDriver* driver) {
    driver_ = driver;
  }
  const std::optional<BubbleState>& bubble() const { return bubble_; }
  // The bubble's model once the bubble has been shown.
  TranslateBubbleModel* translate_bubble_model() {
    return bubble_model_.get();
  }

  // translate::TranslateClient:
  translate::TranslateDriver* GetTranslateDriver() override { return driver_; }
  std::unique_ptr<translate::TranslatePrefs> GetTranslatePrefs() override;
  bool ShowTranslateUI(translate::TranslateStep step,
                       const std::string& source_language,
                       const std::string& target_language,
                       translate::TranslateErrors error_type,
                       bool triggered_from_menu) override;
  bool IsTranslatableURL(const GURL& url) override;
  bool IsPageTranslationPairSupported(const std::string& source,
                                      const std::string& target) override;
  bool StartPageTranslation(const std::string& source,
                            const std::string& target,
                            bool user_initiated) override;
  void OnPageTranslationReverted() override;
  bool WarmUpPageTranslation(const std::string& source,
                             const std::string& target) override;

 private:
  friend class content::WebContentsUserData<ChromeTranslateClient>;
  explicit ChromeTranslateClient(content::WebContents* web_contents);

  content::WebContents* web_contents() { return &GetWebContents(); }

  translate::TranslateManager translate_manager_{this};
  translate::ContentTranslateDriver translate_driver_;
  translate::TranslateDriver* driver_ = &translate_driver_;
  std::optional<BubbleState> bubble_;
  std::unique_ptr<TranslateBubbleModel> bubble_model_;
};

#endif  // CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
