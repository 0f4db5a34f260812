#include "content/public/browser/web_contents.h"

#include <memory>
#include <string>
#include <vector>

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
    events_->push_back(web_contents() ? "destroyed" : "destroyed without tab");
  }

 private:
  std::vector<std::string>* const events_;
};

// An attachment that tells when it goes, and whether its tab still answers.
class Attachment : public WebContentsUserData<Attachment> {
 public:
  ~Attachment() override {
    events_->push_back("attachment of " +
                       GetWebContents().GetVisibleURL().host() + " gone");
  }

 private:
  friend class WebContentsUserData<Attachment>;
  Attachment(WebContents* contents, std::vector<std::string>* events)
      : WebContentsUserData<Attachment>(*contents), events_(events) {}

  std::vector<std::string>* const events_;
};

TEST(WebContentsTest, EventsAttachmentsAndTheirEnd) {
  std::vector<std::string> events;
  auto owned =
      std::make_unique<WebContents>(nullptr, GURL("https://a.example/"));
  WebContents& contents = *owned;
  Recorder recorder(&contents, &events);
  Attachment::CreateForWebContents(&contents, &events);
  Attachment* first = Attachment::FromWebContents(&contents);
  Attachment::CreateForWebContents(&contents, &events);
  EXPECT_EQ(Attachment::FromWebContents(&contents), first);

  contents.SetAudible(true);
  contents.SetAudible(true);  // No change, no event.
  contents.NavigatePrimaryPage(GURL("https://b.example/x"));
  EXPECT_EQ(contents.GetVisibleURL(), GURL("https://b.example/x"));
  owned.reset();
  EXPECT_FALSE(recorder.web_contents());
  EXPECT_EQ(events,
            (std::vector<std::string>{"audible", "page b.example", "destroyed",
                                      "attachment of b.example gone"}));
}

TEST(WebContentsTest, SessionIdsDiffer) {
  WebContents a(nullptr, GURL("https://a.example/"));
  WebContents b(nullptr, GURL("https://a.example/"));
  EXPECT_NE(a.GetSessionId(), b.GetSessionId());
}

}  // namespace
}  // namespace content
