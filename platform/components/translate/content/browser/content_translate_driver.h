// Stand-in for the platform's translate::ContentTranslateDriver: the browser
// end of a tab's link to the translate agent of its main frame. It tells the
// translate manager the language the renderer detected in a page and hands
// the agent the script and languages of a translation. A new page starts
// with no language and untranslated; a page back from the back-forward cache
// brings its own state back. The stand-in renderer runs no page scripts, so
// the driver keeps the last request it handed over. Owned by the tab's
// translate client; UI thread.
#ifndef COMPONENTS_TRANSLATE_CONTENT_BROWSER_CONTENT_TRANSLATE_DRIVER_H_
#define COMPONENTS_TRANSLATE_CONTENT_BROWSER_CONTENT_TRANSLATE_DRIVER_H_

#include <optional>
#include <string>

#include "components/translate/core/browser/translate_driver.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace translate {

class TranslateManager;

class ContentTranslateDriver : public TranslateDriver,
                               public content::WebContentsObserver {
 public:
  // A translation handed to the page's agent.
  struct TranslateRequest {
    int page_seq_no = 0;
    std::string source;
    std::string target;
    std::string script;
  };

  // `web_contents` and `manager` must outlive the driver.
  ContentTranslateDriver(content::WebContents* web_contents,
                         TranslateManager* manager);
  ContentTranslateDriver(const ContentTranslateDriver&) = delete;
  ContentTranslateDriver& operator=(const ContentTranslateDriver&) = delete;
  ~ContentTranslateDriver() override;

  // The renderer's report once it has determined the language of the tab's
  // page (its language detection, or the page's declared language).
  void OnPageLanguageDetermined(const std::string& page_language);

  const std::optional<TranslateRequest>& last_request() const {
    return last_request_;
  }
  int reverts() const { return reverts_; }

  // TranslateDriver:
  const GURL* GetLastCommittedURLPtr() override;
  void TranslatePage(int page_seq_no,
                     const std::string& script,
                     const std::string& source,
                     const std::string& target) override;
  void RevertTranslation(int page_seq_no) override;

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* navigation) override;
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  content::WebContents* const web_contents_;
  TranslateManager* const manager_;
  GURL last_committed_url_;
  std::optional<TranslateRequest> last_request_;
  int reverts_ = 0;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CONTENT_BROWSER_CONTENT_TRANSLATE_DRIVER_H_
