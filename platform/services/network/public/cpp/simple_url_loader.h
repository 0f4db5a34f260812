// Stand-in for the platform's services/network/public/cpp/simple_url_loader.h:
// one request whose whole body goes to a string or a file, with redirect,
// progress and response callbacks.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
#define SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/sequence_bound.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/mojom/url_loader_factory.mojom.h"
#include "services/network/public/mojom/url_response_head.mojom.h"
#include "url/gurl.h"

namespace network {

// Created and used on one sequence, which receives every callback. Started
// once, by one of the Download* methods. Destroying it at any time (also from
// inside its own callbacks) cancels the transfer, deletes a partly written file
// and runs no further callback. A response code outside 2xx fails with
// net::ERR_HTTP_RESPONSE_CODE_FAILURE unless SetAllowHttpErrorResults(true).
class SimpleURLLoader : private mojom::URLLoaderClient {
 public:
  // The cap of DownloadToString callers normally choose.
  static constexpr size_t kMaxBoundedStringDownloadSize = 5 * 1024 * 1024;
  static constexpr int kMaxRedirects = 20;

  enum RetryMode {
    RETRY_NEVER = 0x0,
    RETRY_ON_5XX = 0x1,
    RETRY_ON_NETWORK_CHANGE = 0x2,
    RETRY_ON_NAME_NOT_RESOLVED = 0x4,
  };

  // The body, or null on failure.
  using BodyAsStringCallback =
      base::OnceCallback<void(std::unique_ptr<std::string> response_body)>;
  // The file's path, or an empty path on failure (the file is then deleted).
  using DownloadToFileCompleteCallback =
      base::OnceCallback<void(base::FilePath file_path)>;
  using HeadersOnlyCallback =
      base::OnceCallback<void(scoped_refptr<net::HttpResponseHeaders> headers)>;
  // Runs before a redirect is followed; the callback may destroy the loader to
  // refuse it, and may name request headers to drop.
  using OnRedirectCallback =
      base::RepeatingCallback<void(const GURL& url_before_redirect,
                                   const net::RedirectInfo& redirect_info,
                                   const mojom::URLResponseHead& response_head,
                                   std::vector<std::string>* removed_headers)>;
  using OnResponseStartedCallback =
      base::OnceCallback<void(const GURL& final_url,
                              const mojom::URLResponseHead& response_head)>;
  // Body bytes received so far.
  using DownloadProgressCallback =
      base::RepeatingCallback<void(uint64_t current)>;

  static std::unique_ptr<SimpleURLLoader> Create(
      std::unique_ptr<ResourceRequest> resource_request,
      const net::NetworkTrafficAnnotationTag& annotation_tag);

  SimpleURLLoader(const SimpleURLLoader&) = delete;
  SimpleURLLoader& operator=(const SimpleURLLoader&) = delete;
  ~SimpleURLLoader() override;

  // |url_loader_factory| must outlive the transfer (retries start new loads
  // through it). A body over |max_body_size| fails with
  // net::ERR_INSUFFICIENT_RESOURCES.
  void DownloadToString(mojom::URLLoaderFactory* url_loader_factory,
                        BodyAsStringCallback body_as_string_callback,
                        size_t max_body_size);
  void DownloadToStringOfUnboundedSizeUntilCrashAndDie(
      mojom::URLLoaderFactory* url_loader_factory,
      BodyAsStringCallback body_as_string_callback);
  // Writes the body to |file_path| (replacing it) on a thread-pool sequence. A
  // body over |max_body_size| fails with net::ERR_FILE_TOO_BIG.
  void DownloadToFile(
      mojom::URLLoaderFactory* url_loader_factory,
      DownloadToFileCompleteCallback download_to_file_complete_callback,
      const base::FilePath& file_path,
      int64_t max_body_size = std::numeric_limits<int64_t>::max());
  // As DownloadToFile, into a new file in the temporary directory; the caller
  // owns the file the callback names.
  void DownloadToTempFile(
      mojom::URLLoaderFactory* url_loader_factory,
      DownloadToFileCompleteCallback download_to_file_complete_callback,
      int64_t max_body_size = std::numeric_limits<int64_t>::max());
  void DownloadHeadersOnly(mojom::URLLoaderFactory* url_loader_factory,
                           HeadersOnlyCallback headers_only_callback);

  // Options; only before the download starts.
  void SetOnRedirectCallback(const OnRedirectCallback& on_redirect_callback);
  void SetOnResponseStartedCallback(
      OnResponseStartedCallback on_response_started_callback);
  void SetOnDownloadProgressCallback(
      DownloadProgressCallback on_download_progress_callback);
  void SetAllowHttpErrorResults(bool allow_http_error_results);
  void AttachStringForUpload(std::string_view upload_data,
                             std::string_view upload_content_type);
  void AttachStringForUpload(std::string_view upload_data);
  // Retries a 5xx response and/or a name-resolution failure up to |max_retries|
  // times.
  void SetRetryOptions(int max_retries, int retry_mode);
  // Fails with net::ERR_TIMED_OUT when the whole transfer takes longer than
  // |timeout_duration|.
  void SetTimeoutDuration(base::TimeDelta timeout_duration);

  // Results, once the callback has run.
  int NetError() const;
  const mojom::URLResponseHead* ResponseInfo() const {
    return response_info_.get();
  }
  const GURL& GetFinalURL() const { return final_url_; }
  // Body bytes received (before any cap cut the transfer short).
  int64_t GetContentSize() const { return body_bytes_; }

 private:
  enum class Mode { kNone, kString, kFile, kHeadersOnly };
  class FileWriter;

  SimpleURLLoader(std::unique_ptr<ResourceRequest> resource_request,
                  const net::NetworkTrafficAnnotationTag& annotation_tag);

  void Start(mojom::URLLoaderFactory* url_loader_factory);
  void StartRequest();
  void OnTimeout();
  bool ShouldRetry(int error, int response_code) const;
  void Retry();
  void Finish(int error);
  void OnFileFinished(base::FilePath path);
  void RunCompletion();

  // mojom::URLLoaderClient:
  void OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                         mojom::URLResponseHeadPtr head) override;
  void OnReceiveResponse(mojom::URLResponseHeadPtr head) override;
  void OnReceiveData(std::string_view data) override;
  void OnComplete(const URLLoaderCompletionStatus& status) override;

  std::unique_ptr<ResourceRequest> resource_request_;
  // The request as first made; a retry starts over from it.
  ResourceRequest initial_request_;
  const net::MutableNetworkTrafficAnnotationTag annotation_tag_;
  Mode mode_ = Mode::kNone;
  uint64_t max_body_size_ = std::numeric_limits<uint64_t>::max();

  BodyAsStringCallback body_as_string_callback_;
  DownloadToFileCompleteCallback download_to_file_complete_callback_;
  HeadersOnlyCallback headers_only_callback_;
  OnRedirectCallback on_redirect_callback_;
  OnResponseStartedCallback on_response_started_callback_;
  DownloadProgressCallback on_download_progress_callback_;

  bool allow_http_error_results_ = false;
  int remaining_retries_ = 0;
  int retry_mode_ = RETRY_NEVER;
  base::TimeDelta timeout_duration_;
  base::OneShotTimer timeout_timer_;

  mojom::URLLoaderFactory* url_loader_factory_ = nullptr;
  std::unique_ptr<mojom::URLLoader> url_loader_;
  bool started_ = false;
  bool finished_ = false;
  int net_error_ = net::ERR_IO_PENDING;
  int redirect_count_ = 0;
  GURL final_url_;
  mojom::URLResponseHeadPtr response_info_;
  int64_t body_bytes_ = 0;
  std::string body_;
  // Empty for a temporary file, named once it exists.
  base::FilePath file_path_;
  base::FilePath written_file_path_;
  scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  base::SequenceBound<FileWriter> file_writer_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SimpleURLLoader> weak_ptr_factory_{this};
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_SIMPLE_URL_LOADER_H_
