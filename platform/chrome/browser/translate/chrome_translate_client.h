// Stand-in for the platform's ChromeTranslateClient: the browser's translate
// client of one tab (a tab helper), owning its translate manager and showing
// the translate bubble. Its Welm operations are defined in
// chrome/browser/resources. UI thread.
#ifndef CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
#define CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_

#include <optional>
#include <string>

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
  // The renderer side; the stand-in browser (or a test) sets it.
  void set_translate_driver(translate::TranslateDriver* driver) {
    driver_ = driver;
  }
  const std::optional<BubbleState>& bubble() const { return bubble_; }

  // translate::TranslateClient:
  translate::TranslateDriver* GetTranslateDriver() override { return driver_; }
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
  translate::TranslateDriver* driver_ = nullptr;
  std::optional<BubbleState> bubble_;
};

#endif  // CHROME_BROWSER_TRANSLATE_CHROME_TRANSLATE_CLIENT_H_
