/*
 * Runs one download over a URL loader factory and delivers the result once, as a string, a file or
 * headers alone. Start issues the request, and the factory's loader then calls back with
 * redirects, the response, data and completion. Each of these steps may end the download through
 * Finish or begin it again through Retry, which restores the request saved in initial_request_.
 * File bytes go to a FileWriter on its own sequence, and its reply is awaited before the caller
 * hears. Options must be set before a Download method is called, and the loader's state is touched
 * on one sequence only.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <utility>

#include "base/check.h"
#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "net/base/net_errors.h"

namespace network {

// Owns the file being written; lives on a thread-pool sequence. A file that was
// not committed is deleted with the writer, so a cancelled or failed download
// leaves nothing behind. An empty path asks for a new temporary file.
class SimpleURLLoader::FileWriter {
 public:
  // Failure leaves ok_ false and is not reported here: later writes do nothing, and Commit then
  // returns an empty path.
  explicit FileWriter(const base::FilePath& path) : path_(path) {
    base::FilePath temp_dir;
    if (path_.empty() && (!base::GetTempDir(&temp_dir) ||
                          !base::CreateTemporaryFileInDir(temp_dir, &path_))) {
      LOG(WARNING) << "Cannot create a temporary download file";
      return;
    }
    file_ = base::File(path_,
                       base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE);
    ok_ = file_.IsValid();
    if (!ok_) {
      LOG(WARNING) << "Cannot create download file " << path_.value();
    }
  }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter() { Discard(); }

  void Write(std::string data) {
    size_t offset = 0;
    // One call may write only part of the data. With 10 bytes and a first write of 6, offset
    // becomes 6 and the next pass writes the remaining 4. A failure clears ok_, which also turns
    // later Write calls into no-ops.
    while (ok_ && offset < data.size()) {
      int written = file_.WriteAtCurrentPos(
          data.data() + offset, static_cast<int>(data.size() - offset));
      if (written <= 0) {
        LOG(WARNING) << "Cannot write download file " << path_.value();
        ok_ = false;
      } else {
        offset += written;
      }
    }
  }

  // The file's path when every byte reached it (the file then stays), else
  // empty.
  base::FilePath Commit() {
    if (!committed_) {
      // Flushed before closing so that an error surfacing this late still counts as a failed
      // download. committed_ is set only on success, and from then on Discard, including the call
      // from the destructor, leaves the file alone.
      ok_ = ok_ && file_.Flush();
      file_.Close();
      committed_ = ok_;
      if (!ok_) {
        Discard();
      }
    }
    return committed_ ? path_ : base::FilePath();
  }

  base::FilePath Discard() {
    if (!committed_ && !discarded_) {
      file_.Close();
      if (!path_.empty()) {
        base::DeleteFile(path_);
      }
      discarded_ = true;
    }
    // Returns an empty path so that it has the same signature as Commit and both can reply to
    // OnFileFinished.
    return base::FilePath();
  }

 private:
  base::FilePath path_;
  base::File file_;
  bool ok_ = false;
  bool committed_ = false;
  bool discarded_ = false;
};

std::unique_ptr<SimpleURLLoader> SimpleURLLoader::Create(
    std::unique_ptr<ResourceRequest> resource_request,
    const net::NetworkTrafficAnnotationTag& annotation_tag) {
  return base::WrapUnique(
      new SimpleURLLoader(std::move(resource_request), annotation_tag));
}

SimpleURLLoader::SimpleURLLoader(
    std::unique_ptr<ResourceRequest> resource_request,
    const net::NetworkTrafficAnnotationTag& annotation_tag)
    : resource_request_(std::move(resource_request)),
      annotation_tag_(annotation_tag) {
  CHECK(resource_request_);
  // Kept because redirects rewrite resource_request_; a retry must begin from the original URL,
  // method, headers and body. Any later change to the request before the start has to be made in
  // both copies.
  initial_request_ = *resource_request_;
}

// Destroying the loader early cancels the download: the completion callback is dropped without
// running, and replies bound to weak pointers are ignored.
SimpleURLLoader::~SimpleURLLoader() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void SimpleURLLoader::DownloadToString(
    mojom::URLLoaderFactory* url_loader_factory,
    BodyAsStringCallback body_as_string_callback,
    size_t max_body_size) {
  mode_ = Mode::kString;
  max_body_size_ = max_body_size;
  body_as_string_callback_ = std::move(body_as_string_callback);
  Start(url_loader_factory);
}

void SimpleURLLoader::DownloadToStringOfUnboundedSizeUntilCrashAndDie(
    mojom::URLLoaderFactory* url_loader_factory,
    BodyAsStringCallback body_as_string_callback) {
  DownloadToString(url_loader_factory, std::move(body_as_string_callback),
                   std::numeric_limits<size_t>::max());
}

void SimpleURLLoader::DownloadToFile(
    mojom::URLLoaderFactory* url_loader_factory,
    DownloadToFileCompleteCallback download_to_file_complete_callback,
    const base::FilePath& file_path,
    int64_t max_body_size) {
  // A negative limit would turn into a huge one in the unsigned cast below: -1 would become
  // 18446744073709551615, in effect no limit.
  CHECK_GE(max_body_size, 0);
  mode_ = Mode::kFile;
  max_body_size_ = static_cast<uint64_t>(max_body_size);
  download_to_file_complete_callback_ =
      std::move(download_to_file_complete_callback);
  file_path_ = file_path;
  // File calls block, so they run off the caller's sequence. The runner is sequenced, so a Commit
  // posted after the last Write also runs after it.
  file_task_runner_ = base::ThreadPool::CreateSequencedTaskRunner(
      {base::MayBlock(), base::TaskPriority::USER_VISIBLE});
  // Created before Start, since even an invalid URL ends in Finish, which calls Discard on the
  // writer.
  file_writer_ = base::SequenceBound<FileWriter>(file_task_runner_, file_path_);
  Start(url_loader_factory);
}

void SimpleURLLoader::DownloadToTempFile(
    mojom::URLLoaderFactory* url_loader_factory,
    DownloadToFileCompleteCallback download_to_file_complete_callback,
    int64_t max_body_size) {
  DownloadToFile(url_loader_factory,
                 std::move(download_to_file_complete_callback),
                 base::FilePath(), max_body_size);
}

void SimpleURLLoader::DownloadHeadersOnly(
    mojom::URLLoaderFactory* url_loader_factory,
    HeadersOnlyCallback headers_only_callback) {
  mode_ = Mode::kHeadersOnly;
  headers_only_callback_ = std::move(headers_only_callback);
  resource_request_->method = net::HttpRequestHeaders::kHeadMethod;
  // Changed here too, or a retry would go back to the method the request was created with.
  initial_request_.method = net::HttpRequestHeaders::kHeadMethod;
  Start(url_loader_factory);
}

void SimpleURLLoader::SetOnRedirectCallback(
    const OnRedirectCallback& on_redirect_callback) {
  DCHECK(!started_);
  on_redirect_callback_ = on_redirect_callback;
}

void SimpleURLLoader::SetOnResponseStartedCallback(
    OnResponseStartedCallback on_response_started_callback) {
  DCHECK(!started_);
  on_response_started_callback_ = std::move(on_response_started_callback);
}

void SimpleURLLoader::SetOnDownloadProgressCallback(
    DownloadProgressCallback on_download_progress_callback) {
  DCHECK(!started_);
  on_download_progress_callback_ = std::move(on_download_progress_callback);
}

void SimpleURLLoader::SetAllowHttpErrorResults(bool allow_http_error_results) {
  DCHECK(!started_);
  allow_http_error_results_ = allow_http_error_results;
}

void SimpleURLLoader::AttachStringForUpload(
    std::string_view upload_data,
    std::string_view upload_content_type) {
  AttachStringForUpload(upload_data);
  resource_request_->headers.SetHeader(net::HttpRequestHeaders::kContentType,
                                       upload_content_type);
  initial_request_.headers = resource_request_->headers;
}

void SimpleURLLoader::AttachStringForUpload(std::string_view upload_data) {
  DCHECK(!started_);
  resource_request_->request_body =
      ResourceRequestBody::CreateFromBytes(std::string(upload_data));
  initial_request_.request_body = resource_request_->request_body;
}

void SimpleURLLoader::SetRetryOptions(int max_retries, int retry_mode) {
  DCHECK(!started_);
  DCHECK_GE(max_retries, 0);
  remaining_retries_ = max_retries;
  retry_mode_ = retry_mode;
}

void SimpleURLLoader::SetTimeoutDuration(base::TimeDelta timeout_duration) {
  DCHECK(!started_);
  timeout_duration_ = timeout_duration;
}

int SimpleURLLoader::NetError() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return net_error_;
}

void SimpleURLLoader::Start(mojom::URLLoaderFactory* url_loader_factory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CHECK(!started_) << "A SimpleURLLoader is started only once";
  CHECK(url_loader_factory);
  started_ = true;
  url_loader_factory_ = url_loader_factory;
  final_url_ = resource_request_->url;
  // The URL is checked before the timer is started or the factory is used, so such a download
  // makes no request.
  if (!final_url_.is_valid()) {
    // Callers never hear back from within their own Download* call.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&SimpleURLLoader::Finish, weak_ptr_factory_.GetWeakPtr(),
                       static_cast<int>(net::ERR_INVALID_URL)));
    return;
  }
  // Zero or a negative duration means no timeout. The timer is started here and not in
  // StartRequest, so a single limit covers the first attempt, its redirects and all retries
  // together. It is a member that dies with the loader, which is why Unretained suffices.
  if (timeout_duration_.is_positive()) {
    timeout_timer_.Start(
        FROM_HERE, timeout_duration_,
        base::BindOnce(&SimpleURLLoader::OnTimeout, base::Unretained(this)));
  }
  StartRequest();
}

void SimpleURLLoader::StartRequest() {
  // The factory must not call the client from inside this call. Finish would then reset
  // url_loader_ too early, and the assignment would store a loader for a download that is already
  // over.
  url_loader_ = url_loader_factory_->CreateLoaderAndStart(
      *resource_request_, this, annotation_tag_);
  CHECK(url_loader_);
}

void SimpleURLLoader::OnTimeout() {
  Finish(net::ERR_TIMED_OUT);
}

// retry_mode_ is a set of bits, and one matching condition is enough. Callers pass either a
// response code or an error and a neutral value for the other: 503 / 100 is 5 and matches
// RETRY_ON_5XX, while a code of 0 never does.
bool SimpleURLLoader::ShouldRetry(int error, int response_code) const {
  if (remaining_retries_ <= 0) {
    return false;
  }
  return ((retry_mode_ & RETRY_ON_5XX) && response_code / 100 == 5) ||
         ((retry_mode_ & RETRY_ON_NAME_NOT_RESOLVED) &&
          error == net::ERR_NAME_NOT_RESOLVED) ||
         ((retry_mode_ & RETRY_ON_NETWORK_CHANGE) &&
          error == net::ERR_NETWORK_CHANGED);
}

void SimpleURLLoader::Retry() {
  --remaining_retries_;
  // The old loader goes first, so that nothing from the abandoned attempt can arrive after the
  // state below is cleared.
  url_loader_.reset();
  *resource_request_ = initial_request_;
  final_url_ = resource_request_->url;
  redirect_count_ = 0;
  response_info_.reset();
  // Bytes from the failed attempt are dropped, so the result holds the body of one attempt only.
  // The count restarts as well, which means reported progress can fall back after a retry.
  body_.clear();
  body_bytes_ = 0;
  if (mode_ == Mode::kFile) {
    // Posted after the old writer's deletion, so the new file replaces the
    // discarded one.
    file_writer_ =
        base::SequenceBound<FileWriter>(file_task_runner_, file_path_);
  }
  StartRequest();
}

void SimpleURLLoader::OnReceiveRedirect(const net::RedirectInfo& redirect_info,
                                        mojom::URLResponseHeadPtr head) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (finished_) {
    return;
  }
  // Incremented before the comparison, so exactly kMaxRedirects redirects are followed and the
  // next one fails.
  if (++redirect_count_ > kMaxRedirects) {
    Finish(net::ERR_TOO_MANY_REDIRECTS);
    return;
  }
  if (!redirect_info.new_url.is_valid()) {
    Finish(net::ERR_INVALID_REDIRECT);
    return;
  }
  if (!redirect_info.new_url.SchemeIsHTTPOrHTTPS()) {
    Finish(net::ERR_UNSAFE_REDIRECT);
    return;
  }
  std::vector<std::string> removed_headers;
  if (on_redirect_callback_) {
    base::WeakPtr<SimpleURLLoader> weak_this = weak_ptr_factory_.GetWeakPtr();
    on_redirect_callback_.Run(final_url_, redirect_info, *head,
                              &removed_headers);
    // The callback may have destroyed this loader, so weak_this has to be tested before any member
    // is read.
    if (!weak_this || finished_) {
      return;
    }
  }
  final_url_ = redirect_info.new_url;
  resource_request_->url = redirect_info.new_url;
  // A changed method, such as POST becoming GET, means the body is no longer sent, so its
  // Content-Type header goes with it. With an unchanged method both are kept.
  if (resource_request_->method != redirect_info.new_method) {
    resource_request_->method = redirect_info.new_method;
    resource_request_->request_body = nullptr;
    resource_request_->headers.RemoveHeader(
        net::HttpRequestHeaders::kContentType);
  }
  for (const std::string& name : removed_headers) {
    resource_request_->headers.RemoveHeader(name);
  }
  url_loader_->FollowRedirect(removed_headers);
}

void SimpleURLLoader::OnReceiveResponse(mojom::URLResponseHeadPtr head) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (finished_) {
    return;
  }
  const int response_code = head->headers ? head->headers->response_code() : 0;
  // Decided before anything is stored or reported, so the caller does not see a response that is
  // retried. With one retry and RETRY_ON_5XX, a first 503 starts over; a second finds no retries
  // left and continues below as an ordinary response.
  if (ShouldRetry(net::OK, response_code)) {
    Retry();
    return;
  }
  response_info_ = std::move(head);
  if (on_response_started_callback_) {
    base::WeakPtr<SimpleURLLoader> weak_this = weak_ptr_factory_.GetWeakPtr();
    // Runs at most once per download. If a retry follows a later network error, the new response
    // is not announced again.
    std::move(on_response_started_callback_).Run(final_url_, *response_info_);
    if (!weak_this || finished_) {
      return;
    }
  }
  // A response without headers has code 0 and fails here as well, unless error results are
  // allowed.
  if (!allow_http_error_results_ && response_code / 100 != 2) {
    Finish(net::ERR_HTTP_RESPONSE_CODE_FAILURE);
    return;
  }
  if (mode_ == Mode::kHeadersOnly) {
    Finish(net::OK);
    return;
  }
  // A declared length over the cap fails before any byte is stored.
  if (response_info_->content_length >= 0 &&
      static_cast<uint64_t>(response_info_->content_length) > max_body_size_) {
    Finish(mode_ == Mode::kFile ? net::ERR_FILE_TOO_BIG
                                : net::ERR_INSUFFICIENT_RESOURCES);
  }
}

void SimpleURLLoader::OnReceiveData(std::string_view data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (finished_ || data.empty()) {
    return;
  }
  body_bytes_ += data.size();
  // Enforces the cap on the bytes that really arrive, whatever length was declared. With a limit
  // of 100, chunks of 60 and 40 pass; chunks of 60 and 50 make 110, and the second is not stored.
  if (static_cast<uint64_t>(body_bytes_) > max_body_size_) {
    Finish(mode_ == Mode::kFile ? net::ERR_FILE_TOO_BIG
                                : net::ERR_INSUFFICIENT_RESOURCES);
    return;
  }
  if (mode_ == Mode::kString) {
    body_.append(data);
  } else if (mode_ == Mode::kFile) {
    // Copied into a string because the write runs later on another sequence, while the view is
    // only known to hold during this call.
    file_writer_.AsyncCall(&FileWriter::Write).WithArgs(std::string(data));
  }
  if (on_download_progress_callback_) {
    on_download_progress_callback_.Run(static_cast<uint64_t>(body_bytes_));
  }
}

void SimpleURLLoader::OnComplete(const URLLoaderCompletionStatus& status) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (finished_) {
    return;
  }
  // A failure partway through the body can be retried too. The response code is passed as 0, so
  // only the error conditions can match here.
  if (status.error_code != net::OK && ShouldRetry(status.error_code, 0)) {
    Retry();
    return;
  }
  // Success without a response head would leave nothing to hand to the caller, so it is turned
  // into an error.
  if (status.error_code == net::OK && !response_info_) {
    Finish(net::ERR_INVALID_RESPONSE);
    return;
  }
  Finish(status.error_code);
}

void SimpleURLLoader::Finish(int error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (finished_) {
    return;
  }
  // Set before anything else so that late loader events and a second Finish are ignored, which
  // keeps the completion callback to a single run.
  finished_ = true;
  net_error_ = error;
  // This often runs inside a call made by that same loader, so loaders must tolerate being
  // destroyed while they call their client.
  url_loader_.reset();
  timeout_timer_.Stop();
  if (mode_ == Mode::kFile) {
    // The callback waits until the file is complete on disk, or gone.
    if (error == net::OK) {
      file_writer_.AsyncCall(&FileWriter::Commit)
          .Then(base::BindOnce(&SimpleURLLoader::OnFileFinished,
                               weak_ptr_factory_.GetWeakPtr()));
    } else {
      file_writer_.AsyncCall(&FileWriter::Discard)
          .Then(base::BindOnce(&SimpleURLLoader::OnFileFinished,
                               weak_ptr_factory_.GetWeakPtr()));
    }
    return;
  }
  RunCompletion();
}

void SimpleURLLoader::OnFileFinished(base::FilePath path) {
  // A file error shows up only here: the network part succeeded, but an empty path means that the
  // file could not be created, written or flushed. NetError() must report that before the callback
  // runs.
  if (net_error_ == net::OK && path.empty()) {
    net_error_ = net::ERR_FAILED;
  }
  written_file_path_ = std::move(path);
  RunCompletion();
}

// The callback may destroy this loader, so no case touches a member after Run. On failure the
// caller gets null or an empty path, even if part of the body had arrived.
void SimpleURLLoader::RunCompletion() {
  const bool ok = net_error_ == net::OK;
  switch (mode_) {
    case Mode::kString:
      std::move(body_as_string_callback_)
          .Run(ok ? std::make_unique<std::string>(std::move(body_)) : nullptr);
      return;
    case Mode::kFile:
      std::move(download_to_file_complete_callback_)
          .Run(ok ? written_file_path_ : base::FilePath());
      return;
    case Mode::kHeadersOnly:
      std::move(headers_only_callback_)
          .Run(ok && response_info_ ? response_info_->headers : nullptr);
      return;
    case Mode::kNone:
      return;
  }
}

}  // namespace network
