/*
 * Hands each request a loader that plays a stored answer, or parks the request until a test
 * supplies one. CreateLoaderAndStart() looks the URL up in the canned responses and either starts
 * the loader or records it, by weak pointer, in the pending list;
 * SimulateResponseForPendingRequest() later starts such a loader through the same Play() call. A
 * loader then moves through redirects, head, body and completion, one posted task per step. The
 * caller owns the loader, so destroying it cancels the remaining steps, and its pending entry is
 * pruned at the next query.
 */
#include "services/network/test/test_url_loader_factory.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/net_errors.h"
#include "net/http/http_response_headers.h"

namespace network {

// One load: plays a canned answer step by step, each step in a posted task.
class TestLoader : public mojom::URLLoader {
 public:
  explicit TestLoader(mojom::URLLoaderClient* client) : client_(client) {}

  // Starts a loader that has been idle since its creation. Only a task is posted here, so the
  // client hears nothing from inside CreateLoaderAndStart().
  void Play(mojom::URLResponseHeadPtr head,
            std::string content,
            URLLoaderCompletionStatus status,
            TestURLLoaderFactory::Redirects redirects) {
    head_ = std::move(head);
    content_ = std::move(content);
    status_ = status;
    redirects_ = std::move(redirects);
    PostNext();
  }

  // Resumes the steps, which stop after each redirect until the client follows it.
  // |removed_headers| has no effect on the canned answer.
  void FollowRedirect(
      const std::vector<std::string>& removed_headers) override {
    PostNext();
  }

  base::WeakPtr<TestLoader> GetWeakPtr() {
    return weak_ptr_factory_.GetWeakPtr();
  }

 private:
  void PostNext() {
    // Bound to a weak pointer, so a step still queued when the loader is destroyed does nothing.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&TestLoader::Next, weak_ptr_factory_.GetWeakPtr()));
  }

  // The client may destroy this loader in any of its calls, so each call is the
  // step's last act.
  void Next() {
    if (next_redirect_ < redirects_.size()) {
      // The index advances before the client is told, so the step posted by FollowRedirect() takes
      // the next redirect or, past the last one, moves on to the result.
      auto& [info, head] = redirects_[next_redirect_++];
      client_->OnReceiveRedirect(info, head->Clone());
      return;
    }
    // A failed load ends here with neither head nor body: one redirect and a net error give
    // OnReceiveRedirect() and, once that is followed, OnComplete().
    if (status_.error_code != net::OK) {
      client_->OnComplete(status_);
      return;
    }
    if (!sent_head_) {
      sent_head_ = true;
      PostNext();
      client_->OnReceiveResponse(std::move(head_));
      return;
    }
    if (!sent_body_) {
      sent_body_ = true;
      PostNext();
      // An empty body makes no data call; the completion simply follows in the next step.
      if (!content_.empty()) {
        client_->OnReceiveData(content_);
      }
      return;
    }
    // The body length overrides whatever the stored status held: content "hello" reports 5.
    URLLoaderCompletionStatus status = status_;
    status.decoded_body_length = static_cast<int64_t>(content_.size());
    client_->OnComplete(status);
  }

  mojom::URLLoaderClient* const client_;
  mojom::URLResponseHeadPtr head_;
  std::string content_;
  URLLoaderCompletionStatus status_;
  TestURLLoaderFactory::Redirects redirects_;
  size_t next_redirect_ = 0;
  bool sent_head_ = false;
  bool sent_body_ = false;
  // Declared last so that it is destroyed first, before the state a queued step would use.
  base::WeakPtrFactory<TestLoader> weak_ptr_factory_{this};
};

TestURLLoaderFactory::TestURLLoaderFactory() = default;

TestURLLoaderFactory::~TestURLLoaderFactory() {
  // The wrapper is reference counted and can outlive this factory, so it has to be cut off here.
  if (weak_wrapper_) {
    weak_wrapper_->Detach();
  }
}

mojom::URLResponseHeadPtr TestURLLoaderFactory::CreateURLResponseHead(
    net::HttpStatusCode status) {
  auto head = std::make_unique<mojom::URLResponseHead>();
  head->headers = base::MakeRefCounted<net::HttpResponseHeaders>(
      "HTTP/1.1 " + std::to_string(status) + " " +
      net::GetHttpReasonPhrase(status) + "\nContent-Type: text/html");
  head->mime_type = "text/html";
  return head;
}

void TestURLLoaderFactory::AddResponse(const std::string& url,
                                       const std::string& content,
                                       net::HttpStatusCode status) {
  // |status| is the HTTP status alone. The load itself completes with net::OK, so a 404 still
  // delivers its head and |content|.
  mojom::URLResponseHeadPtr head = CreateURLResponseHead(status);
  head->headers->AddHeader("Content-Length", std::to_string(content.size()));
  head->content_length = static_cast<int64_t>(content.size());
  AddResponse(GURL(url), std::move(head), content,
              URLLoaderCompletionStatus(net::OK));
}

void TestURLLoaderFactory::AddResponse(const GURL& url,
                                       mojom::URLResponseHeadPtr head,
                                       const std::string& content,
                                       const URLLoaderCompletionStatus& status,
                                       Redirects redirects) {
  Response response{std::move(head), content, status, std::move(redirects)};
  // Replaces an earlier answer under the same key. Requests already pending are not matched
  // against it and still wait for SimulateResponseForPendingRequest().
  responses_[Key(url)] = std::move(response);
}

void TestURLLoaderFactory::ClearResponses() {
  responses_.clear();
}

// A URL ending in "/x#top" shares its key with the one ending in "/x".
std::string TestURLLoaderFactory::Key(const GURL& url) {
  return url.GetWithoutRef().possibly_invalid_spec();
}

const TestURLLoaderFactory::Response* TestURLLoaderFactory::FindResponse(
    const GURL& url) const {
  auto it = responses_.find(Key(url));
  return it == responses_.end() ? nullptr : &it->second;
}

std::unique_ptr<mojom::URLLoader> TestURLLoaderFactory::CreateLoaderAndStart(
    const ResourceRequest& request,
    mojom::URLLoaderClient* client,
    const net::MutableNetworkTrafficAnnotationTag& traffic_annotation) {
  ++total_requests_;
  if (interceptor_) {
    // Runs before the lookup, so an interceptor can add the very response that answers this
    // request.
    interceptor_.Run(request);
  }
  auto loader = std::make_unique<TestLoader>(client);
  if (const Response* response = FindResponse(request.url)) {
    Redirects redirects;
    // Heads are move-only and the stored response may serve further requests, so each load gets
    // clones.
    for (const auto& [info, head] : response->redirects) {
      redirects.emplace_back(info, head->Clone());
    }
    loader->Play(response->head ? response->head->Clone() : nullptr,
                 response->content, response->status, std::move(redirects));
  } else {
    // The weak pointer leaves ownership with the caller and shows when the load has been dropped.
    pending_requests_.push_back({request, loader->GetWeakPtr()});
  }
  return loader;
}

void TestURLLoaderFactory::Prune() {
  std::erase_if(pending_requests_,
                [](const PendingRequest& pending) { return !pending.loader; });
}

int TestURLLoaderFactory::NumPending() {
  Prune();
  return static_cast<int>(pending_requests_.size());
}

std::vector<TestURLLoaderFactory::PendingRequest>*
TestURLLoaderFactory::pending_requests() {
  Prune();
  return &pending_requests_;
}

// Compares whole URLs, ref included, unlike the lookups that use Key(). |*request_out| points into
// |pending_requests_| and is good only until that list changes.
bool TestURLLoaderFactory::IsPending(const std::string& url,
                                     const ResourceRequest** request_out) {
  Prune();
  for (const PendingRequest& pending : pending_requests_) {
    if (pending.request.url == GURL(url)) {
      if (request_out) {
        *request_out = &pending.request;
      }
      return true;
    }
  }
  return false;
}

bool TestURLLoaderFactory::SimulateResponseForPendingRequest(
    const std::string& url,
    const std::string& content,
    net::HttpStatusCode status) {
  mojom::URLResponseHeadPtr head = CreateURLResponseHead(status);
  head->content_length = static_cast<int64_t>(content.size());
  return SimulateResponseForPendingRequest(
      GURL(url), URLLoaderCompletionStatus(net::OK), std::move(head), content);
}

bool TestURLLoaderFactory::SimulateResponseForPendingRequest(
    const GURL& url,
    const URLLoaderCompletionStatus& completion_status,
    mojom::URLResponseHeadPtr head,
    const std::string& content) {
  Prune();
  auto it = std::find_if(pending_requests_.begin(), pending_requests_.end(),
                         [&url](const PendingRequest& pending) {
                           return Key(pending.request.url) == Key(url);
                         });
  if (it == pending_requests_.end()) {
    return false;
  }
  // Copied out first because erase() invalidates |it|. Prune() has just removed entries with dead
  // loaders, so the pointer can be dereferenced.
  base::WeakPtr<TestLoader> loader = it->loader;
  pending_requests_.erase(it);
  loader->Play(std::move(head), content, completion_status, Redirects());
  return true;
}

scoped_refptr<SharedURLLoaderFactory>
TestURLLoaderFactory::GetSafeWeakWrapper() {
  if (!weak_wrapper_) {
    weak_wrapper_ =
        base::MakeRefCounted<WeakWrapperSharedURLLoaderFactory>(this);
  }
  return weak_wrapper_;
}

}  // namespace network
