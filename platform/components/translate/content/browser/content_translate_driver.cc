#include "components/translate/content/browser/content_translate_driver.h"

#include "components/translate/core/browser/translate_manager.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"

namespace translate {

ContentTranslateDriver::ContentTranslateDriver(
    content::WebContents* web_contents,
    TranslateManager* manager)
    : web_contents_(web_contents), manager_(manager) {}

ContentTranslateDriver::~ContentTranslateDriver() = default;

void ContentTranslateDriver::OnPageLanguageDetermined(
    const std::string& page_language) {
  manager_->InitiateTranslation(page_language);
}

const GURL* ContentTranslateDriver::GetLastCommittedURLPtr() {
  const content::NavigationEntry* entry =
      web_contents_->GetController().GetLastCommittedEntry();
  if (!entry) {
    return nullptr;
  }
  last_committed_url_ = entry->GetURL();
  return &last_committed_url_;
}

void ContentTranslateDriver::TranslatePage(int page_seq_no,
                                           const std::string& script,
                                           const std::string& source,
                                           const std::string& target) {
  last_request_ = TranslateRequest{page_seq_no, source, target, script.size()};
}

void ContentTranslateDriver::RevertTranslation(int page_seq_no) {
  ++reverts_;
}

}  // namespace translate
