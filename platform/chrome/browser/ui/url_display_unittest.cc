// The browser's URL displays show internal pages under the Welm alias, and
// leave every other text as the formatter made it.
#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/ui/bookmarks/bookmark_utils.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/test/browser_ui_test_environment.h"
#include "chrome/browser/ui/toolbar/location_bar_model_impl.h"
#include "chrome/browser/ui/views/tabs/tab_hover_card_bubble_view.h"
#include "components/error_page/common/localized_error.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// Runs one URL through four displays: omnibox, bookmark, tab hover card and error page. The
// omnibox needs a window and a tab, while the others take the URL directly.
class UrlDisplayTest : public testing::Test {
 protected:
  // What the omnibox shows for a window whose active tab shows `url`.
  std::u16string OmniboxText(const GURL& url) {
    // The browser lives only for this call; the text is returned by value, so it stays valid after
    // the window and its tab are gone.
    auto browser = Browser::Create(Browser::CreateParams(profile_, true));
    browser->tab_strip_model()->AppendWebContents(
        std::make_unique<content::WebContents>(profile_, url), true);
    return LocationBarModelImpl(browser.get()).GetFormattedFullURL();
  }

  base::test::TaskEnvironment task_environment_;
  BrowserUiTestEnvironment environment_;
  // Initialised from environment_, so it must stay declared after it.
  Profile* const profile_ = environment_.MakeProfile();
};

TEST_F(UrlDisplayTest, InternalPagesShowTheAlias) {
  struct Case {
    const char* url;
    const char16_t* shown;
  };
  const Case kCases[] = {
      {"chrome://settings/", u"welm://settings/"},
      {"chrome://history/?q=x#y", u"welm://history/?q=x#y"},
      {"https://example.com/chrome://x", u"https://example.com/chrome://x"},
      {"welm://settings/", u"welm://settings/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    const GURL url(c.url);
    EXPECT_EQ(OmniboxText(url), c.shown);
    EXPECT_EQ(chrome::FormatBookmarkURLForDisplay(url), c.shown);
    EXPECT_EQ(TabHoverCardBubbleView::GetUrlText(url), c.shown);
    const error_page::LocalizedError::PageState error =
        error_page::LocalizedError::GetPageState(-105, url);
    // A find result of 0 means the summary begins with the shown URL; the details only have to
    // contain it somewhere.
    EXPECT_EQ(error.summary.find(c.shown), 0u)
        << base::UTF16ToUTF8(error.summary);
    EXPECT_NE(error.details.find(c.shown), std::u16string::npos);
  }
}

TEST_F(UrlDisplayTest, WindowWithoutTabsShowsNothing) {
  auto browser = Browser::Create(Browser::CreateParams(profile_, true));
  // With no active tab GetURL gives an empty URL, and the text is empty rather than an alias with
  // nothing after it.
  EXPECT_EQ(LocationBarModelImpl(browser.get()).GetFormattedFullURL(), u"");
}

}  // namespace
