#include "services/network/network_url_loader_factory.h"

#include <curl/curl.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/no_destructor.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/failing_url_loader.h"
#include "services/network/public/cpp/resource_request.h"
#include "url/origin.h"

namespace network {
namespace {

class CurlURLLoader;

// What the network thread reports of one transfer, posted to the loader's
// sequence.
struct TransferEvents {
  scoped_refptr<base::SequencedTaskRunner> reply_runner;
  base::WeakPtr<CurlURLLoader> loader;
};

// The platform's bound on a response's header block, its status line among
// them; past it the response fails.
constexpr size_t kMaxResponseHeadersBytes = 256 * 1024;

// What the network thread knows of a failed transfer, beyond curl's code.
struct FailureContext {
  // The response's header block had not ended.
  bool in_headers = false;
  // The header block passed kMaxResponseHeadersBytes.
  bool headers_too_big = false;
  // errno of the failed connect, when the connection failed.
  long os_errno = 0;
};

int NetErrorFromCurl(CURLcode code, const FailureContext& context) {
  if (context.headers_too_big) {
    return net::ERR_RESPONSE_HEADERS_TOO_BIG;
  }
  switch (code) {
    case CURLE_OK:
      return net::OK;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return net::ERR_UNKNOWN_URL_SCHEME;
    case CURLE_URL_MALFORMAT:
      return net::ERR_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
      return net::ERR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      switch (context.os_errno) {
        case ECONNREFUSED:
          return net::ERR_CONNECTION_REFUSED;
        case ENETUNREACH:
        case EHOSTUNREACH:
          return net::ERR_ADDRESS_UNREACHABLE;
        case ETIMEDOUT:
          return net::ERR_CONNECTION_TIMED_OUT;
        default:
          return net::ERR_CONNECTION_FAILED;
      }
    case CURLE_WEIRD_SERVER_REPLY:
      return net::ERR_INVALID_RESPONSE;
    case CURLE_PARTIAL_FILE:
      return net::ERR_CONTENT_LENGTH_MISMATCH;
    // The only time bound a transfer has is its connection's.
    case CURLE_OPERATION_TIMEDOUT:
      return net::ERR_CONNECTION_TIMED_OUT;
    case CURLE_GOT_NOTHING:
      return net::ERR_EMPTY_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return net::ERR_CONNECTION_RESET;
    case CURLE_SSL_CONNECT_ERROR:
      return net::ERR_SSL_PROTOCOL_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION:
      return net::ERR_CERT_AUTHORITY_INVALID;
    case CURLE_BAD_CONTENT_ENCODING:
      return net::ERR_CONTENT_DECODING_FAILED;
    // curl rejects a header line past its own bound (100 KiB) as out of memory.
    case CURLE_OUT_OF_MEMORY:
      return context.in_headers ? net::ERR_RESPONSE_HEADERS_TOO_BIG
                                : net::ERR_OUT_OF_MEMORY;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
      return net::ERR_ABORTED;
    default:
      return net::ERR_FAILED;
  }
}

// The request as the network thread needs it; plain data copied off the
// loader's sequence.
struct TransferSpec {
  std::string url;
  std::string method;
  std::vector<std::string> header_lines;
  std::string body;
  bool has_body = false;
};

// One curl transfer, owned and used only by the network thread.
struct Transfer {
  uint64_t id = 0;
  TransferSpec spec;
  TransferEvents events;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string raw_headers;
  // Of the response's header blocks, interim ones among them.
  size_t header_bytes = 0;
  bool headers_done = false;
  bool headers_too_big = false;
  // A redirect's body is not wanted: the transfer stops once its headers are
  // known.
  bool stop_after_headers = false;

  ~Transfer() {
    if (easy) {
      curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
  }
};

// The thread running every transfer in one curl multi handle. Started on first
// use and never stopped: the process's transfers may outlive any one owner.
class NetworkThread {
 public:
  static NetworkThread& Get() {
    static base::NoDestructor<NetworkThread> thread;
    return *thread;
  }

  NetworkThread() {
    CHECK_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
    multi_ = curl_multi_init();
    CHECK(multi_);
    std::thread(&NetworkThread::Run, this).detach();
  }

  uint64_t Start(TransferSpec spec, TransferEvents events) {
    auto transfer = std::make_unique<Transfer>();
    transfer->spec = std::move(spec);
    transfer->events = std::move(events);
    std::lock_guard<std::mutex> lock(mutex_);
    transfer->id = ++last_id_;
    uint64_t id = transfer->id;
    starts_.push_back(std::move(transfer));
    curl_multi_wakeup(multi_);
    return id;
  }

  void Cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancels_.push_back(id);
    curl_multi_wakeup(multi_);
  }

 private:
  void Run() {
    for (;;) {
      TakeCommands();
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) {
          Complete(message->easy_handle, message->data.result);
        }
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void TakeCommands() {
    std::deque<std::unique_ptr<Transfer>> starts;
    std::vector<uint64_t> cancels;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      starts.swap(starts_);
      cancels.swap(cancels_);
    }
    // Starts first: a cancel may name a transfer queued in the same batch.
    for (auto& transfer : starts) {
      Begin(std::move(transfer));
    }
    for (uint64_t id : cancels) {
      auto it = transfers_.find(id);
      if (it != transfers_.end()) {
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
      }
    }
  }

  void Begin(std::unique_ptr<Transfer> transfer) {
    CURL* easy = curl_easy_init();
    if (!easy) {
      Post(*transfer, net::ERR_INSUFFICIENT_RESOURCES);
      return;
    }
    transfer->easy = easy;
    const TransferSpec& spec = transfer->spec;
    curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // Loopback never goes through a proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION,
                     &NetworkThread::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &NetworkThread::OnBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (spec.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (spec.method == "HEAD") {
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
    }
    if (spec.has_body) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, spec.body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(spec.body.size()));
    }
    // The platform does not wait for "100 Continue" before sending a body.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const std::string& line : spec.header_lines) {
      transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      Post(*transfer, net::ERR_INSUFFICIENT_RESOURCES);
      return;
    }
    transfers_[transfer->id] = std::move(transfer);
  }

  void Complete(CURL* easy, CURLcode result) {
    Transfer* transfer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    auto it = transfers_.find(transfer->id);
    curl_multi_remove_handle(multi_, easy);
    if (!transfer->stop_after_headers) {
      FailureContext context;
      context.in_headers = !transfer->headers_done;
      context.headers_too_big = transfer->headers_too_big;
      if (result == CURLE_COULDNT_CONNECT) {
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &context.os_errno);
      }
      int error = NetErrorFromCurl(result, context);
      if (error != net::OK) {
        VLOG(1) << "Transfer of " << transfer->spec.url
                << " failed: " << curl_easy_strerror(result);
      }
      Post(*transfer, error);
    }
    transfers_.erase(it);
  }

  static size_t OnHeaderLine(char* data,
                             size_t size,
                             size_t count,
                             void* user_data);
  static size_t OnBodyData(char* data,
                           size_t size,
                           size_t count,
                           void* user_data);
  static void Post(const Transfer& transfer, int net_error);

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  uint64_t last_id_ = 0;
  std::deque<std::unique_ptr<Transfer>> starts_;
  std::vector<uint64_t> cancels_;
  // Network thread only.
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

// One load through the network thread. Lives on the sequence that started it;
// destroying it cancels its transfer, and weak pointers drop any event already
// posted.
class CurlURLLoader : public mojom::URLLoader {
 public:
  CurlURLLoader(const ResourceRequest& request, mojom::URLLoaderClient* client)
      : request_(request), client_(client) {}

  ~CurlURLLoader() override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    CancelTransfer();
  }

  void Start() {
    TransferSpec spec;
    spec.url = request_.url.spec();
    spec.method = request_.method;
    for (const auto& header : request_.headers.GetHeaderVector()) {
      // curl sends a header with an empty value only when it ends in ';'.
      spec.header_lines.push_back(header.value.empty()
                                      ? header.key + ";"
                                      : header.key + ": " + header.value);
    }
    if (request_.request_body) {
      spec.body = request_.request_body->bytes();
      spec.has_body = true;
    }
    awaiting_redirect_ = false;
    transfer_id_ = NetworkThread::Get().Start(
        std::move(spec),
        TransferEvents{base::SequencedTaskRunner::GetCurrentDefault(),
                       weak_ptr_factory_.GetWeakPtr()});
  }

  // mojom::URLLoader:
  void FollowRedirect(
      const std::vector<std::string>& removed_headers) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    if (!awaiting_redirect_) {
      return;
    }
    CancelTransfer();
    // Credentials never follow a request to another origin.
    if (!url::Origin::Create(redirect_.new_url)
             .IsSameOriginWith(request_.url)) {
      request_.headers.RemoveHeader(net::HttpRequestHeaders::kAuthorization);
      request_.headers.RemoveHeader(net::HttpRequestHeaders::kCookie);
    }
    if (redirect_.new_method != request_.method) {
      request_.request_body = nullptr;
      request_.headers.RemoveHeader(net::HttpRequestHeaders::kContentType);
      request_.headers.RemoveHeader(net::HttpRequestHeaders::kContentLength);
    }
    for (const std::string& name : removed_headers) {
      request_.headers.RemoveHeader(name);
    }
    request_.url = redirect_.new_url;
    request_.method = redirect_.new_method;
    Start();
  }

  void OnHeaders(std::string raw_headers) {
    auto head = std::make_unique<mojom::URLResponseHead>();
    head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(raw_headers);
    head->content_length = head->headers->GetContentLength();
    head->headers->GetMimeType(&head->mime_type);
    head->headers->GetCharset(&head->charset);
    std::string location;
    if (head->headers->IsRedirect(&location)) {
      // The transfer has ended with these headers; the client never learns
      // where the redirect pointed.
      if (request_.redirect_mode == mojom::RedirectMode::kError) {
        transfer_id_ = 0;
        client_->OnComplete(URLLoaderCompletionStatus(net::ERR_FAILED));
        return;
      }
      redirect_ = net::RedirectInfo();
      redirect_.status_code = head->headers->response_code();
      redirect_.new_url = request_.url.Resolve(location);
      redirect_.new_method = request_.method;
      // As browsers do: 303 turns everything but HEAD into GET, 301 and 302
      // turn POST into GET.
      if ((redirect_.status_code == 303 && request_.method != "HEAD") ||
          ((redirect_.status_code == 301 || redirect_.status_code == 302) &&
           request_.method == "POST")) {
        redirect_.new_method = "GET";
      }
      awaiting_redirect_ = true;
      client_->OnReceiveRedirect(redirect_, std::move(head));
      return;
    }
    client_->OnReceiveResponse(std::move(head));
  }

  void OnData(std::string data) {
    body_bytes_ += static_cast<int64_t>(data.size());
    client_->OnReceiveData(data);
  }

  void OnDone(int net_error) {
    transfer_id_ = 0;
    if (awaiting_redirect_) {
      return;
    }
    URLLoaderCompletionStatus status(net_error);
    status.decoded_body_length = body_bytes_;
    client_->OnComplete(status);
  }

 private:
  void CancelTransfer() {
    if (transfer_id_) {
      NetworkThread::Get().Cancel(std::exchange(transfer_id_, 0));
    }
  }

  ResourceRequest request_;
  mojom::URLLoaderClient* const client_;
  uint64_t transfer_id_ = 0;
  bool awaiting_redirect_ = false;
  net::RedirectInfo redirect_;
  int64_t body_bytes_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<CurlURLLoader> weak_ptr_factory_{this};
};

size_t NetworkThread::OnHeaderLine(char* data,
                                   size_t size,
                                   size_t count,
                                   void* user_data) {
  auto* transfer = static_cast<Transfer*>(user_data);
  std::string_view line(data, size * count);
  transfer->header_bytes += line.size();
  if (transfer->header_bytes > kMaxResponseHeadersBytes) {
    // Returning less than given fails the transfer.
    transfer->headers_too_big = true;
    return 0;
  }
  if (line.substr(0, 5) == "HTTP/") {
    // A new status line: an interim (1xx) response came before, or this is the
    // first.
    transfer->raw_headers.clear();
  }
  if (line != "\r\n" && line != "\n") {
    transfer->raw_headers.append(line);
    return size * count;
  }
  // The end of one header block; an interim response's block is dropped.
  scoped_refptr<net::HttpResponseHeaders> headers =
      base::MakeRefCounted<net::HttpResponseHeaders>(transfer->raw_headers);
  if (headers->response_code() / 100 == 1) {
    transfer->raw_headers.clear();
    return size * count;
  }
  transfer->headers_done = true;
  transfer->stop_after_headers = headers->IsRedirect(nullptr);
  transfer->events.reply_runner->PostTask(
      FROM_HERE,
      base::BindOnce(&CurlURLLoader::OnHeaders, transfer->events.loader,
                     std::move(transfer->raw_headers)));
  // Returning less than given aborts the transfer: the redirect's body is not
  // needed.
  return transfer->stop_after_headers ? 0 : size * count;
}

size_t NetworkThread::OnBodyData(char* data,
                                 size_t size,
                                 size_t count,
                                 void* user_data) {
  auto* transfer = static_cast<Transfer*>(user_data);
  if (transfer->stop_after_headers) {
    return 0;
  }
  transfer->events.reply_runner->PostTask(
      FROM_HERE, base::BindOnce(&CurlURLLoader::OnData, transfer->events.loader,
                                std::string(data, size * count)));
  return size * count;
}

void NetworkThread::Post(const Transfer& transfer, int net_error) {
  transfer.events.reply_runner->PostTask(
      FROM_HERE, base::BindOnce(&CurlURLLoader::OnDone, transfer.events.loader,
                                net_error));
}

}  // namespace

NetworkURLLoaderFactory::NetworkURLLoaderFactory() = default;
NetworkURLLoaderFactory::~NetworkURLLoaderFactory() = default;

std::unique_ptr<mojom::URLLoader> NetworkURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    mojom::URLLoaderClient* client,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation) {
  if (!request.url.is_valid()) {
    return CreateFailingURLLoader(client, net::ERR_INVALID_URL);
  }
  if (!request.url.SchemeIsHTTPOrHTTPS()) {
    return CreateFailingURLLoader(client, net::ERR_UNKNOWN_URL_SCHEME);
  }
  auto loader = std::make_unique<CurlURLLoader>(request, client);
  loader->Start();
  return loader;
}

}  // namespace network
