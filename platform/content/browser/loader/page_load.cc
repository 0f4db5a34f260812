/*
 * Loads a tab's primary page: fetches the document, has it parsed on another sequence, builds a
 * DOM from the result and requests the subresources and child frames it names. DocumentPageLoader
 * hangs a PageLoad on the Page; the nested FrameLoads share its request records, byte budget,
 * notes and per-host queue. Each FrameLoad queues ResourceLoads, whose requests pass the
 * interceptors and end in PageTerminalFactory, which marks them as gone out. Results return
 * through ResourceLoad::Finish, then in a posted task through FrameLoad::OnResourceDone.
 * AddRequest must come before the load is made, since the index it returns ties load, request id
 * and record together.
 */
#include "content/browser/loader/page_load.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <string_view>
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

// The key is its own address, which no other object shares, so it cannot clash with another user's
// key on the same Page.
const void* const kPageLoadKey = &kPageLoadKey;

// What the id a page's request carries down to the terminal factory starts
// with; its record's index follows.
constexpr std::string_view kRequestIdPrefix = "page-request-";

// Child frames are hosted as if in a renderer process of their own.
constexpr int kChildFramesProcessId = 3;
// The stand-in lays out no page: frames get a view of the tab's size (this
// one for a tab that no window has sized), and videos with a width and a
// height a box of that size, one under the other.
constexpr gfx::Size kViewportSize(1280, 720);
constexpr int kBodyMargin = 8;
// A file read at most this far; past it the read fails.
constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("page_load",
                                        "A page and what it names.");

// Atomic and shared by all pages, counting from 1. Paired with kChildFramesProcessId, the number
// gives each child frame a global id of its own.
int NextChildFrameRoutingId() {
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

// Destinations without a branch here, such as "script", "font" or "video", accept anything.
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

// The suffix is matched on the lower-cased path, so "A.HTML" is HTML too. A name with no known
// suffix becomes application/octet-stream, which IsHtml refuses: such a file loads as a document,
// but nothing is read from it.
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
  // A file: URL that names another host is not a local file; the empty path makes ReadFile answer
  // ERR_INVALID_URL.
  if (!url.SchemeIsFile() ||
      (!url.host().empty() && url.host() != "localhost")) {
    return base::FilePath();
  }
  const std::string path = url.path();
  std::string decoded;
  for (size_t i = 0; i < path.size(); ++i) {
    // Decodes one level of percent escapes: "%41" gives 4 * 16 + 1 = 65, "A", and "%2541" gives
    // "%41", not "A". An escape that is cut short or has a digit that is not hexadecimal, such as
    // "%4" at the end, is kept as written.
    if (path[i] == '%' && i + 2 < path.size() &&
        base::IsHexDigit(path[i + 1]) && base::IsHexDigit(path[i + 2])) {
      decoded += static_cast<char>(base::HexDigitToInt(path[i + 1]) * 16 +
                                   base::HexDigitToInt(path[i + 2]));
      i += 2;
    } else {
      decoded += path[i];
    }
  }
  // A decoded "%00" would end the path early for the system's file calls, which would then open a
  // different file from the one named.
  if (decoded.empty() || decoded.find('\0') != std::string::npos) {
    return base::FilePath();
  }
  return base::FilePath(decoded);
}

// The body is empty unless the error is net::OK.
struct FileRead {
  int error = net::OK;
  std::string body;
};

// Blocks on the disk, so it runs only on the thread pool. Failures come back as net error codes,
// which FileURLLoader passes on unchanged.
FileRead ReadFile(const base::FilePath& path) {
  FileRead read;
  if (path.empty()) {
    read.error = net::ERR_INVALID_URL;
  } else if (base::DirectoryExists(path) || !base::PathExists(path)) {
    read.error = net::ERR_FILE_NOT_FOUND;
  } else if (!base::ReadFileToStringWithMaxSize(path, &read.body,
                                                kMaxFileBytes)) {
    // The read fails alike for a file past the limit and for one that cannot be read, but only the
    // first leaves its beginning in the body. What was read tells the two apart and is then
    // dropped.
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
  // The read starts at once, but its reply is a task on this sequence, so the client hears nothing
  // before the constructor returns. The weak pointer drops the reply if the loader goes first,
  // which is how a load is cancelled; the disk read itself may still run to its end.
  FileURLLoader(const GURL& url, network::mojom::URLLoaderClient* client)
      : client_(client), path_(FilePathFromURL(url)) {
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadFile, path_),
        base::BindOnce(&FileURLLoader::OnRead, weak_factory_.GetWeakPtr()));
  }

  // OnRead never reports a redirect, so there is none to follow.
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
    // The client may destroy this loader from within any of its calls: ResourceLoad does so when a
    // document passes a size cap. The check after each call keeps client_ from being touched in a
    // destroyed object.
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
    // A file has no transfer encoding and no headers on a wire, so the three lengths are the same.
    status.decoded_body_length = static_cast<int64_t>(read.body.size());
    status.encoded_body_length = status.decoded_body_length;
    status.encoded_data_length = status.decoded_body_length;
    client_->OnComplete(status);
  }

  const raw_ptr<network::mojom::URLLoaderClient> client_;
  const base::FilePath path_;
  base::WeakPtrFactory<FileURLLoader> weak_factory_{this};
};

// A load that went out to the network, seen from below every interceptor: it
// tells the page where the network redirects its request, so that a redirect
// an interceptor blocks is still known.
class LeavingLoader : public network::mojom::URLLoader,
                      public network::mojom::URLLoaderClient {
 public:
  LeavingLoader(base::WeakPtr<PageLoad> page,
                size_t request_index,
                network::mojom::URLLoaderClient* client)
      : page_(std::move(page)),
        request_index_(request_index),
        client_(client) {}

  // Set up in two steps, because the network loader needs this object as its client and so can
  // only be made after it. It must be set before the first redirect, as FollowRedirect uses it
  // unchecked.
  void set_network_loader(std::unique_ptr<network::mojom::URLLoader> loader) {
    network_loader_ = std::move(loader);
  }

  // network::mojom::URLLoader:
  void FollowRedirect(
      const std::vector<std::string>& removed_headers) override {
    network_loader_->FollowRedirect(removed_headers);
  }

  // network::mojom::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    // The record is written before the client is told, since the client may end the load, and this
    // object with it, within its call.
    if (page_) {
      page_->OnRequestRedirected(request_index_, redirect_info.new_url);
    }
    client_->OnReceiveRedirect(redirect_info, std::move(head));
  }
  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    client_->OnReceiveResponse(std::move(head));
  }
  void OnReceiveData(std::string_view data) override {
    client_->OnReceiveData(data);
  }
  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    client_->OnComplete(status);
  }

 private:
  const base::WeakPtr<PageLoad> page_;
  const size_t request_index_;
  const raw_ptr<network::mojom::URLLoaderClient> client_;
  std::unique_ptr<network::mojom::URLLoader> network_loader_;
};

// Below every interceptor: where a page's requests leave for the network
// (http, https) or the disk (file). It marks each request of the page that
// gets here as gone out.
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
    // Marked before the branches below, so a file: request, or one that fails for want of a
    // network factory, counts as gone out too. The index is empty when the page is gone or the
    // request's id names none of its records.
    const std::optional<size_t> index =
        page_ ? page_->OnRequestLeft(request) : std::nullopt;
    if (request.url.SchemeIsFile()) {
      return std::make_unique<FileURLLoader>(request.url, client);
    }
    if (!network_) {
      return network::CreateFailingURLLoader(client, net::ERR_FAILED);
    }
    // With no record there is nowhere to report a redirect, so the request goes to the network
    // without a LeavingLoader between.
    if (!index) {
      return network_->CreateLoaderAndStart(request, client,
                                            traffic_annotation);
    }
    // No client call comes from within CreateLoaderAndStart, so the loader
    // is in place before the first.
    auto loader = std::make_unique<LeavingLoader>(page_, *index, client);
    loader->set_network_loader(network_->CreateLoaderAndStart(
        request, loader.get(), traffic_annotation));
    return loader;
  }

 private:
  ~PageTerminalFactory() override = default;

  const scoped_refptr<network::SharedURLLoaderFactory> network_;
  const base::WeakPtr<PageLoad> page_;
};

// What an element kept in the stand-in DOM holds, about: the node, its place
// in its parent and in the frame's list, its tag and attributes.
// A reading keeps no more than its page could hold.
static_assert(kMaxReadingBytes == kMaxPageBytes);

// An estimate, not a measurement: every tag is charged as a plain HTMLElement. An element <p id=a>
// costs the fixed part plus 1 byte for its tag, and for its attribute the size of a string pair
// plus 2 and 1 bytes.
int64_t HeldBytes(const HtmlElement& element) {
  int64_t bytes = sizeof(blink::HTMLElement) + 4 * sizeof(void*) +
                  static_cast<int64_t>(element.tag.size());
  for (const auto& [name, value] : element.attributes) {
    bytes += static_cast<int64_t>(sizeof(std::pair<std::string, std::string>) +
                                  name.size() + value.size());
  }
  return bytes;
}

std::string PastPageBytesNote(const GURL& document) {
  return document.spec() + ": past the " + std::to_string(kMaxPageBytes) +
         " bytes the page's documents may hold; the document is cut there";
}

// The comparison is exact, so the type must come bare and in lower case, without parameters such
// as a charset.
bool IsHtml(const std::string& mime_type) {
  // A response that names no type is read as HTML, as sniffing would mostly
  // find.
  return mime_type.empty() || mime_type == "text/html" ||
         mime_type == "application/xhtml+xml";
}

// Only the fragment is ignored: "a.html#x" is the same document as "a.html", while "a.html?x" is
// another.
bool IsSameDocumentUrl(const GURL& a, const GURL& b) {
  GURL::Replacements no_ref;
  no_ref.ClearRef();
  return a.ReplaceComponents(no_ref) == b.ReplaceComponents(no_ref);
}

// Takes plain decimal digits only: "640" gives 640, while "100%", "12.5", "-1", "0" and an empty
// or absent value give nothing. The limit of five characters keeps the value at 99,999 or less, so
// std::stoi cannot overflow and throw.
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
  // `factory` is the frame's, which outlives this load; the document's load
  // keeps its body.
  ResourceLoad(FrameLoad* frame,
               size_t request_index,
               network::ResourceRequest request,
               network::SharedURLLoaderFactory* factory,
               bool document)
      : frame_(frame),
        request_index_(request_index),
        request_(WithRequestId(std::move(request), request_index)),
        factory_(factory),
        document_(document),
        host_(url::Origin::Create(request_.url).Serialize()) {}

  // Called by StartQueued, which has already counted the load against its host; started_ is what
  // later tells OnLoadDone to give that place back.
  void Start() {
    started_ = true;
    loader_ = factory_->CreateLoaderAndStart(
        request_, this,
        net::MutableNetworkTrafficAnnotationTag(kTrafficAnnotation));
  }

  bool started() const { return started_; }
  bool done() const { return done_; }
  bool truncated() const { return truncated_; }
  // The scheme, host and port it goes to.
  const std::string& host() const { return host_; }
  const std::string& mime_type() const { return mime_type_; }
  // Good for one call, as the body is moved out. The bytes stay charged to the page until the
  // frame releases body_held_, so whoever takes the body must see to that as well.
  std::string TakeBody() { return std::move(body_); }

  // network::mojom::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         network::mojom::URLResponseHeadPtr head) override {
    // Counted before the test, so kMaxRedirects redirects are followed and the next one ends the
    // load.
    if (++redirects_ > kMaxRedirects) {
      Finish(net::ERR_TOO_MANY_REDIRECTS);
      return;
    }
    // Only http and https may follow a redirect, and only to http or https.
    if (!redirect_info.new_url.SchemeIsHTTPOrHTTPS()) {
      Finish(net::ERR_UNSAFE_REDIRECT);
      return;
    }
    // The frame must agree first, and takes on the new URL when it does. It refuses a redirect
    // that would make an iframe include its own page; it has then noted why, so the ERR_ABORTED
    // here leads to no second note.
    if (document_ && !frame_->OnDocumentRedirected(redirect_info.new_url)) {
      Finish(net::ERR_ABORTED);
      return;
    }
    loader_->FollowRedirect({});
  }

  void OnReceiveResponse(network::mojom::URLResponseHeadPtr head) override {
    // A response without headers is recorded as a 200.
    Record().status = head->headers ? head->headers->response_code() : 200;
    mime_type_ = head->mime_type;
  }

  void OnReceiveData(std::string_view data) override {
    // Every load's bytes are counted, but only a document's are kept; those of images, scripts and
    // the rest are dropped as they arrive.
    Record().bytes += static_cast<int64_t>(data.size());
    if (!document_) {
      return;
    }
    PageLoad& page = *frame_->page_;
    // Cannot wrap below zero, because no append takes more than the room left.
    const size_t room = static_cast<size_t>(kMaxDocumentBytes) - body_.size();
    // The least of three limits: the document's own room, the data at hand and what the page may
    // still hold. With 30 bytes arriving, room for 10 and 4 left in the page, 4 are taken; 4 is
    // less than min(10, 30), so the page's budget made the cut. With 50 left in the page, 10 are
    // taken, and as 30 is more than 10 the document counts as truncated.
    const size_t take =
        std::min({room, data.size(),
                  static_cast<size_t>(std::max<int64_t>(page.room(), 0))});
    body_.append(data.substr(0, take));
    page.Hold(static_cast<int64_t>(take));
    frame_->body_held_ += static_cast<int64_t>(take);
    if (take < std::min(room, data.size())) {
      // Keeps ElementsThatFit from noting the same document a second time. Ending with net::OK
      // lets the part that was kept still be read as a document.
      frame_->cut_ = true;
      page.NoteLeftOut(PageLoad::LeftOut::kBytesPastCap,
                       PastPageBytesNote(frame_->url_));
      Finish(net::OK);
      return;
    }
    if (data.size() > room) {
      truncated_ = true;
      Finish(net::OK);
    }
  }

  void OnComplete(const network::URLLoaderCompletionStatus& status) override {
    Finish(status.error_code);
  }

 private:
  static network::ResourceRequest WithRequestId(
      network::ResourceRequest request,
      size_t request_index) {
    request.devtools_request_id = PageLoad::RequestId(request_index);
    return request;
  }

  PageRequest& Record();
  void Finish(int net_error);

  const raw_ptr<FrameLoad> frame_;
  const size_t request_index_;
  const network::ResourceRequest request_;
  const raw_ptr<network::SharedURLLoaderFactory> factory_;
  const bool document_;
  // Initialised from request_.url, so it must stay declared after request_. It keeps the first
  // URL's origin across redirects, so that OnLoadDone lowers the same in-flight count that
  // StartQueued raised.
  const std::string host_;
  std::unique_ptr<network::mojom::URLLoader> loader_;
  int redirects_ = 0;
  bool started_ = false;
  bool done_ = false;
  bool truncated_ = false;
  std::string mime_type_;
  std::string body_;
};

// Looked up afresh at each use: an index stays right when AddRequest appends to the records, where
// a kept reference might not.
PageRequest& ResourceLoad::Record() {
  return frame_->page_->request(request_index_);
}

void ResourceLoad::Finish(int net_error) {
  // The first outcome stands. A load ended here by a cap or a refused redirect ignores whatever
  // else might report its end, and its host's place is given back once.
  if (done_) {
    return;
  }
  done_ = true;
  // Cancels what is still under way; no client call follows.
  loader_.reset();
  PageRequest& record = Record();
  if (net_error == net::ERR_BLOCKED_BY_CLIENT) {
    // Blocked before it went out, or at a redirect of it.
    record.fate = PageRequest::Fate::kBlocked;
  } else if (net_error == net::OK) {
    // A load that succeeded without reaching PageTerminalFactory was answered by something above
    // it, which makes it a stub.
    record.fate = record.went_out ? PageRequest::Fate::kAllowed
                                  : PageRequest::Fate::kStub;
  } else {
    record.fate = PageRequest::Fate::kFailed;
    record.net_error = net_error;
  }
  // The host's place is freed at once, but the queue is run only from the task posted below, so no
  // waiting load starts inside another load's client call.
  frame_->page_->OnLoadDone(this);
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

// Null until BuildDom has run, and for good when the document was refused, failed to load or was
// not HTML.
blink::Document* FrameLoad::document() const {
  return blink_frame_ ? blink_frame_->GetDocument() : nullptr;
}

scoped_refptr<network::SharedURLLoaderFactory> FrameLoad::MakeFactory(
    bool navigation) {
  Profile* const profile = frame_->GetBrowserContext();
  // A child frame is isolated under the main frame's committed origin, however deep it sits. The
  // main frame takes the origin of its own URL.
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
  // The terminal factory goes in last, below whatever the browser client added to the builder, so
  // it sees only requests that the interceptors let through. Without a profile it has no network,
  // and then only file: requests can succeed.
  return std::move(builder).Finish(base::MakeRefCounted<PageTerminalFactory>(
      profile ? profile->GetURLLoaderFactory() : nullptr, page_->GetWeakPtr()));
}

// `request_index` must be the record AddRequest made for this document. An iframe's request
// carries its parent's origin and URL as initiator and referrer; the main document's has neither.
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
  // Kept for the request's life: an interceptor may forward it later.
  navigation_factory_ = MakeFactory(/*navigation=*/true);
  // The document's load must stay the first in loads_: OnResourceDone and OnDocumentLoaded find it
  // as front().
  loads_.push_back(std::make_unique<ResourceLoad>(
      this, request_index, std::move(request), navigation_factory_.get(),
      /*document=*/true));
  // This only queues the load. The caller has to run StartQueued afterwards, as PageLoad::Start
  // and RequestSubresources do.
  page_->Enqueue(loads_.front().get());
}

// Answers for the whole subtree of frames. That the document's load is done is not enough: its
// subresources join loads_ only once OnDocumentRead has run, and before that the frame would seem
// finished too early.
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

// Runs once for each load of the frame that ends. The document's end is handled the first time it
// is seen; the queue is run every time, because the freed place may serve a waiting load of any
// frame.
void FrameLoad::OnResourceDone() {
  if (!document_handled_ && !loads_.empty() && loads_.front()->done()) {
    document_handled_ = true;
    OnDocumentLoaded();
  }
  page_->StartQueued();
}

// Walks from `frame` up to the main frame, so indirect inclusion is caught too: if a.html holds
// b.html, an iframe in b.html for a.html#x is refused. The same page twice side by side is
// allowed. A match is also noted as left out, so ask only when about to refuse the frame.
bool FrameLoad::IsPageOf(const FrameLoad* frame, const GURL& url) {
  for (; frame; frame = frame->parent_) {
    if (IsSameDocumentUrl(frame->url_, url)) {
      page_->NoteLeftOut(
          PageLoad::LeftOut::kFrameOfItsOwnPage,
          url.spec() +
              ": an iframe that would include its own page; not loaded");
      return true;
    }
  }
  return false;
}

bool FrameLoad::OnDocumentRedirected(const GURL& url) {
  // The walk starts at the parent, so a document may redirect to its own URL. The main frame has
  // no parent and is never refused here.
  if (IsPageOf(parent_, url)) {
    refused_ = true;
    return false;
  }
  // The URL and the origin have to move together before the document is read: RequestSubresources
  // resolves against the one and sends the other as initiator.
  url_ = url;
  frame_->SetLastCommittedOrigin(url::Origin::Create(url));
  if (!parent_) {
    page_->OnMainDocumentRedirected(url);
  }
  return true;
}

void FrameLoad::OnDocumentLoaded() {
  ResourceLoad& load = *loads_.front();
  const PageRequest& record = page_->request(document_request_);
  // Every return before the parse goes through this. Otherwise the body would stay in memory and
  // its bytes charged, leaving less room for the page's other documents.
  const auto drop_body = [this, &load] {
    load.TakeBody();
    page_->Release(body_held_);
    body_held_ = 0;
  };
  // IsPageOf has already noted the reason.
  if (refused_) {
    drop_body();
    return;
  }
  if (record.fate == PageRequest::Fate::kBlocked ||
      record.fate == PageRequest::Fate::kFailed) {
    page_->AddNote(url_.spec() + ": the document did not load" +
                   (record.net_error
                        ? " (" + net::ErrorToString(record.net_error) + ")"
                        : std::string()));
    drop_body();
    return;
  }
  if (!IsHtml(load.mime_type())) {
    page_->AddNote(url_.spec() + ": not an HTML document (" + load.mime_type() +
                   "); nothing is read from it");
    drop_body();
    return;
  }
  if (load.truncated()) {
    page_->AddNote(url_.spec() + ": the document is larger than " +
                   std::to_string(kMaxDocumentBytes) + " bytes; its first " +
                   std::to_string(kMaxDocumentBytes) + " are read");
  }
  // From here until OnDocumentRead the load is done but its subresources are unknown, so
  // finished() has to wait on this flag. The body stays charged meanwhile, as the reader still
  // holds it.
  reading_ = true;
  page_->document_reader()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce([](std::string body) { return ReadHtmlDocument(body); },
                     load.TakeBody()),
      base::BindOnce(&FrameLoad::OnDocumentRead, weak_factory_.GetWeakPtr()));
}

void FrameLoad::OnDocumentRead(HtmlReading reading) {
  reading_ = false;
  // The body is gone; what the page holds of it now is its elements.
  page_->Release(body_held_);
  body_held_ = 0;
  title_ = reading.title;
  if (reading.depth_capped) {
    page_->AddNote(url_.spec() + ": elements nest deeper than " +
                   std::to_string(kMaxDomDepth) +
                   "; the rest of the document is not read");
  }
  // One note covers both caps; when both are set, the memory is the one named.
  if (reading.memory_capped || reading.work_capped) {
    page_->AddNote(url_.spec() +
                   (reading.memory_capped
                        ? ": the parser's memory for the document passed " +
                              std::to_string(kMaxParseMemory) + " bytes"
                        : ": the parser's work on the document passed " +
                              std::to_string(kMaxParserWork) + " steps") +
                   " at line " + std::to_string(reading.stopped_at.line) +
                   ", column " + std::to_string(reading.stopped_at.column) +
                   " (byte " + std::to_string(reading.stopped_at.offset) +
                   "); the rest of the document is not read");
  }
  // An abandoned reading has no elements and no subresources, so the steps below need no special
  // case: they build an empty document and request nothing.
  switch (reading.abandoned) {
    case HtmlReading::Abandoned::kNo:
      break;
    case HtmlReading::Abandoned::kWork:
      page_->AddNote(
          url_.spec() +
          ": the parser's work on one token of the document passed " +
          std::to_string(2 * kMaxParserWork) +
          " steps; the document is not read");
      break;
    case HtmlReading::Abandoned::kMemory:
      page_->AddNote(url_.spec() +
                     ": the parser's memory for one token of the document "
                     "passed " +
                     std::to_string(2 * kMaxParseMemory) +
                     " bytes; the document is not read");
      break;
    case HtmlReading::Abandoned::kTime:
      page_->AddNote(url_.spec() + ": reading the document took more than " +
                     std::to_string(kMaxReadCpuTime.count()) +
                     " ms of processor time; it is not read");
      break;
  }
  if (reading.attributes_capped) {
    page_->AddNote(url_.spec() + ": an element has more than " +
                   std::to_string(kMaxAttributesPerElement) +
                   " attributes; the first " +
                   std::to_string(kMaxAttributesPerElement) + " are kept");
  }
  if (reading.elements_parsed > reading.elements.size()) {
    page_->AddNote(
        url_.spec() + ": " + std::to_string(reading.elements_parsed) +
        " elements; the first " + std::to_string(reading.elements.size()) +
        " are kept in the document");
  }
  if (reading.subresources_named > reading.subresources.size()) {
    page_->AddNote(
        url_.spec() + ": " + std::to_string(reading.subresources_named) +
        " subresources named; the first " +
        std::to_string(kMaxSubresourcesPerDocument) + " are requested");
  }
  // The DOM comes first, because StartVideos walks the elements it makes. The requests go by the
  // reading instead, so a subresource is asked for even when its element was not kept.
  BuildDom(reading);
  if (!parent_) {
    page_->OnMainDocumentRead(title_);
  }
  RequestSubresources(reading);
  StartVideos();
}

// Returns how many leading elements the page has room for and charges the page for them, so it
// must be called once per reading. It stops at the first that does not fit instead of skipping it,
// so that indices and parents stay right: with room for 1000 bytes and elements of 400, 400, 300
// and 100, two are kept and 800 bytes held.
size_t FrameLoad::ElementsThatFit(const HtmlReading& reading) {
  const int64_t room = page_->room();
  int64_t held = 0;
  size_t kept = 0;
  for (; kept < reading.elements.size(); ++kept) {
    const int64_t bytes = HeldBytes(reading.elements[kept]);
    if (held + bytes > room) {
      break;
    }
    held += bytes;
  }
  page_->Hold(held);
  if (kept < reading.elements.size() && !cut_) {
    cut_ = true;
    page_->NoteLeftOut(PageLoad::LeftOut::kBytesPastCap,
                       PastPageBytesNote(url_));
  }
  return kept;
}

void FrameLoad::BuildDom(const HtmlReading& reading) {
  blink_page_ = std::make_unique<blink::Page>();
  blink_frame_ =
      std::make_unique<blink::LocalFrame>(blink_page_.get(), nullptr, nullptr);
  const gfx::Size tab_size = page_->tab()->GetSize();
  blink_frame_->CreateView(tab_size.IsEmpty() ? kViewportSize : tab_size);
  blink::Document& document = *blink_frame_->GetDocument();
  // Parents come before their children: the first elements are a tree.
  const size_t kept = ElementsThatFit(reading);
  // made[i] is the node of reading.elements[i]. Since a parent's index is lower than its child's,
  // the lookup below always finds a node already made.
  std::vector<blink::Element*> made;
  made.reserve(kept);
  for (size_t i = 0; i < kept; ++i) {
    const HtmlElement& element = reading.elements[i];
    blink::ContainerNode* parent =
        element.parent < 0 ? static_cast<blink::ContainerNode*>(&document)
                           : made[element.parent];
    std::unique_ptr<blink::Element> node;
    // StartVideos casts by tag name, so every element tagged "video" must be made as an
    // HTMLVideoElement.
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
    // The parent takes ownership; the pointers kept in elements_ are only borrowed from the tree.
    made.push_back(parent->AppendChild(std::move(node)));
  }
  elements_ = std::move(made);
}

void FrameLoad::RequestSubresources(const HtmlReading& reading) {
  const url::Origin initiator = frame_->GetLastCommittedOrigin();
  for (const HtmlSubresource& subresource : reading.subresources) {
    // url_ is the address after redirects, so relative URLs resolve against where the document
    // really came from.
    const GURL url = url_.Resolve(subresource.url);
    // data:, about: and script URLs are no requests.
    if (url.is_valid() && !url.SchemeIsHTTPOrHTTPS() && !url.SchemeIsFile()) {
      continue;
    }
    if (!url.is_valid()) {
      page_->NoteLeftOut(PageLoad::LeftOut::kInvalidUrl,
                         url_.spec() + ": \"" + subresource.url +
                             "\" is not a valid URL; not requested");
      continue;
    }
    PageRequest record;
    record.destination = subresource.destination;
    record.resource_type = subresource.resource_type;
    record.url = url;
    record.initiator = initiator;
    record.frame_depth = depth_;
    // A web page may not load local files.
    if (url.SchemeIsFile() && !url_.SchemeIsFile()) {
      // Recorded as failed, so that it shows among the page's requests, but no load is made for
      // it.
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
    // A file: page sends no referrer, which keeps local paths out of its requests.
    request.referrer = url_.SchemeIsHTTPOrHTTPS() ? url_ : GURL();
    request.headers.SetHeader("Accept", AcceptFor(subresource.destination));
    const std::optional<size_t> index = page_->AddRequest(std::move(record));
    // Goes on rather than stopping, so that the page's note counts every request left out.
    if (!index) {
      continue;
    }
    // Made once for the frame, at its first need, and shared by all its subresources. Those loads
    // hold it as a plain pointer, so it must not be replaced while any of them lives.
    if (!subresource_factory_) {
      subresource_factory_ = MakeFactory(/*navigation=*/false);
    }
    loads_.push_back(std::make_unique<ResourceLoad>(
        this, *index, std::move(request), subresource_factory_.get(),
        /*document=*/false));
    page_->Enqueue(loads_.back().get());
  }
  page_->StartQueued();
}

void FrameLoad::RequestChildFrame(const GURL& url, PageRequest record) {
  // This check and the depth check come before AddRequest, so an iframe refused here takes no
  // record and no share of the page's frame count.
  if (IsPageOf(this, url)) {
    return;
  }
  // Also ends nesting that IsPageOf cannot see, such as a page that includes itself each time with
  // a new query.
  if (depth_ + 1 > kMaxFrameDepth) {
    page_->NoteLeftOut(PageLoad::LeftOut::kFrameTooDeep,
                       url.spec() + ": an iframe deeper than " +
                           std::to_string(kMaxFrameDepth) +
                           " frames; not loaded");
    return;
  }
  const std::optional<size_t> index = page_->AddRequest(std::move(record));
  if (!index) {
    return;
  }
  auto host = std::make_unique<RenderFrameHost>(
      frame_->GetBrowserContext(),
      GlobalRenderFrameHostId(kChildFramesProcessId, NextChildFrameRoutingId()),
      frame_, url::Origin::Create(url));
  // Taken before the move below: the constructor wants both the pointer and the ownership, and
  // arguments may be evaluated in any order.
  RenderFrameHost* raw_host = host.get();
  auto child = std::make_unique<FrameLoad>(page_, raw_host, std::move(host),
                                           this, url, depth_ + 1);
  FrameLoad* raw = child.get();
  children_.push_back(std::move(child));
  raw->Start(*index);
}

// Gives each sized video a box, in any frame, but starts a player only in the main frame and only
// with autoplay.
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
    // A video needs both sizes; without them it gets no box and no player, and takes no space in
    // the column.
    if (!width || !height) {
      continue;
    }
    auto box = std::make_unique<blink::LayoutVideo>(*video);
    box->SetFrameRect(
        blink::PhysicalRect(kBodyMargin, next_top, *width, *height));
    video->SetLayoutObject(std::move(box));
    video->SetNaturalSize(gfx::Size(*width, *height));
    // The margin is also the gap between boxes: the first video sits at 8, and if it is 360 high
    // the next sits at 8 + 360 + 8 = 376.
    next_top += *height + kBodyMargin;
    if (!observer || !video->hasAttribute("autoplay")) {
      continue;
    }
    mojo::PendingRemote<media::mojom::MediaPlayerObserver> remote;
    // The receiving end goes to the tab's observer and the sending end to the video, so the pipe
    // must be made before `remote` is moved. Player numbers run from 0 and count only the videos
    // that start, not those passed over.
    observer->OnMediaPlayerAdded(
        remote.InitWithNewPipeAndPassReceiver(),
        MediaPlayerId(frame_->GetGlobalId(), player++));
    video->AddMediaPlayerObserver(std::move(remote));
    // Observers learn the tracks before playback is reported. Both are given as present without
    // looking at the media.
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
  // The cast is unchecked, so nothing but a PageLoad may ever be stored under this key.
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
  // Used without a check because this is the page's first request, so no cap can have been
  // reached.
  const size_t index = *AddRequest(std::move(record));
  // Set by hand: AddRequest counts only "iframe" records as frames, and the main frame's is a
  // "document".
  frames_ = 1;
  main_frame_ = std::make_unique<FrameLoad>(this, &page_->GetMainDocument(),
                                            nullptr, nullptr, url_, 0);
  main_frame_->Start(index);
  StartQueued();
}

bool PageLoad::finished() const {
  return main_frame_ && main_frame_->finished();
}

// The index returned is the record's identity from then on: it goes into the request's id and is
// how loads report back. Records must therefore be neither removed nor reordered. A request turned
// away by either cap leaves no record, only a note.
std::optional<size_t> PageLoad::AddRequest(PageRequest request) {
  if (requests_.size() >= kMaxRequestsPerPage) {
    NoteLeftOut(LeftOut::kRequestPastCap,
                request.url.spec() + ": a request past the page's " +
                    std::to_string(kMaxRequestsPerPage) + "; not made");
    return std::nullopt;
  }
  const bool frame = request.destination == "iframe";
  if (frame && frames_ >= kMaxFramesPerPage) {
    NoteLeftOut(LeftOut::kFramePastCap,
                request.url.spec() + ": an iframe past the page's " +
                    std::to_string(kMaxFramesPerPage) + " frames; not loaded");
    return std::nullopt;
  }
  frames_ += frame ? 1 : 0;
  requests_.push_back(std::move(request));
  return requests_.size() - 1;
}

// Keeps one note for each kind of omission, with the first case's words and a running count: after
// three it reads as the first note followed by "(3 in all)".
void PageLoad::NoteLeftOut(LeftOut what, const std::string& first_note) {
  auto [it, added] = left_out_.try_emplace(what);
  LeftOutNote& note = it->second;
  if (added) {
    // The note is remembered by position, so notes may be appended after it but none before it may
    // be removed.
    note.note = notes_.size();
    note.first = first_note;
    notes_.emplace_back();
  }
  ++note.count;
  // One line however often: a hostile page may leave out thousands.
  notes_[note.note] =
      note.count == 1
          ? note.first
          : note.first + " (" + std::to_string(note.count) + " in all)";
}

// Does not start the load, so that a document's requests can be queued together; StartQueued has
// to follow. The load belongs to its frame and must stay alive while it waits.
void PageLoad::Enqueue(ResourceLoad* load) {
  queued_.push_back(load);
}

// Goes through the queue in order with a limit for each host, so a busy host does not hold up the
// others. With a limit of 2 and loads a, a, a, b waiting, it starts two for a and one for b and
// keeps the third a in its place.
void PageLoad::StartQueued() {
  std::vector<raw_ptr<ResourceLoad>> waiting;
  // Started loads call back only later, so the queue holds still meanwhile.
  for (ResourceLoad* load : queued_) {
    size_t& out = in_flight_[load->host()];
    if (out < kMaxRequestsInFlight) {
      ++out;
      load->Start();
    } else {
      waiting.push_back(load);
    }
  }
  queued_ = std::move(waiting);
}

// A load that never started holds no place; the check keeps the unsigned count from dropping below
// zero.
void PageLoad::OnLoadDone(ResourceLoad* load) {
  if (load->started()) {
    --in_flight_[load->host()];
  }
}

void PageLoad::OnMainDocumentRead(const std::string& title) {
  // A page that went to the back-forward cache meanwhile names no tab.
  if (!title.empty() && &tab_->GetPrimaryPage() == page_) {
    tab_->SetTitle(base::UTF8ToUTF16(title));
  }
}

void PageLoad::OnMainDocumentRedirected(const GURL& url) {
  tab_->DidRedirectPageDocument(*page_, url);
}

// static
std::string PageLoad::RequestId(size_t index) {
  // Index 7 gives "page-request-7", which OnRequestLeft turns back into 7.
  return std::string(kRequestIdPrefix) + std::to_string(index);
}

// Finds the record from the id the request has carried down through the interceptors and marks it
// as gone out, which later makes Finish call a success allowed rather than a stub.
std::optional<size_t> PageLoad::OnRequestLeft(
    const network::ResourceRequest& request) {
  const std::string_view id =
      request.devtools_request_id
          ? std::string_view(*request.devtools_request_id)
          : std::string_view();
  size_t index = 0;
  // The prefix is tested first, so that the pointers into the id stay within it. The number has to
  // reach the end of the id and name an existing record: "page-request-7x" is turned away, as is 7
  // when there are only seven records.
  if (!base::StartsWith(id, kRequestIdPrefix) ||
      std::from_chars(id.data() + kRequestIdPrefix.size(),
                      id.data() + id.size(), index)
              .ptr != id.data() + id.size() ||
      index >= requests_.size()) {
    return std::nullopt;
  }
  requests_[index].went_out = true;
  return index;
}

void PageLoad::OnRequestRedirected(size_t index, const GURL& url) {
  // Each redirect overwrites the one before, so the record ends with the last target, even one
  // that an interceptor then blocked.
  requests_[index].redirected_to = url;
}

// DocumentPageLoader
// -----------------------------------------------------------------------------

void DocumentPageLoader::LoadPrimaryPage(WebContents* tab) {
  // A tab that has committed no navigation has no URL to load.
  const NavigationEntry* entry = tab->GetController().GetLastCommittedEntry();
  if (!entry) {
    return;
  }
  Page& page = tab->GetPrimaryPage();
  auto load = std::make_unique<PageLoad>(tab, &page, entry->GetURL());
  PageLoad* raw = load.get();
  // The page owns its load from here on, so the load goes when the page does. The posted start
  // holds only a weak pointer and does nothing if that happens first.
  page.SetUserData(kPageLoadKey, std::move(load));
  // The platform's navigation starts its request once the commit's own work
  // is done.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&PageLoad::Start, raw->GetWeakPtr()));
}

}  // namespace content
