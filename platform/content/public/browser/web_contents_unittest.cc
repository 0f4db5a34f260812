/*
 * Drives a WebContents through navigation, history steps, attached data, titles and teardown, and
 * checks what each step leaves behind. Observers append short strings to a vector the test owns,
 * and the log is compared as a whole, so a missing, extra or reordered event fails. Data hung on a
 * tab or a page reports its own end through a pointer to a test local. Such a local is declared
 * before the tab, because the data may write to it while the tab is being destroyed.
 */
#include "content/public/browser/web_contents.h"

#include <memory>
#include <string>
#include <vector>

#include "content/public/browser/back_forward_cache.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/page_user_data.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "gtest/gtest.h"

namespace content {
namespace {

class Recorder : public WebContentsObserver {
 public:
  Recorder(WebContents* contents, std::vector<std::string>* events)
      : WebContentsObserver(contents), events_(events) {}

  void PrimaryPageChanged(Page& page) override {
    events_->push_back("page " +
                       page.GetMainDocument().GetLastCommittedOrigin().host());
  }
  void OnAudioStateChanged(bool audible) override {
    events_->push_back(audible ? "audible" : "silent");
  }
  void WebContentsDestroyed() override {
    // The text depends on web_contents() so that the log proves the observer can still reach its
    // tab during this call.
    events_->push_back(web_contents() ? "destroyed" : "destroyed without tab");
  }

 private:
  std::vector<std::string>* const events_;
};

// An attachment that tells when it goes, and whether its tab still answers.
class Attachment : public WebContentsUserData<Attachment> {
 public:
  // Reads the tab's URL while the tab is being destroyed, so a tab must drop its attachments while
  // its navigation state still answers.
  ~Attachment() override {
    events_->push_back("attachment of " +
                       GetWebContents().GetVisibleURL().host() + " gone");
  }

 private:
  // CreateForWebContents in the base runs new T(...), which needs access to the private
  // constructor.
  friend class WebContentsUserData<Attachment>;
  Attachment(WebContents* contents, std::vector<std::string>* events)
      : WebContentsUserData<Attachment>(*contents), events_(events) {}

  std::vector<std::string>* const events_;
};

TEST(WebContentsTest, EventsAttachmentsAndTheirEnd) {
  std::vector<std::string> events;
  // Held by pointer so that the test can destroy the tab while the recorder lives on.
  auto owned =
      std::make_unique<WebContents>(nullptr, GURL("https://a.example/"));
  WebContents& contents = *owned;
  Recorder recorder(&contents, &events);
  Attachment::CreateForWebContents(&contents, &events);
  Attachment* first = Attachment::FromWebContents(&contents);
  // The second call finds the attachment under the same key and makes nothing, so the pointer
  // taken before stays good.
  Attachment::CreateForWebContents(&contents, &events);
  EXPECT_EQ(Attachment::FromWebContents(&contents), first);

  contents.SetAudible(true);
  contents.SetAudible(true);  // No change, no event.
  contents.NavigatePrimaryPage(GURL("https://b.example/x"));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://b.example/x"));
  owned.reset();
  // The recorder outlives its tab, and its pointer is cleared once the tab is gone.
  EXPECT_FALSE(recorder.web_contents());
  // Observers hear of the end before the attachments die, and the attachment still sees b.example,
  // the last page shown.
  EXPECT_EQ(events,
            (std::vector<std::string>{"audible", "page b.example", "destroyed",
                                      "attachment of b.example gone"}));
}

TEST(WebContentsTest, SessionIdsDiffer) {
  WebContents a(nullptr, GURL("https://a.example/"));
  WebContents b(nullptr, GURL("https://a.example/"));
  // Both tabs have the same URL, so the ids cannot be derived from it.
  EXPECT_NE(a.GetSessionId(), b.GetSessionId());
}

TEST(WebContentsTest, TitleIsKeptToItsBoundWithoutSplittingAPair) {
  const std::u16string emoji = u"\U0001F600";  // Two code units.
  const std::u16string lead_alone(1, char16_t{0xD83D});
  // One unit short of the bound: with the emoji appended, its lead would be the last unit kept and
  // its trail the first one cut.
  const std::u16string under(kMaxTitleChars - 1, u'a');
  const std::u16string full(kMaxTitleChars, u'a');
  struct Case {
    const char* name;
    std::u16string title;
    std::u16string kept;
  };
  // The bound counts UTF-16 units. A pair that starts at kMaxTitleChars - 2 fills the last two
  // places and stays whole, so only the "b" after it is cut.
  const Case kCases[] = {
      {"short", u"Standup", u"Standup"},
      {"exactly the bound", full, full},
      {"one past the bound", full + u"b", full},
      {"500,000 units", std::u16string(500000, u'x'),
       std::u16string(kMaxTitleChars, u'x')},
      // The pair would straddle the bound: all of it goes.
      {"pair across the bound", under + emoji + u"b", under},
      {"pair ending at the bound",
       std::u16string(kMaxTitleChars - 2, u'a') + emoji + u"b",
       std::u16string(kMaxTitleChars - 2, u'a') + emoji},
      // Within the bound the title is left as the page set it.
      {"lone lead within the bound", lead_alone + u"b", lead_alone + u"b"},
  };
  // One tab serves all cases, so each title must also fully replace the one before, for example a
  // full title followed by a shorter one.
  WebContents contents(nullptr, GURL("https://a.example/"));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    contents.SetTitle(c.title);
    EXPECT_EQ(contents.GetTitle(), c.kept);
  }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

class NavigationRecorder : public WebContentsObserver {
 public:
  NavigationRecorder(WebContents* contents, std::vector<std::string>* events)
      : WebContentsObserver(contents), events_(events) {}

  // The URL is read at the time of each call: the same navigation gives b.example at its start and
  // c.example once redirected.
  void DidStartNavigation(NavigationHandle* navigation) override {
    events_->push_back("start " + navigation->GetURL().host());
  }
  void DidRedirectNavigation(NavigationHandle* navigation) override {
    events_->push_back("redirect " + navigation->GetURL().host());
  }
  void PrimaryPageChanged(Page& page) override {
    events_->push_back("page " +
                       page.GetMainDocument().GetLastCommittedOrigin().host());
  }
  void DidFinishNavigation(NavigationHandle* navigation) override {
    events_->push_back(
        std::string(navigation->HasCommitted() ? "commit " : "no commit ") +
        navigation->GetURL().host() +
        (navigation->IsServedFromBackForwardCache() ? " (cached)" : ""));
  }
  void DidStopLoading() override { events_->push_back("stop"); }

 private:
  std::vector<std::string>* const events_;
};

// Page data that counts how many of its kind are alive.
class Counted : public PageUserData<Counted> {
 public:
  // With the increment in the constructor this keeps *alive_ equal to the number of live objects,
  // so a test can tell that a page is gone without touching it.
  ~Counted() override { --*alive_; }

 private:
  friend class PageUserData<Counted>;
  Counted(Page& page, int* alive) : PageUserData<Counted>(page), alive_(alive) {
    ++*alive_;
  }

  int* const alive_;
};

TEST(WebContentsHistoryTest, NavigationsAndHistoryTellObserversInOrder) {
  WebContents contents(nullptr, GURL("https://a.example/"));
  std::vector<std::string> events;
  NavigationRecorder recorder(&contents, &events);
  // The list is a redirect chain: the first URL is requested and the last one commits. The new
  // page is announced before the navigation finishes, and loading stops after both.
  contents.NavigatePrimaryPage(
      std::vector<GURL>{GURL("https://b.example/"), GURL("https://c.example/")});
  EXPECT_EQ(events, (std::vector<std::string>{"start b.example",
                                              "redirect c.example",
                                              "page c.example",
                                              "commit c.example", "stop"}));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://c.example/"));
  NavigationController& history = contents.GetController();
  // The entries are a.example and c.example; the redirect hop through b.example adds none.
  EXPECT_EQ(history.GetEntryCount(), 2);

  events.clear();
  history.GoBack();
  // Going back runs the same sequence as a new navigation, but the finish is marked as cached
  // because the page was kept, not loaded again.
  EXPECT_EQ(events,
            (std::vector<std::string>{"start a.example", "page a.example",
                                      "commit a.example (cached)", "stop"}));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://a.example/"));
  EXPECT_TRUE(history.CanGoForward());

  // A new navigation drops the entries ahead.
  contents.NavigatePrimaryPage(GURL("https://d.example/"));
  // History stood at a.example, with c.example ahead. The new entry takes the place of c.example,
  // so the count stays at 2 instead of growing to 3.
  EXPECT_EQ(history.GetEntryCount(), 2);
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.GetLastCommittedEntry()->GetVirtualURL(),
            GURL("https://d.example/"));
}

TEST(WebContentsHistoryTest, TheCacheKeepsPagesWithTheirDataUpToItsSize) {
  int alive = 0;
  WebContents contents(nullptr, GURL("https://p0.example/"));
  Counted::CreateForPage(contents.GetPrimaryPage(), &alive);
  // This pointer holds only as long as the cache or the tab keeps the page, so it is not used
  // after the eviction below.
  RenderFrameHost* first = contents.GetPrimaryMainFrame();
  contents.NavigatePrimaryPage(GURL("https://p1.example/"));
  // The page data goes into the cache with its page instead of dying when the tab moves on.
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(first->GetLifecycleState(),
            RenderFrameHost::LifecycleState::kInBackForwardCache);
  EXPECT_FALSE(first->IsInPrimaryMainFrame());

  contents.GetController().GoBack();
  // The very same frame host returns, not a new one for the same URL.
  EXPECT_EQ(contents.GetPrimaryMainFrame(), first);
  EXPECT_TRUE(first->IsInPrimaryMainFrame());
  EXPECT_NE(Counted::GetForPage(contents.GetPrimaryPage()), nullptr);

  // Leaving it for more pages than the cache holds evicts it.
  for (size_t i = 0; i <= BackForwardCache::kCacheSize; ++i) {
    // The loop runs kCacheSize + 1 times. With a size of 2, say, q0, q1 and q2 are visited, which
    // leaves behind p0, q0 and q1: one page too many, and p0 has been waiting longest.
    contents.NavigatePrimaryPage(
        GURL("https://q" + std::to_string(i) + ".example/"));
  }
  EXPECT_EQ(alive, 0);
  // Eviction drops the page but not its history entry, so index 0 still leads to p0.example. The
  // page is made anew and therefore has no Counted.
  contents.GetController().GoToIndex(0);
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://p0.example/"));
  EXPECT_EQ(Counted::GetForPage(contents.GetPrimaryPage()), nullptr);
}

TEST(WebContentsHistoryTest, APageThatCannotBeCachedGoesWhenLeft) {
  int alive = 0;
  WebContents contents(nullptr, GURL("https://a.example/"));
  Counted::CreateForPage(contents.GetPrimaryPage(), &alive);
  // Copied as a value before leaving, since the frame host it names will not survive the
  // navigation.
  const GlobalRenderFrameHostId id = contents.GetPrimaryMainFrame()->GetGlobalId();
  BackForwardCache::DisableForRenderFrameHost(contents.GetPrimaryMainFrame());
  contents.NavigatePrimaryPage(GURL("https://b.example/"));
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(RenderFrameHost::FromID(id), nullptr);
  contents.GetController().GoBack();
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://a.example/"));
  // The entry is still there to go back to, but the page is rebuilt with a new frame host and so a
  // new id.
  EXPECT_NE(contents.GetPrimaryMainFrame()->GetGlobalId(), id);
}

// A page's document redirected while it loads lives at the URL it lands on:
// its history entry, and whatever shows it, take that URL, also for a page
// the back-forward cache holds.
TEST(WebContentsHistoryTest, ARedirectedDocumentCommitsItsFinalUrl) {
  WebContents contents(nullptr, GURL("https://a.example/start"));
  Page& first = contents.GetPrimaryPage();
  contents.DidRedirectPageDocument(first, GURL("https://b.example/landed"));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://b.example/landed"));
  EXPECT_EQ(first.GetMainDocument().GetLastCommittedOrigin().host(),
            "b.example");

  contents.NavigatePrimaryPage(GURL("https://c.example/"));
  // The page is in the cache now, so the redirect must change its own entry at index 0 and leave
  // the visible URL alone.
  contents.DidRedirectPageDocument(first, GURL("https://b.example/later"));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://c.example/"));
  EXPECT_EQ(contents.GetController().GetEntryAtIndex(0)->GetURL(),
            GURL("https://b.example/later"));
  contents.GetController().GoBack();
  // Comparing addresses shows that the cached page itself came back, carrying the URL it took
  // while hidden.
  EXPECT_EQ(&contents.GetPrimaryPage(), &first);
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://b.example/later"));
}

}  // namespace
}  // namespace content
