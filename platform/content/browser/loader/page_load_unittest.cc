/*
 * Drives whole page loads in a tab, mostly against a local HTTP server, and checks the record each
 * one leaves. The fixture registers a page loader and an intercepting client globally, then
 * navigates a fresh tab and pumps the message loop until the load reports that it has finished. A
 * request passes through the client's wrapping factory before it can reach the network, so a test
 * can compare three views of one load: the page's own request list and notes, what the interceptor
 * saw, and the server's log. Servers get their routes before they start, and expectations about a
 * tab's load hold only until the next load replaces the tab.
 */
#include "content/browser/loader/page_load.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"
#include "content/browser/loader/frame_load.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/failing_url_loader.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "test/test_http_server.h"
#include "third_party/blink/public/mojom/loader/resource_load_info.mojom-shared.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

namespace content {
namespace {

using welm::test::TestHttpServer;
using Fate = PageRequest::Fate;

// An interceptor as the embedder's would be: it sees every factory made and
// every request, and fails scripts at "/ad.js" as blocked by the client.
class InterceptingClient : public ContentBrowserClient {
 public:
  // One request as it arrived at the wrapping factory. It is recorded before the blocking
  // decision, so blocked requests are in the list too.
  struct Seen {
    URLLoaderFactoryType type;
    std::string url;
    int resource_type;
    std::string initiator;
  };
  // One factory creation, recorded when the factory is made and not when it is used. The list
  // therefore need not match the requests in number.
  struct Factory {
    URLLoaderFactoryType type;
    std::string top_frame_origin;
  };

  // Notes the factory, then appends a step to the builder that puts a Layer in front of whatever
  // factory comes next. Nothing is blocked here; that is decided per request inside the Layer.
  void WillCreateURLLoaderFactory(
      Profile* browser_context,
      RenderFrameHost* frame,
      URLLoaderFactoryType type,
      const net::IsolationInfo& isolation_info,
      network::URLLoaderFactoryBuilder& factory_builder) override {
    EXPECT_TRUE(frame);
    // The top-frame origin is optional, so its absence is stored as the word "none", which cannot
    // equal a serialized origin in a later comparison.
    factories.push_back(
        {type, isolation_info.top_frame_origin()
                   ? isolation_info.top_frame_origin()->Serialize()
                   : "none"});
    // The client and the type are bound now, and the builder supplies `next` when it runs the
    // callback. `this` is bound as a raw pointer, so the client has to outlive the callback and
    // every Layer made from it.
    factory_builder.Append(base::BindOnce(
        [](InterceptingClient* client, URLLoaderFactoryType type,
           scoped_refptr<network::SharedURLLoaderFactory> next)
            -> scoped_refptr<network::SharedURLLoaderFactory> {
          return base::MakeRefCounted<Layer>(client, type, std::move(next));
        },
        this, type));
  }

  // Both lists grow from load to load. A test that loads more than once and reads them has to
  // clear them in between.
  std::vector<Seen> seen;
  std::vector<Factory> factories;

 private:
  // A factory that records each request and then either fails it on the spot or hands it on
  // unchanged to the next factory.
  class Layer : public network::SharedURLLoaderFactory {
   public:
    Layer(InterceptingClient* client,
          URLLoaderFactoryType type,
          scoped_refptr<network::SharedURLLoaderFactory> next)
        : client_(client), type_(type), next_(std::move(next)) {}

    std::unique_ptr<network::mojom::URLLoader> CreateLoaderAndStart(
        const network::ResourceRequest& request,
        network::mojom::URLLoaderClient* client,
        const net::MutableNetworkTrafficAnnotationTag& annotation) override {
      client_->seen.push_back({type_, request.url.spec(), request.resource_type,
                               request.request_initiator
                                   ? request.request_initiator->Serialize()
                                   : "none"});
      // Both conditions matter: an image at the same path goes through, which
      // EachRequestHasItsOwnFate depends on. The path leaves out any query, so "/ad.js?x" would
      // match as well.
      if (request.url.path() == "/ad.js" &&
          request.resource_type ==
              static_cast<int>(blink::mojom::ResourceType::kScript)) {
        // The failure is reported to the waiting client without touching `next_`, which is why a
        // blocked script leaves no trace in the server's log.
        return network::CreateFailingURLLoader(client,
                                               net::ERR_BLOCKED_BY_CLIENT);
      }
      return next_->CreateLoaderAndStart(request, client, annotation);
    }

   private:
    // Private because the object is reference counted: it goes away when the last scoped_refptr
    // lets go, not by a direct delete.
    ~Layer() override = default;
    // Not owned. The fixture's client is a member that stays alive until after TearDown() has
    // destroyed the tab.
    InterceptingClient* const client_;
    const URLLoaderFactoryType type_;
    const scoped_refptr<network::SharedURLLoaderFactory> next_;
  };
};

class PageLoadTest : public testing::Test {
 protected:
  // The global hooks are in place before any tab exists, so even the first navigation finds the
  // loader and the interceptor.
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    SetPageLoader(&loader_);
    SetBrowserClient(&client_);
    profile_ = std::make_unique<Profile>(
        dir_.GetPath(), nullptr,
        base::MakeRefCounted<network::NetworkURLLoaderFactory>());
  }
  // The tab goes first, while the hooks it may still use are registered. The hooks are then
  // cleared because they point at members of this fixture, which are about to be destroyed.
  void TearDown() override {
    tab_.reset();
    SetBrowserClient(nullptr);
    SetPageLoader(nullptr);
  }

  // Opens `url` in a new tab and runs until its page has loaded.
  PageLoad& Load(const GURL& url) {
    // Replacing the tab destroys the previous one, so a PageLoad reference from an earlier call
    // must not be used after this.
    tab_ = std::make_unique<WebContents>(profile_.get(), GURL());
    // Attached before the navigation, so the observer is already there when the page creates its
    // media players.
    MediaWebContentsObserver::CreateForWebContents(tab_.get());
    tab_->NavigatePrimaryPage(url);
    // The deadline turns a load that never finishes into a failed expectation naming the URL, in
    // place of a test that hangs.
    const base::TimeTicks give_up = base::TimeTicks::Now() + base::Seconds(30);
    while (base::TimeTicks::Now() < give_up) {
      // Looked up afresh on each pass, since the tab may have no PageLoad yet; null simply means
      // waiting for another round.
      PageLoad* load = PageLoad::FromWebContents(tab_.get());
      if (load && load->finished()) {
        break;
      }
      // Each pass lets queued tasks run for about 5 ms and then checks again. A RunLoop can run
      // only once, so every pass needs a new one.
      base::RunLoop loop;
      base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::Milliseconds(5));
      loop.Run();
    }
    PageLoad* load = PageLoad::FromWebContents(tab_.get());
    EXPECT_TRUE(load && load->finished()) << url.spec();
    return *load;
  }

  // Lists the paths in the server's log, repeats included. Callers sort the result, because
  // requests in flight together may arrive in a different order from one run to the next.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& request : server_.GetRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }

  // Joins the notes into one string, each ended by a newline, so one search covers them all.
  // BadInputEndsTheLoadWithALine also relies on the newline to find where the second note starts.
  static std::string Notes(const PageLoad& load) {
    std::string out;
    for (const std::string& note : load.notes()) {
      out += note + "\n";
    }
    return out;
  }

  // Members are destroyed in reverse order. The task environment comes first so that it outlives
  // everything that may post tasks, and the tab comes last so that it goes before the profile it
  // points to.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  TestHttpServer server_;
  DocumentPageLoader loader_;
  InterceptingClient client_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<WebContents> tab_;
};

TEST_F(PageLoadTest, DocumentAndSubresourcesGoThroughTheInterceptors) {
  // The spaces around the title are there to be trimmed. Of the two srcset candidates only the 1x
  // one is fetched, so "/b.png" must appear in no list.
  server_.AddRoute(
      {.path = "/page.html",
       .headers = {{"Content-Type", "text/html"}},
       .body = "<title> Stand-up </title><img srcset='/a.png 1x, /b.png 2x'>"
               "<script src=/ad.js></script><link rel=stylesheet href=/s.css>"
               "<iframe src=/child.html></iframe>"});
  server_.AddRoute({.path = "/child.html",
                    .headers = {{"Content-Type", "text/html"}},
                    .body = "<img src=/in-child.png>"});
  ASSERT_TRUE(server_.Start());
  const GURL page = server_.GetURL("/page.html");
  const std::string origin = url::Origin::Create(page).Serialize();

  PageLoad& load = Load(page);
  EXPECT_EQ(tab_->GetTitle(), u"Stand-up");
  // Fatal on a mismatch, because the checks below index into the list. The six are the page, its
  // four subresources and the image inside the child frame.
  ASSERT_EQ(load.requests().size(), 6u) << Notes(load);
  // The rows are in the order the page records its requests: the main document, its subresources
  // in markup order, then the child's image, which is unknown until the child document has
  // arrived.
  const struct {
    const char* destination;
    const char* path;
    Fate fate;
  } kExpected[] = {
      {"document", "/page.html", Fate::kAllowed},
      {"image", "/a.png", Fate::kAllowed},
      {"script", "/ad.js", Fate::kBlocked},
      {"style", "/s.css", Fate::kAllowed},
      {"iframe", "/child.html", Fate::kAllowed},
      {"image", "/in-child.png", Fate::kAllowed},
  };
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const PageRequest& request = load.requests()[i];
    EXPECT_EQ(request.destination, kExpected[i].destination);
    EXPECT_EQ(request.url.path(), kExpected[i].path);
    EXPECT_EQ(request.fate, kExpected[i].fate) << kExpected[i].path;
  }
  // Fate and HTTP status are separate: a 404 answer still belongs to an allowed request.
  EXPECT_EQ(load.requests()[1].status, 404);  // the server has no image
  EXPECT_EQ(load.requests()[5].frame_depth, 1);

  // The blocked script never reached the server; the rest did.
  std::vector<std::string> paths = Paths();
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/a.png", "/child.html", "/in-child.png",
                                      "/page.html", "/s.css"}));
  // Documents through navigation factories, without an initiator for the main
  // frame; subresources through their document's factory, initiated by it.
  for (const auto& seen : client_.seen) {
    // Documents are recognised by full URL. The child counts as a document but, unlike the main
    // page, has an initiator, since its parent asked for it.
    const bool document = seen.url == page.spec() ||
                          seen.url == server_.GetURL("/child.html").spec();
    EXPECT_EQ(
        seen.type,
        document
            ? ContentBrowserClient::URLLoaderFactoryType::kNavigation
            : ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource)
        << seen.url;
    EXPECT_EQ(seen.initiator, seen.url == page.spec() ? "none" : origin)
        << seen.url;
  }
  // One more than the five paths in the server's log: the blocked script was seen here and went no
  // further.
  EXPECT_EQ(client_.seen.size(), 6u);
}

TEST_F(PageLoadTest, AnAutoplayVideoWithABoxPlaysAndReportsItsRectangle) {
  server_.AddRoute({.path = "/call.html",
                    .headers = {{"Content-Type", "text/html"}},
                    .body = "<video width=640 height=360 autoplay></video>"
                            "<video autoplay></video>"});
  ASSERT_TRUE(server_.Start());
  PageLoad& load = Load(server_.GetURL("/call.html"));
  // The page has two autoplay videos but one player: the second video has no width or height, and
  // gets none.
  EXPECT_EQ(
      MediaWebContentsObserver::FromWebContents(tab_.get())->player_count(),
      1u);
  blink::Document* document = load.main_frame()->document();
  ASSERT_TRUE(document);
  // Walks the tree with an explicit stack. The casts assume that every node below the document is
  // an element; this page's markup has no text or comments in it.
  const blink::HTMLVideoElement* video = nullptr;
  std::vector<const blink::Node*> stack = {document};
  while (!stack.empty()) {
    const auto* node = static_cast<const blink::ContainerNode*>(stack.back());
    stack.pop_back();
    for (const auto& child : node->children()) {
      const auto* element = static_cast<const blink::Element*>(child.get());
      // The videos are siblings and children are visited in order, so keeping the first match
      // picks the one with the 640 by 360 box. Tag names are compared in lower case.
      if (element->tagName() == "video" && !video) {
        video = static_cast<const blink::HTMLVideoElement*>(element);
      }
      stack.push_back(child.get());
    }
  }
  ASSERT_TRUE(video);
  ASSERT_TRUE(video->video_rect_reporter());
  EXPECT_TRUE(video->video_rect_reporter()->attached());
}

// Each bad input gets its line; the load always ends.
TEST_F(PageLoadTest, BadInputEndsTheLoadWithALine) {
  // None of the tags is closed, so each div nests in the one before it, 10,000 levels against a
  // limit of 512.
  std::string deep;
  for (int i = 0; i < 10'000; ++i) {
    deep += "<div>";
  }
  std::string many;
  for (int i = 0; i < 10'000; ++i) {
    many += "<img src=/i" + std::to_string(i) + ".png>";
  }
  // Each <body> tag adds an attribute, looked up among the body's: the parser's
  // work passes its bound after some tens of kilobytes.
  std::string work = "<title>Bodies</title><img src=/before.png>";
  // The loop stops on size, not on a count. The expected cut at byte 96900 is the start of the tag
  // for b8164: 42 bytes of title and image, then 90, 900 and 9,900 bytes for names of one to three
  // digits, then 7,164 tags of 12 bytes. "/after.png" lies far beyond it and is never requested.
  for (int i = 0; work.size() < (1 << 20); ++i) {
    work += "<body b" + std::to_string(i) + ">";
  }
  work += "<img src=/after.png>";
  // Formatting elements closed by a paragraph are reopened, copied, in each
  // next one's text: the parser's memory passes its bound in some hundreds.
  std::string copies = "<title>Copies</title><img src=/before.png><p>";
  // The ids differ because HTML keeps at most three identical formatting elements for reopening;
  // with distinct ids all 500 are kept. The expected cut at byte 8998 is the "x" of the 508th
  // paragraph: 4,939 bytes of preamble, 507 paragraphs of 8 bytes and a 3-byte tag.
  for (int i = 0; i < 500; ++i) {
    copies += "<b id=" + std::to_string(i) + ">";
  }
  copies += "</p>";
  for (int i = 0; i < 20'000; ++i) {
    copies += "<p>x</p>";
  }
  copies += "<img src=/after.png>";
  const std::map<std::string, std::string> kHtml = {
      {"Content-Type", "text/html"}};
  server_.AddRoute({.path = "/missing",
                    .status = 404,
                    .headers = kHtml,
                    .body = "<title>Gone</title>"});
  server_.AddRoute({.path = "/error",
                    .status = 500,
                    .headers = kHtml,
                    .body = "<title>Broken</title>"});
  server_.AddRedirect("/loop", "/loop");
  server_.AddRedirect("/to-file", "file:///etc/passwd");
  server_.AddRoute({.path = "/plain",
                    .headers = {{"Content-Type", "text/plain"}},
                    .body = "<title>not read</title>"});
  // Only a length is given, 50 MiB, against the 1 MiB that is read of a document.
  server_.AddRoute(
      {.path = "/huge", .headers = kHtml, .body_size = 50 * 1024 * 1024});
  server_.AddRoute({.path = "/deep", .headers = kHtml, .body = deep});
  server_.AddRoute({.path = "/many", .headers = kHtml, .body = many});
  server_.AddRoute({.path = "/work", .headers = kHtml, .body = work});
  server_.AddRoute({.path = "/copies", .headers = kHtml, .body = copies});
  // The header alone is 204,800 bytes, so the load fails on the headers and the title in the body
  // is never seen.
  server_.AddRoute({.path = "/big-header",
                    .headers = {{"Content-Type", "text/html"},
                                {"X-Big", std::string(200 * 1024, 'h')}},
                    .body = "<title>never read</title>"});
  // The address differs from the page's own only by its fragment, which does not make it another
  // page.
  server_.AddRoute({.path = "/self",
                    .headers = kHtml,
                    .body = "<iframe src=/self#again></iframe>"});
  server_.AddRoute({.path = "/local",
                    .headers = kHtml,
                    .body = "<img src=file:///etc/passwd>"});
  // Neither page includes itself directly. The loop shows only when the whole chain of ancestors
  // is checked, not just the parent.
  server_.AddRoute(
      {.path = "/a", .headers = kHtml, .body = "<iframe src=/b></iframe>"});
  server_.AddRoute(
      {.path = "/b", .headers = kHtml, .body = "<iframe src=/a></iframe>"});
  // The iframe's own URL looks harmless; the repeat shows only once the redirect is followed. So
  // this request is made and counted, giving two in all.
  server_.AddRoute({.path = "/c",
                    .headers = kHtml,
                    .body = "<iframe src=/back-to-c></iframe>"});
  server_.AddRedirect("/back-to-c", "/c");
  ASSERT_TRUE(server_.Start());

  // The first row expects a refused connection, so it relies on nothing listening on port 9 of the
  // loopback address.
  const struct {
    std::string url;
    Fate fate;
    // Read as a net error when the fate is kFailed, and as an HTTP status otherwise.
    int status_or_error;
    const char* title;
    std::string note;
    // Counts the document itself, so the page capped at 256 subresources has 257.
    size_t requests;
  } kCases[] = {
      {"http://127.0.0.1:9/", Fate::kFailed, net::ERR_CONNECTION_REFUSED, "",
       "the document did not load (net::ERR_CONNECTION_REFUSED)", 1},
      {server_.GetURL("/missing").spec(), Fate::kAllowed, 404, "Gone", "", 1},
      {server_.GetURL("/error").spec(), Fate::kAllowed, 500, "Broken", "", 1},
      {server_.GetURL("/big-header").spec(), Fate::kFailed,
       net::ERR_RESPONSE_HEADERS_TOO_BIG, "",
       "the document did not load (net::ERR_RESPONSE_HEADERS_TOO_BIG)", 1},
      {server_.GetURL("/loop").spec(), Fate::kFailed,
       net::ERR_TOO_MANY_REDIRECTS, "", "did not load", 1},
      {server_.GetURL("/to-file").spec(), Fate::kFailed,
       net::ERR_UNSAFE_REDIRECT, "", "did not load", 1},
      {server_.GetURL("/plain").spec(), Fate::kAllowed, 200, "",
       "not an HTML document (text/plain); nothing is read from it", 1},
      {server_.GetURL("/huge").spec(), Fate::kAllowed, 200, "",
       "the document is larger than 1048576 bytes; its first 1048576 are read",
       1},
      {server_.GetURL("/deep").spec(), Fate::kAllowed, 200, "",
       "elements nest deeper than 512; the rest of the document is not read",
       1},
      {server_.GetURL("/many").spec(), Fate::kAllowed, 200, "",
       "10000 subresources named; the first 256 are requested", 257},
      {server_.GetURL("/work").spec(), Fate::kAllowed, 200, "Bodies",
       server_.GetURL("/work").spec() +
           ": the parser's work on the document passed 100000000 steps at "
           "line 1, column 96901 (byte 96900); the rest of the document is "
           "not read",
       2},
      {server_.GetURL("/copies").spec(), Fate::kAllowed, 200, "Copies",
       server_.GetURL("/copies").spec() +
           ": the parser's memory for the document passed 134217728 bytes at "
           "line 1, column 8999 (byte 8998); the rest of the document is not "
           "read",
       2},
      {server_.GetURL("/self").spec(), Fate::kAllowed, 200, "",
       "an iframe that would include its own page; not loaded", 1},
      // Iframes that point at each other load once each.
      {server_.GetURL("/a").spec(), Fate::kAllowed, 200, "",
       server_.GetURL("/a").spec() +
           ": an iframe that would include its own page; not loaded",
       2},
      // So does one redirected to its parent's page.
      {server_.GetURL("/c").spec(), Fate::kAllowed, 200, "",
       server_.GetURL("/c").spec() +
           ": an iframe that would include its own page; not loaded",
       2},
      {server_.GetURL("/local").spec(), Fate::kAllowed, 200, "", "", 2},
  };
  // Every row gets a new tab. The last one stays open after the loop and its second request is
  // examined there, so the "/local" row has to remain last.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    PageLoad& load = Load(GURL(c.url));
    ASSERT_EQ(load.requests().size(), c.requests) << Notes(load);
    const PageRequest& document = load.requests().front();
    EXPECT_EQ(document.fate, c.fate);
    EXPECT_EQ(c.fate == Fate::kFailed ? document.net_error : document.status,
              c.status_or_error);
    EXPECT_EQ(base::UTF16ToUTF8(tab_->GetTitle()), c.title);
    EXPECT_NE(Notes(load).find(c.note), std::string::npos) << Notes(load);
    // Searches from the second note on, so a failed load is reported once. With no notes find()
    // returns npos, and adding one wraps to 0, which makes this a search of the whole empty
    // string.
    EXPECT_EQ(Notes(load).find("did not load", Notes(load).find('\n') + 1),
              std::string::npos)
        << Notes(load);
  }
  // A web page may not read local files.
  EXPECT_EQ(PageLoad::FromWebContents(tab_.get())->requests()[1].net_error,
            net::ERR_ACCESS_DENIED);
}

TEST_F(PageLoadTest, AFilePageLoadsItsLocalSubresources) {
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("page.html"),
                              "<title>Local</title><img src=logo.svg>"
                              "<img src=gone.png>"));
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("logo.svg"), "<svg/>"));
  // The path is absolute and starts with a slash, so the URL ends up with the three slashes of a
  // file URL that has no host.
  PageLoad& load =
      Load(GURL("file://" + dir_.GetPath().Append("page.html").value()));
  EXPECT_EQ(tab_->GetTitle(), u"Local");
  ASSERT_EQ(load.requests().size(), 3u);
  EXPECT_EQ(load.requests()[1].fate, Fate::kAllowed);
  // Six is the length of "<svg/>", showing that the file's content was really read.
  EXPECT_EQ(load.requests()[1].bytes, 6);
  EXPECT_EQ(load.requests()[2].net_error, net::ERR_FILE_NOT_FOUND);

  // The next page of the tab has no title until it names one.
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("untitled.html"), "<p>"));
  // Navigates the same tab, since Load() would open a new one with no earlier title to lose. The
  // title is checked right after the call, with no turn of the message loop between them.
  tab_->NavigatePrimaryPage(
      GURL("file://" + dir_.GetPath().Append("untitled.html").value()));
  EXPECT_EQ(tab_->GetTitle(), u"");
}

// A document lives at the URL it lands on: its relative subresources, their
// initiator and top-frame origin, its child frames, the history entry and the
// omnibox all take it, through redirects across paths and hosts.
TEST_F(PageLoadTest, ARedirectedDocumentLivesAtItsFinalUrl) {
  const std::map<std::string, std::string> kHtml = {
      {"Content-Type", "text/html"}};
  // Both servers offer the same two pages, so the cases differ only in how the page is reached and
  // on which host it lands.
  const auto add_pages = [&kHtml](TestHttpServer& server) {
    server.AddRoute({.path = "/sub/page.html",
                     .headers = kHtml,
                     .body = "<title>Landed</title><img src=logo.png>"
                             "<iframe src=frame.html></iframe>"});
    server.AddRoute({.path = "/sub/frame.html",
                     .headers = kHtml,
                     .body = "<img src=in-frame.png>"});
  };
  // The landing server is reached as "localhost", another host than the
  // first server's 127.0.0.1.
  TestHttpServer landing;
  add_pages(landing);
  // A relative redirect: ".." against "/y/hop3" leads to the root, giving "/sub/page.html".
  landing.AddRedirect("/y/hop3", "../sub/page.html");
  // Has to start before the other server's routes are added, because its port is part of the
  // redirect from "/x/hop2".
  ASSERT_TRUE(landing.Start());
  const std::string landing_host =
      "http://localhost:" + std::to_string(landing.port());
  add_pages(server_);
  server_.AddRedirect("/start", "/sub/page.html");
  server_.AddRedirect("/hop1", "/x/hop2");
  server_.AddRedirect("/x/hop2", landing_host + "/y/hop3");
  ASSERT_TRUE(server_.Start());

  const struct {
    GURL start;
    GURL final_url;
    const TestHttpServer* landed_on;
  } kCases[] = {
      {server_.GetURL("/start"), server_.GetURL("/sub/page.html"), &server_},
      {server_.GetURL("/hop1"), GURL(landing_host + "/sub/page.html"),
       &landing},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.start.spec());
    client_.seen.clear();
    client_.factories.clear();
    // The servers' logs keep growing, so the current length marks where this case's requests
    // begin.
    const size_t asked_before = c.landed_on->GetRequests().size();
    PageLoad& load = Load(c.start);
    const std::string origin = url::Origin::Create(c.final_url).Serialize();

    // The redirected page is one request however many hops it took. The others are its image, its
    // frame and the frame's image.
    ASSERT_EQ(load.requests().size(), 4u) << Notes(load);
    EXPECT_EQ(load.requests()[0].redirected_to, c.final_url);
    EXPECT_EQ(load.requests()[1].url, c.final_url.Resolve("logo.png"));
    EXPECT_EQ(load.requests()[2].url, c.final_url.Resolve("frame.html"));
    // This image is relative to the frame, but the frame lies in the same directory as the page,
    // so resolving against the page's URL gives the same result.
    EXPECT_EQ(load.requests()[3].url, c.final_url.Resolve("in-frame.png"));
    std::vector<std::string> paths;
    const std::vector<TestHttpServer::Request> asked =
        c.landed_on->GetRequests();
    for (size_t i = asked_before; i < asked.size(); ++i) {
      // Not the redirects on the way.
      if (base::StartsWith(asked[i].path, "/sub/")) {
        paths.push_back(asked[i].path);
      }
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/sub/frame.html", "/sub/in-frame.png",
                                        "/sub/logo.png", "/sub/page.html"}));

    // Every request but the page's own is initiated by the final origin,
    // and every factory made after the redirect isolates by it.
    for (const auto& seen : client_.seen) {
      if (seen.url != c.start.spec()) {
        EXPECT_EQ(seen.initiator, origin) << seen.url;
      }
    }
    // The first factory is made for the navigation to the start URL, before any redirect is known,
    // so the loop begins at index 1.
    ASSERT_GE(client_.factories.size(), 3u);
    for (size_t i = 1; i < client_.factories.size(); ++i) {
      EXPECT_EQ(client_.factories[i].top_frame_origin, origin) << i;
    }
    EXPECT_EQ(load.requests()[1].initiator->Serialize(), origin);

    // The platform's session history and frames hold where it landed.
    EXPECT_EQ(tab_->GetController().GetLastCommittedEntry()->GetURL(),
              c.final_url);
    EXPECT_EQ(tab_->GetVisibleURL(), c.final_url);
    EXPECT_EQ(tab_->GetPrimaryMainFrame()->GetLastCommittedOrigin().Serialize(),
              origin);
    ASSERT_EQ(load.main_frame()->children().size(), 1u);
    EXPECT_EQ(load.main_frame()
                  ->children()[0]
                  ->frame()
                  ->GetLastCommittedOrigin()
                  .Serialize(),
              origin);
    EXPECT_EQ(tab_->GetTitle(), u"Landed");
  }
}

// Two requests to one URL each have their own fate, and a redirected one
// keeps its own: an image at the script's URL is allowed while the script is
// blocked, and an image redirected to another image's URL is two requests.
TEST_F(PageLoadTest, EachRequestHasItsOwnFate) {
  server_.AddRoute({.path = "/page.html",
                    .headers = {{"Content-Type", "text/html"}},
                    .body = "<img src=/ad.js><script src=/ad.js></script>"
                            "<img src=/moved.png><img src=/logo.png>"});
  server_.AddRoute({.path = "/ad.js", .body = "js"});
  server_.AddRoute({.path = "/logo.png", .body = "png"});
  server_.AddRedirect("/moved.png", "/logo.png");
  ASSERT_TRUE(server_.Start());
  PageLoad& load = Load(server_.GetURL("/page.html"));
  // The redirected image is one entry that remembers its target, separate from the entry for the
  // image that names the target directly.
  ASSERT_EQ(load.requests().size(), 5u) << Notes(load);
  const struct {
    const char* destination;
    const char* path;
    Fate fate;
    const char* redirected_to;
  } kExpected[] = {
      {"document", "/page.html", Fate::kAllowed, ""},
      {"image", "/ad.js", Fate::kAllowed, ""},
      {"script", "/ad.js", Fate::kBlocked, ""},
      {"image", "/moved.png", Fate::kAllowed, "/logo.png"},
      {"image", "/logo.png", Fate::kAllowed, ""},
  };
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const PageRequest& request = load.requests()[i];
    EXPECT_EQ(request.destination, kExpected[i].destination) << i;
    EXPECT_EQ(request.url.path(), kExpected[i].path) << i;
    EXPECT_EQ(request.fate, kExpected[i].fate) << i;
    EXPECT_EQ(
        request.redirected_to.is_empty() ? "" : request.redirected_to.path(),
        kExpected[i].redirected_to)
        << i;
  }
  // The two bytes are the body "js": the image at the script's URL was fetched although the script
  // itself was blocked.
  EXPECT_EQ(load.requests()[1].bytes, 2);
  std::vector<std::string> paths = Paths();
  std::sort(paths.begin(), paths.end());
  // "/logo.png" is there twice, once through the redirect and once directly, while "/ad.js" is
  // there once, for the image alone.
  EXPECT_EQ(paths, (std::vector<std::string>{"/ad.js", "/logo.png", "/logo.png",
                                             "/moved.png", "/page.html"}));
}

// Pages that name more than a page may load, at every level: the load ends
// with what fits, each cap a single note with a count, and the server's log
// shows how much was asked.
TEST_F(PageLoadTest, CapsBoundTheWholePage) {
  const std::map<std::string, std::string> kHtml = {
      {"Content-Type", "text/html"}};
  // Each level names 300 iframes of new URLs, relative to its own.
  std::string bomb;
  // The trailing slash makes each child a directory, so its own names resolve one level deeper, as
  // in "/bomb/f0/f1/". No frame repeats an ancestor's URL, and the frame cap is what ends the
  // load.
  for (int i = 0; i < 300; ++i) {
    bomb += "<iframe src=f" + std::to_string(i) + "/></iframe>";
  }
  // Each level names 10 iframes and 10,000 images.
  std::string many;
  // The iframes come before the images, so all ten are among the first 256 subresources that a
  // document may request.
  for (int i = 0; i < 10; ++i) {
    many += "<iframe src=d" + std::to_string(i) + "/></iframe>";
  }
  for (int i = 0; i < 10'000; ++i) {
    many += "<img src=/pixel/" + std::to_string(i) + ".png>";
  }
  // 50,000 elements in 150 KB: their DOM holds many times the text.
  std::string dense;
  for (int i = 0; i < 50'000; ++i) {
    dense += "<p>";
  }
  std::string dense_frames;
  for (int i = 0; i < 8; ++i) {
    dense_frames += "<iframe src=/dense/" + std::to_string(i) + "></iframe>";
  }
  server_.AddRoute(
      {.path = "/bomb/", .headers = kHtml, .body = bomb, .prefix = true});
  server_.AddRoute(
      {.path = "/many/", .headers = kHtml, .body = many, .prefix = true});
  server_.AddRoute(
      {.path = "/dense/", .headers = kHtml, .body = dense, .prefix = true});
  server_.AddRoute(
      {.path = "/dense-frames", .headers = kHtml, .body = dense_frames});
  ASSERT_TRUE(server_.Start());

  // The 25501 is the 157 iframes of the main frame that do not load (256 less 99), plus 256 in
  // each of the 99 that do, 25,344. For "/many/", 257 and two frames' 256 make 769, so 231 of the
  // third frame's requests still fit, its ten iframes among them.
  const struct {
    const char* path;
    // Of the server's log, those under `asked_under`.
    const char* asked_under;
    // Counts log entries under the prefix and nothing else. Images at "/pixel/" are left out, and
    // so is "/dense-frames" itself, which gives 8 documents there against 9 requests.
    size_t documents_asked;
    size_t requests;
    std::string note;
    // A cap the page does not reach.
    std::string no_note;
  } kCases[] = {
      // 99 of the main frame's 256 iframes load; their own 256 each do not.
      {"/bomb/", "/bomb/", kMaxFramesPerPage, kMaxFramesPerPage,
       ": an iframe past the page's 100 frames; not loaded (25501 in all)",
       "a request past"},
      // The main frame's 257 requests and three frames' 256 each reach the
      // cap: the main frame, its 10 frames and the first three's 30.
      {"/many/", "/many/", 41, kMaxRequestsPerPage,
       ": a request past the page's 1000; not made (", "frames; not loaded"},
      {"/dense-frames", "/dense/", 8, 9,
       ": past the 33554432 bytes the page's documents may hold; the "
       "document is cut there (",
       "a request past"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    // All cases share one server and its log, so only the entries from here on belong to this
    // case.
    const size_t asked_before = server_.GetRequests().size();
    PageLoad& load = Load(server_.GetURL(c.path));
    EXPECT_EQ(load.requests().size(), c.requests);
    size_t documents = 0;
    const std::vector<TestHttpServer::Request> asked = server_.GetRequests();
    for (size_t i = asked_before; i < asked.size(); ++i) {
      documents += base::StartsWith(asked[i].path, c.asked_under) ? 1 : 0;
    }
    EXPECT_EQ(documents, c.documents_asked);
    EXPECT_NE(Notes(load).find(c.note), std::string::npos) << Notes(load);
    EXPECT_EQ(Notes(load).find(c.no_note), std::string::npos) << Notes(load);
    // One note per frame at most (the reader's), and one per cap.
    EXPECT_LE(load.notes().size(), kMaxFramesPerPage + 3);
    // Zero is allowed: a page may use up its room but not overdraw it, even when a document was
    // cut.
    EXPECT_GE(load.room(), 0);
  }
}

}  // namespace
}  // namespace content
