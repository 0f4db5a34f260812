#include "content/browser/loader/page_load.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/profiles/profile.h"
#include "content/browser/loader/frame_load.h"
#include "content/browser/media/media_web_contents_observer.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/media_player_id.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "net/base/isolation_info.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/failing_url_loader.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "third_party/blink/public/mojom/loader/resource_load_info.mojom-shared.h"
#include "third_party/blink/renderer/core/dom/document.h"
#include "third_party/blink/renderer/core/frame/local_frame.h"
#include "third_party/blink/renderer/core/frame/local_frame_view.h"
#include "third_party/blink/renderer/core/html/html_element.h"
#include "third_party/blink/renderer/core/html/html_frame_owner_element.h"
#include "third_party/blink/renderer/core/html/media/html_video_element.h"
#include "third_party/blink/renderer/core/layout/layout_video.h"
#include "third_party/blink/renderer/core/page/page.h"

namespace content {
namespace {

const void* const kPageLoadKey = &kPageLoadKey;

// Child frames are hosted as if in a renderer process of their own.
constexpr int kChildFramesProcessId = 3;
// The stand-in lays out no page: frames get a view of this size, and videos
// with a width and a height a box of that size, one under the other.
constexpr gfx::Size kViewportSize(1280, 720);
constexpr int kBodyMargin = 8;
// A file read at most this far; past it the read fails.
constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("page_load",
                                        "A page and what it names.");

int NextChildFrameRoutingId() {
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

std::string AcceptFor(const std::string& destination) {
  if (destination == "document" || destination == "iframe") {
    return "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
  }
  if (destination == "image") {
    return "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8";
  }
  if (destination == "style") {
    return "text/css,*/*;q=0.1";
  }
  return "*/*";
}

std::string MimeTypeForFile(const base::FilePath& path) {
  const std::string name = base::ToLowerASCII(path.value());
  static constexpr std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html"},     {".htm", "text/html"},
      {".svg", "image/svg+xml"},  {".png", "image/png"},
      {".gif", "image/gif"},      {".jpg", "image/jpeg"},
      {".js", "text/javascript"}, {".css", "text/css"},
      {".wav", "audio/wav"},      {".webm", "video/webm"},
      {".txt", "text/plain"}};
  for (const auto& [suffix, type] : kTypes) {
    if (base::EndsWith(name, suffix)) {
      return type;
    }
  }
  return "application/octet-stream";
}

// The file a file: URL names; empty for one that names none.
base::FilePath FilePathFromURL(const GURL& url) {
  if (!url.SchemeIsFile() ||
      (!url.host().empty() && url.host() != "localhost")) {
    return base::FilePath();
  }
  const std::string path = url.path();
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() &&
        base::IsHexDigit(path[i + 1]) && base::IsHexDigit(path[i + 2])) {
      decoded += static_cast<char>(base::HexDigitToInt(path[i + 1]) * 16 +
                                   base::HexDigitToInt(path[i + 2]));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  if (decoded.empty() || decoded.find('\0') != std::string::npos) {
    return base::FilePath();
  }
  return base::FilePath(decoded);
}

struct FileRead {
  int error = net::OK;
  std::string body;
};

FileRead ReadFile(const base::FilePath& path) {
  FileRead read;
  if (path.empty()) {
    read.error = net::ERR_INVALID_URL;
  } else if (base::DirectoryExists(path) || !base::PathExists(path)) {
    read.error = net::ERR_FILE_NOT_FOUND;
  } else if (!base::ReadFileToStringWithMaxSize(path, &read.body,
                                                kMaxFileBytes)) {
    read.error = base::PathExists(path) && !read.body.empty()
                     ? net::ERR_FILE_TOO_BIG
                     : net::ERR_ACCESS_DENIED;
    read.body.clear();
  }
  return read;
}

// The platform's file URL loader: the file is read on the thread pool.
class FileURLLoader : public network::mojom::URLLoader {
 public:
  FileURLLoader(const GURL& url, network::mojom::URLLoaderClient* client)
      : client_(client), path_(FilePathFromURL(url)) {
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadFile, path_),
        base::BindOnce(&FileURLLoader::OnRead, weak_factory_.GetWeakPtr()));
  }

  void FollowRedirect(const std::vector<std::string>&) override {}

 private:
  void OnRead(FileRead read) {
    if (read.error != net::OK) {
      client_->OnComplete(network::URLLoaderCompletionStatus(read.error));
      return;
    }
    auto head = std::make_unique<network::mojom::URLResponseHead>();
    head->headers =
        base::MakeRefCounted<net::HttpResponseHeaders>("HTTP/1.1 200 OK");
    head->mime_type = MimeTypeForFile(path_);
    head->content_length = static_cast<int64_t>(read.body.size());
    base::WeakPtr<FileURLLoader> weak = weak_factory_.GetWeakPtr();
    client_->OnReceiveResponse(std::move(head));
    if (!weak) {
      return;
    }
    if (!read.body.empty()) {
      client_->OnReceiveData(read.body);
      if (!weak) {
        return;
      }
    }
    network::URLLoaderCompletionStatus status(net::OK);
    status.decoded_body_length = static_cast<int64_t>(read.body.size());
    status.encoded_body_length = status.decoded_body_length;
    status.encoded_data_length = status.decoded_body_length;
    client_->OnComplete(status);
  }

  const raw_ptr<network::mojom::URLLoaderClient> client_;
  const base::FilePath path_;
  base::WeakPtrFactory<FileURLLoader> weak_factory_{this};
};

// Below every interceptor: where a page's requests leave for the network
// (http, https) or the disk (file). It notes each request that gets here.
class PageTerminalFactory : public network::SharedURLLoaderFactory {
 public:
  PageTerminalFactory(scoped_refptr<network::SharedURLLoaderFactory> network,
                      base::WeakPtr<PageLoad> page)
      : network_(std::move(network)), page_(std::move(page)) {}

  std::unique_ptr<network::mojom::URLLoader> CreateLoaderAndStart(
      const network::ResourceRequest& request,
      network::mojom::URLLoaderClient* client,
      const net::MutableNetworkTrafficAnnotationTag& traffic_annotation)
      override {
    if (page_) {
      page_->OnRequestLeft(request.url);
    }
    if (request.url.SchemeIsFile()) {
      return std::make_unique<FileURLLoader>(request.url, client);
    }
    if (!network_) {
      return network::CreateFailingURLLoader(client, net::ERR_FAILED);
    }
    return network_->CreateLoaderAndStart(request, client, traffic_annotation);
  }

 private:
  ~PageTerminalFactory() override = default;

  const scoped_refptr<network::SharedURLLoaderFactory> network_;
  const base::WeakPtr<PageLoad> page_;
};

bool IsHtml(const std::string& mime_type) {
  // A response that names no type is read as HTML, as sniffing would mostly
  // find.
  return mime_type.empty() || mime_type == "text/html" ||
         mime_type == "application/xhtml+xml";
}

bool IsSameDocumentUrl(const GURL& a, const GURL& b) {
  GURL::Replacements no_ref;
  no_ref.ClearRef();
  return a.ReplaceComponents(no_ref) == b.ReplaceComponents(no_ref);
}

std::optional<int> PixelAttribute(const blink::Element& element,
                                  const char* name) {
  const std::string& text = element.getAttribute(name);
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), base::IsAsciiDigit<char>)) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  return value > 0 ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// One request of a frame: its client, towards the frame's factory.
class ResourceLoad : public network::mojom::URLLoaderClient {
 public:
  ResourceLoad(FrameLoad* frame,
               size_t request_index,
               network::ResourceRequest request,
               bool keeps_body)
      : frame_(frame),
        request_index_(request_index),
        request_(std::move(request)),
        keeps_body_(keeps_body) {}

  void Start(network::SharedURLLoaderFactory* factory) {
    loader_ = factory->CreateLoaderAndStart(
        request_, this,
        net::MutableNetworkTrafficAnnotationTag(kTrafficAnnotation));
  }

  bool done() const { return done_; }
  bool truncated() const { return truncated_; }
  const std::string& mime_type() const { return mime_type_; }
  std::string TakeBody() { return std::move(body_); }

  // network::mojom::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    if (++redirects_ > kMaxRedirects) {
      Finish(net::ERR_TOO_MANY_REDIRECTS);
      return;
    }
    // Only http and https may follow a redirect, and only to http or https.
    if (!redirect_info.new_url.SchemeIsHTTPOrHTTPS()) {
      Finish(net::ERR_UNSAFE_REDIRECT);
      return;
    }
    loader_->FollowRedirect({});
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    Record().status = head->headers ? head->headers->response_code() : 200;
    mime_type_ = head->mime_type;
  }

  void OnReceiveData(std::string_view data) override {
    Record().bytes += static_cast<int64_t>(data.size());
    if (!keeps_body_) {
      return;
    }
    const size_t room = static_cast<size_t>(kMaxDocumentBytes) - body_.size();
    body_.append(data.substr(0, std::min(room, data.size())));
    if (data.size() > room) {
      truncated_ = true;
      Finish(net::OK);
    }
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    Finish(status.error_code);
  }

 private:
  PageRequest& Record();
  void Finish(int net_error);

  const raw_ptr<FrameLoad> frame_;
  const size_t request_index_;
  const network::ResourceRequest request_;
  const bool keeps_body_;
  std::unique_ptr<network::mojom::URLLoader> loader_;
  int redirects_ = 0;
  bool done_ = false;
  bool truncated_ = false;
  std::string mime_type_;
  std::string body_;
};

PageRequest& ResourceLoad::Record() {
  return frame_->page_->request(request_index_);
}

void ResourceLoad::Finish(int net_error) {
  if (done_) {
    return;
  }
  done_ = true;
  // Cancels what is still under way; no client call follows.
  loader_.reset();
  PageRequest& record = Record();
  if (net_error == net::ERR_BLOCKED_BY_CLIENT) {
    record.fate = PageRequest::Fate::kBlocked;
    // A redirect of a request that went out may have been the one blocked.
    frame_->page_->TakeLeft(request_.url);
  } else if (net_error == net::OK) {
    record.fate = frame_->page_->TakeLeft(request_.url)
                      ? PageRequest::Fate::kAllowed
                      : PageRequest::Fate::kStub;
  } else {
    record.fate = PageRequest::Fate::kFailed;
    record.net_error = net_error;
    // A request that went out and failed is no longer to be matched.
    frame_->page_->TakeLeft(request_.url);
  }
  // The frame may go on synchronously; this object stays until the frame
  // goes.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&FrameLoad::OnResourceDone,
                                frame_->weak_factory_.GetWeakPtr()));
}

// FrameLoad
// -----------------------------------------------------------------------------

FrameLoad::FrameLoad(PageLoad* page,
                     RenderFrameHost* frame,
                     std::unique_ptr<RenderFrameHost> owned_frame,
                     FrameLoad* parent,
                     const GURL& url,
                     int depth)
    : page_(page),
      frame_(frame),
      owned_frame_(std::move(owned_frame)),
      parent_(parent),
      url_(url),
      depth_(depth) {}

FrameLoad::~FrameLoad() = default;

blink::Document* FrameLoad::document() const {
  return blink_frame_ ? blink_frame_->GetDocument() : nullptr;
}

scoped_refptr<network::SharedURLLoaderFactory> FrameLoad::MakeFactory(
    bool navigation) {
  Profile* const profile = frame_->GetBrowserContext();
  const url::Origin top_frame_origin =
      page_->main_frame() && page_->main_frame() != this
          ? page_->main_frame()->frame()->GetLastCommittedOrigin()
          : url::Origin::Create(url_);
  network::URLLoaderFactoryBuilder builder;
  if (ContentBrowserClient* client = GetBrowserClient()) {
    client->WillCreateURLLoaderFactory(
        profile, frame_,
        navigation
            ? ContentBrowserClient::URLLoaderFactoryType::kNavigation
            : ContentBrowserClient::URLLoaderFactoryType::kDocumentSubResource,
        net::IsolationInfo::CreateForTopFrame(top_frame_origin), builder);
  }
  return std::move(builder).Finish(base::MakeRefCounted<PageTerminalFactory>(
      profile ? profile->GetURLLoaderFactory() : nullptr, page_->GetWeakPtr()));
}

void FrameLoad::Start(size_t request_index) {
  network::ResourceRequest request;
  request.url = url_;
  request.resource_type =
      static_cast<int>(parent_ ? blink::mojom::ResourceType::kSubFrame
                               : blink::mojom::ResourceType::kMainFrame);
  request.headers.SetHeader("Accept", AcceptFor("document"));
  if (parent_) {
    request.request_initiator = parent_->frame()->GetLastCommittedOrigin();
    request.referrer = parent_->url_;
  }
  request.trusted_params = network::ResourceRequest::TrustedParams{
      net::IsolationInfo::CreateForTopFrame(
          parent_ ? page_->main_frame()->frame()->GetLastCommittedOrigin()
                  : url::Origin::Create(url_))};
  document_request_ = request_index;
  loads_.push_back(std::make_unique<ResourceLoad>(this, request_index,
                                                  std::move(request), true));
  next_to_start_ = 1;
  // Kept for the request's life: an interceptor may forward it later.
  navigation_factory_ = MakeFactory(/*navigation=*/true);
  loads_.front()->Start(navigation_factory_.get());
}

bool FrameLoad::finished() const {
  // The document's end is handled in a task of its own.
  if (!document_handled_ || reading_) {
    return false;
  }
  for (const auto& load : loads_) {
    if (!load->done()) {
      return false;
    }
  }
  for (const auto& child : children_) {
    if (!child->finished()) {
      return false;
    }
  }
  return true;
}

void FrameLoad::OnResourceDone() {
  if (!document_handled_ && !loads_.empty() && loads_.front()->done()) {
    document_handled_ = true;
    OnDocumentLoaded();
  }
  StartQueued();
}

void FrameLoad::OnDocumentLoaded() {
  ResourceLoad& load = *loads_.front();
  const PageRequest& record = page_->request(document_request_);
  if (record.fate == PageRequest::Fate::kBlocked ||
      record.fate == PageRequest::Fate::kFailed) {
    page_->AddNote(url_.spec() + ": the document did not load" +
                   (record.net_error
                        ? " (" + net::ErrorToString(record.net_error) + ")"
                        : std::string()));
    return;
  }
  if (!IsHtml(load.mime_type())) {
    page_->AddNote(url_.spec() + ": not an HTML document (" + load.mime_type() +
                   "); nothing is read from it");
    return;
  }
  if (load.truncated()) {
    page_->AddNote(url_.spec() + ": the document is larger than " +
                   std::to_string(kMaxDocumentBytes) + " bytes; its first " +
                   std::to_string(kMaxDocumentBytes) + " are read");
  }
  reading_ = true;
  // A hostile document may keep the parser busy for a while: it does not hold
  // up the browser's exit.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
      base::BindOnce([](std::string body) { return ReadHtmlDocument(body); },
                     load.TakeBody()),
      base::BindOnce(&FrameLoad::OnDocumentRead, weak_factory_.GetWeakPtr()));
}

void FrameLoad::OnDocumentRead(HtmlReading reading) {
  reading_ = false;
  title_ = reading.title;
  if (reading.depth_capped) {
    page_->AddNote(url_.spec() + ": elements nest deeper than " +
                   std::to_string(kMaxDomDepth) +
                   "; the rest of the document is not read");
  }
  if (reading.time_capped) {
    page_->AddNote(url_.spec() + ": reading the document took more than " +
                   std::to_string(kMaxReadCpuTime.count()) +
                   " ms; it is not read");
  }
  if (reading.attributes_capped) {
    page_->AddNote(url_.spec() + ": an element has more than " +
                   std::to_string(kMaxAttributesPerElement) +
                   " attributes; the first " +
                   std::to_string(kMaxAttributesPerElement) + " are kept");
  }
  if (reading.elements_parsed > reading.elements.size()) {
    page_->AddNote(url_.spec() + ": " +
                   std::to_string(reading.elements_parsed) +
                   " elements; the first " + std::to_string(kMaxDomElements) +
                   " are kept in the document");
  }
  if (reading.subresources_named > reading.subresources.size()) {
    page_->AddNote(
        url_.spec() + ": " + std::to_string(reading.subresources_named) +
        " subresources named; the first " +
        std::to_string(kMaxSubresourcesPerDocument) + " are requested");
  }
  BuildDom(reading);
  if (!parent_) {
    page_->OnMainDocumentRead(title_);
  }
  RequestSubresources(reading);
  StartVideos();
}

void FrameLoad::BuildDom(const HtmlReading& reading) {
  blink_page_ = std::make_unique<blink::Page>();
  blink_frame_ =
      std::make_unique<blink::LocalFrame>(blink_page_.get(), nullptr, nullptr);
  blink_frame_->CreateView(kViewportSize);
  blink::Document& document = *blink_frame_->GetDocument();
  std::vector<blink::Element*> made;
  made.reserve(reading.elements.size());
  for (const HtmlElement& element : reading.elements) {
    blink::ContainerNode* parent =
        element.parent < 0 ? static_cast<blink::ContainerNode*>(&document)
                           : made[element.parent];
    std::unique_ptr<blink::Element> node;
    if (element.tag == "video") {
      node = std::make_unique<blink::HTMLVideoElement>(document);
    } else if (element.tag == "iframe") {
      node = std::make_unique<blink::HTMLIFrameElement>(document, element.tag);
    } else {
      node = std::make_unique<blink::HTMLElement>(document, element.tag);
    }
    for (const auto& [name, value] : element.attributes) {
      node->setAttribute(name, value);
    }
    made.push_back(parent->AppendChild(std::move(node)));
  }
  elements_ = std::move(made);
}

void FrameLoad::RequestSubresources(const HtmlReading& reading) {
  const url::Origin initiator = frame_->GetLastCommittedOrigin();
  for (const HtmlSubresource& subresource : reading.subresources) {
    const GURL url = url_.Resolve(subresource.url);
    // data:, about: and script URLs are no requests.
    if (url.is_valid() && !url.SchemeIsHTTPOrHTTPS() && !url.SchemeIsFile()) {
      continue;
    }
    PageRequest record;
    record.destination = subresource.destination;
    record.resource_type = subresource.resource_type;
    record.url = url.is_valid() ? url : GURL();
    record.frame_depth = depth_;
    if (!url.is_valid()) {
      page_->AddNote(url_.spec() + ": \"" + subresource.url +
                     "\" is not a valid URL; not requested");
      continue;
    }
    // A web page may not load local files.
    if (url.SchemeIsFile() && !url_.SchemeIsFile()) {
      record.fate = PageRequest::Fate::kFailed;
      record.net_error = net::ERR_ACCESS_DENIED;
      page_->AddRequest(std::move(record));
      continue;
    }
    if (subresource.destination == "iframe") {
      RequestChildFrame(url, std::move(record));
      continue;
    }
    network::ResourceRequest request;
    request.url = url;
    request.resource_type = subresource.resource_type;
    request.request_initiator = initiator;
    request.referrer = url_.SchemeIsHTTPOrHTTPS() ? url_ : GURL();
    request.headers.SetHeader("Accept", AcceptFor(subresource.destination));
    const size_t index = page_->AddRequest(std::move(record));
    if (!subresource_factory_) {
      subresource_factory_ = MakeFactory(/*navigation=*/false);
    }
    loads_.push_back(
        std::make_unique<ResourceLoad>(this, index, std::move(request), false));
  }
  StartQueued();
}

void FrameLoad::StartQueued() {
  size_t in_flight = 0;
  for (size_t i = 1; i < next_to_start_; ++i) {
    in_flight += loads_[i]->done() ? 0 : 1;
  }
  while (next_to_start_ < loads_.size() && in_flight < kMaxRequestsInFlight) {
    loads_[next_to_start_++]->Start(subresource_factory_.get());
    ++in_flight;
  }
}

void FrameLoad::RequestChildFrame(const GURL& url, PageRequest record) {
  for (const FrameLoad* frame = this; frame; frame = frame->parent_) {
    if (IsSameDocumentUrl(frame->url_, url)) {
      page_->AddNote(url.spec() +
                     ": an iframe that would include its own page; not loaded");
      return;
    }
  }
  if (depth_ + 1 > kMaxFrameDepth) {
    page_->AddNote(url.spec() + ": an iframe deeper than " +
                   std::to_string(kMaxFrameDepth) + " frames; not loaded");
    return;
  }
  const size_t index = page_->AddRequest(std::move(record));
  auto host = std::make_unique<RenderFrameHost>(
      frame_->GetBrowserContext(),
      GlobalRenderFrameHostId(kChildFramesProcessId, NextChildFrameRoutingId()),
      frame_, url::Origin::Create(url));
  RenderFrameHost* raw_host = host.get();
  auto child = std::make_unique<FrameLoad>(page_, raw_host, std::move(host),
                                           this, url, depth_ + 1);
  FrameLoad* raw = child.get();
  children_.push_back(std::move(child));
  raw->Start(index);
}

void FrameLoad::StartVideos() {
  // Only the tab's own frame shows its players in the tab.
  MediaWebContentsObserver* const observer =
      parent_ ? nullptr
              : MediaWebContentsObserver::FromWebContents(page_->tab());
  int next_top = kBodyMargin;
  int player = 0;
  for (blink::Element* element : elements_) {
    if (element->tagName() != "video") {
      continue;
    }
    auto* video = static_cast<blink::HTMLVideoElement*>(element);
    const std::optional<int> width = PixelAttribute(*video, "width");
    const std::optional<int> height = PixelAttribute(*video, "height");
    if (!width || !height) {
      continue;
    }
    auto box = std::make_unique<blink::LayoutVideo>(*video);
    box->SetFrameRect(
        blink::PhysicalRect(kBodyMargin, next_top, *width, *height));
    video->SetLayoutObject(std::move(box));
    video->SetNaturalSize(gfx::Size(*width, *height));
    next_top += *height + kBodyMargin;
    if (!observer || !video->hasAttribute("autoplay")) {
      continue;
    }
    mojo::PendingRemote<media::mojom::MediaPlayerObserver> remote;
    observer->OnMediaPlayerAdded(
        remote.InitWithNewPipeAndPassReceiver(),
        MediaPlayerId(frame_->GetGlobalId(), player++));
    video->AddMediaPlayerObserver(std::move(remote));
    for (auto& player_observer : video->GetMediaPlayerObserverRemoteSet()) {
      player_observer->OnMediaMetadataChanged(/*has_audio=*/true,
                                              /*has_video=*/true);
    }
    video->DidPlayerStartPlaying();
  }
}

// PageLoad
// -----------------------------------------------------------------------------

// static
PageLoad* PageLoad::FromPage(Page& page) {
  return static_cast<PageLoad*>(page.GetUserData(kPageLoadKey));
}

// static
PageLoad* PageLoad::FromWebContents(WebContents* tab) {
  return tab ? FromPage(tab->GetPrimaryPage()) : nullptr;
}

PageLoad::PageLoad(WebContents* tab, Page* page, const GURL& url)
    : tab_(tab), page_(page), url_(url) {}

PageLoad::~PageLoad() = default;

void PageLoad::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PageRequest record;
  record.destination = "document";
  record.url = url_;
  const size_t index = AddRequest(std::move(record));
  main_frame_ = std::make_unique<FrameLoad>(this, &page_->GetMainDocument(),
                                            nullptr, nullptr, url_, 0);
  main_frame_->Start(index);
}

bool PageLoad::finished() const {
  return main_frame_ && main_frame_->finished();
}

size_t PageLoad::AddRequest(PageRequest request) {
  requests_.push_back(std::move(request));
  return requests_.size() - 1;
}

void PageLoad::OnMainDocumentRead(const std::string& title) {
  // A page that went to the back-forward cache meanwhile names no tab.
  if (!title.empty() && &tab_->GetPrimaryPage() == page_) {
    tab_->SetTitle(base::UTF8ToUTF16(title));
  }
}

void PageLoad::OnRequestLeft(const GURL& url) {
  left_.push_back(url);
}

bool PageLoad::TakeLeft(const GURL& url) {
  const auto it = std::find(left_.begin(), left_.end(), url);
  if (it == left_.end()) {
    return false;
  }
  left_.erase(it);
  return true;
}

// DocumentPageLoader
// -----------------------------------------------------------------------------

void DocumentPageLoader::LoadPrimaryPage(WebContents* tab) {
  const NavigationEntry* entry = tab->GetController().GetLastCommittedEntry();
  if (!entry) {
    return;
  }
  Page& page = tab->GetPrimaryPage();
  auto load = std::make_unique<PageLoad>(tab, &page, entry->GetURL());
  PageLoad* raw = load.get();
  page.SetUserData(kPageLoadKey, std::move(load));
  // The platform's navigation starts its request once the commit's own work
  // is done.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&PageLoad::Start, raw->GetWeakPtr()));
}

}  // namespace content
