/*
 * Links a tab's navigations and language reports to the translate manager. Since the manager holds
 * the state of one page at a time, the driver saves that state on the outgoing page when a
 * navigation starts and loads the state of the current page when one commits. Translation requests
 * going the other way are recorded here.
 */
#include "components/translate/content/browser/content_translate_driver.h"

#include "components/translate/core/browser/translate_manager.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/page_user_data.h"
#include "content/public/browser/web_contents.h"

namespace translate {
namespace {

// The manager's state of a page the tab left.
class PageTranslateState : public content::PageUserData<PageTranslateState> {
 public:
  TranslateManager::PageState state;

 private:
  friend class content::PageUserData<PageTranslateState>;
  explicit PageTranslateState(content::Page& page)
      : content::PageUserData<PageTranslateState>(page) {}
};

bool IsNewPrimaryDocument(content::NavigationHandle* navigation) {
  // Subframe and same-document navigations keep the page, so its translate state must stay
  // untouched.
  return navigation->IsInPrimaryMainFrame() && !navigation->IsSameDocument();
}

}  // namespace

ContentTranslateDriver::ContentTranslateDriver(
    content::WebContents* web_contents,
    TranslateManager* manager)
    : content::WebContentsObserver(web_contents),
      web_contents_(web_contents),
      manager_(manager) {}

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
  // Kept in a member so the returned pointer outlives this call; the next call overwrites the URL
  // behind it.
  last_committed_url_ = entry->GetURL();
  return &last_committed_url_;
}

void ContentTranslateDriver::TranslatePage(int page_seq_no,
                                           const std::string& script,
                                           const std::string& source,
                                           const std::string& target) {
  // The fields run source, target, script while the parameters start with the script; all are
  // strings, so a mix-up would compile.
  last_request_ = TranslateRequest{page_seq_no, source, target, script};
}

void ContentTranslateDriver::RevertTranslation(int page_seq_no) {
  ++reverts_;
}

void ContentTranslateDriver::DidStartNavigation(
    content::NavigationHandle* navigation) {
  // Must happen before the commit, while the primary page is still the one being left. If the
  // navigation never commits, the saved copy is simply overwritten at the next start.
  if (IsNewPrimaryDocument(navigation)) {
    PageTranslateState::GetOrCreateForPage(web_contents_->GetPrimaryPage())
        ->state = manager_->GetPageState();
  }
}

void ContentTranslateDriver::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  if (!IsNewPrimaryDocument(navigation) || !navigation->HasCommitted()) {
    return;
  }
  // The primary page is now the committed one. A page seen before still carries its saved state; a
  // new one has none and gets the default.
  const PageTranslateState* kept =
      PageTranslateState::GetForPage(web_contents_->GetPrimaryPage());
  manager_->SetPageState(kept ? kept->state : TranslateManager::PageState());
}

}  // namespace translate
