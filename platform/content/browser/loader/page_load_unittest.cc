#include "content/browser/loader/page_load.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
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
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/html/media/welm_video_rect_reporter.h"

namespace content {
namespace {

using welm::test::TestHttpServer;
using Fate = PageRequest::Fate;

// An interceptor as the embedder's would be: it sees every factory made and
// every request, and fails those for "/ad.js" as blocked by the client.
class InterceptingClient : public ContentBrowserClient {
 public:
  struct Seen {
    URLLoaderFactoryType type;
    std::string url;
    int resource_type;
    std::string initiator;
  };

  void WillCreateURLLoaderFactory(
      Profile* browser_context,
      RenderFrameHost* frame,
      URLLoaderFactoryType type,
      const net::IsolationInfo& isolation_info,
      network::URLLoaderFactoryBuilder& factory_builder) override {
    EXPECT_TRUE(frame);
    factory_builder.Append(base::BindOnce(
        [](InterceptingClient* client, URLLoaderFactoryType type,
           scoped_refptr<network::SharedURLLoaderFactory> next)
            -> scoped_refptr<network::SharedURLLoaderFactory> {
          return base::MakeRefCounted<Layer>(client, type, std::move(next));
        },
        this, type));
  }

  std::vector<Seen> seen;

 private:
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
      if (request.url.path() == "/ad.js") {
        return network::CreateFailingURLLoader(client,
                                               net::ERR_BLOCKED_BY_CLIENT);
      }
      return next_->CreateLoaderAndStart(request, client, annotation);
    }

   private:
    ~Layer() override = default;
    InterceptingClient* const client_;
    const URLLoaderFactoryType type_;
    const scoped_refptr<network::SharedURLLoaderFactory> next_;
  };
};

class PageLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    SetPageLoader(&loader_);
    SetBrowserClient(&client_);
    profile_ = std::make_unique<Profile>(
        dir_.GetPath(), nullptr,
        base::MakeRefCounted<network::NetworkURLLoaderFactory>());
  }
  void TearDown() override {
    tab_.reset();
    SetBrowserClient(nullptr);
    SetPageLoader(nullptr);
  }

  // Opens `url` in a new tab and runs until its page has loaded.
  PageLoad& Load(const GURL& url) {
    tab_ = std::make_unique<WebContents>(profile_.get(), GURL());
    MediaWebContentsObserver::CreateForWebContents(tab_.get());
    tab_->NavigatePrimaryPage(url);
    const base::TimeTicks give_up = base::TimeTicks::Now() + base::Seconds(30);
    while (base::TimeTicks::Now() < give_up) {
      PageLoad* load = PageLoad::FromWebContents(tab_.get());
      if (load && load->finished()) {
        break;
      }
      base::RunLoop loop;
      base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE, loop.QuitClosure(), base::Milliseconds(5));
      loop.Run();
    }
    PageLoad* load = PageLoad::FromWebContents(tab_.get());
    EXPECT_TRUE(load && load->finished()) << url.spec();
    return *load;
  }

  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& request : server_.GetRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }

  static std::string Notes(const PageLoad& load) {
    std::string out;
    for (const std::string& note : load.notes()) {
      out += note + "\n";
    }
    return out;
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  TestHttpServer server_;
  DocumentPageLoader loader_;
  InterceptingClient client_;
  std::unique_ptr<Profile> profile_;
  std::unique_ptr<WebContents> tab_;
};

TEST_F(PageLoadTest, DocumentAndSubresourcesGoThroughTheInterceptors) {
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
  ASSERT_EQ(load.requests().size(), 6u) << Notes(load);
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
  EXPECT_EQ(client_.seen.size(), 6u);
}

TEST_F(PageLoadTest, AnAutoplayVideoWithABoxPlaysAndReportsItsRectangle) {
  server_.AddRoute({.path = "/call.html",
                    .headers = {{"Content-Type", "text/html"}},
                    .body = "<video width=640 height=360 autoplay></video>"
                            "<video autoplay></video>"});
  ASSERT_TRUE(server_.Start());
  PageLoad& load = Load(server_.GetURL("/call.html"));
  EXPECT_EQ(
      MediaWebContentsObserver::FromWebContents(tab_.get())->player_count(),
      1u);
  blink::Document* document = load.main_frame()->document();
  ASSERT_TRUE(document);
  const blink::HTMLVideoElement* video = nullptr;
  std::vector<const blink::Node*> stack = {document};
  while (!stack.empty()) {
    const auto* node = static_cast<const blink::ContainerNode*>(stack.back());
    stack.pop_back();
    for (const auto& child : node->children()) {
      const auto* element = static_cast<const blink::Element*>(child.get());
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
  std::string deep;
  for (int i = 0; i < 10'000; ++i) {
    deep += "<div>";
  }
  std::string many;
  for (int i = 0; i < 10'000; ++i) {
    many += "<img src=/i" + std::to_string(i) + ".png>";
  }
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
  server_.AddRoute(
      {.path = "/huge", .headers = kHtml, .body_size = 50 * 1024 * 1024});
  server_.AddRoute({.path = "/deep", .headers = kHtml, .body = deep});
  server_.AddRoute({.path = "/many", .headers = kHtml, .body = many});
  server_.AddRoute({.path = "/self",
                    .headers = kHtml,
                    .body = "<iframe src=/self#again></iframe>"});
  server_.AddRoute({.path = "/local",
                    .headers = kHtml,
                    .body = "<img src=file:///etc/passwd>"});
  ASSERT_TRUE(server_.Start());

  const struct {
    std::string url;
    Fate fate;
    int status_or_error;
    const char* title;
    const char* note;
    size_t requests;
  } kCases[] = {
      {"http://127.0.0.1:9/", Fate::kFailed, net::ERR_CONNECTION_REFUSED, "",
       "the document did not load (net::ERR_CONNECTION_REFUSED)", 1},
      {server_.GetURL("/missing").spec(), Fate::kAllowed, 404, "Gone", "", 1},
      {server_.GetURL("/error").spec(), Fate::kAllowed, 500, "Broken", "", 1},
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
      {server_.GetURL("/self").spec(), Fate::kAllowed, 200, "",
       "an iframe that would include its own page; not loaded", 1},
      {server_.GetURL("/local").spec(), Fate::kAllowed, 200, "", "", 2},
  };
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
  PageLoad& load =
      Load(GURL("file://" + dir_.GetPath().Append("page.html").value()));
  EXPECT_EQ(tab_->GetTitle(), u"Local");
  ASSERT_EQ(load.requests().size(), 3u);
  EXPECT_EQ(load.requests()[1].fate, Fate::kAllowed);
  EXPECT_EQ(load.requests()[1].bytes, 6);
  EXPECT_EQ(load.requests()[2].net_error, net::ERR_FILE_NOT_FOUND);

  // The next page of the tab has no title until it names one.
  ASSERT_TRUE(base::WriteFile(dir_.GetPath().Append("untitled.html"), "<p>"));
  tab_->NavigatePrimaryPage(
      GURL("file://" + dir_.GetPath().Append("untitled.html").value()));
  EXPECT_EQ(tab_->GetTitle(), u"");
}

}  // namespace
}  // namespace content
