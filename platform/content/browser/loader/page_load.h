// The stand-in's page loading (see content/public/browser/page_loader.h): the
// document of a committed primary page is fetched as a main-frame request, and
// each subresource it names as a request of its document, all through
// URL-loader factories made as the platform makes them, so that the content
// browser client's interceptors (the ad-block proxy among them) sit in the
// path. The document is read with gumbo into the stand-in DOM; its title
// becomes the tab's; an iframe loads as a child frame the same way; a video
// with a box and autoplay plays and reports where it is. A redirected document
// lives at the URL it lands on. Caps: the document's size, the subresources
// per document, the frame depth, and for the whole page its frames, its
// requests and the bytes its documents hold. UI thread; the file reads and
// the parsing run on the thread pool.
#ifndef CONTENT_BROWSER_LOADER_PAGE_LOAD_H_
#define CONTENT_BROWSER_LOADER_PAGE_LOAD_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "content/public/browser/page.h"
#include "content/public/browser/page_loader.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace network {
struct ResourceRequest;
}  // namespace network

namespace content {

class FrameLoad;
class ResourceLoad;
class WebContents;

// A document larger than this is read this far. The parser's time grows with
// the square of some nestings: this bounds it too.
inline constexpr int64_t kMaxDocumentBytes = 1024 * 1024;
// Requests of one page in flight at once to one host (scheme, host and port),
// as the platform's per-host connection limit. A child frame's document is
// one of them until it has arrived.
inline constexpr size_t kMaxRequestsInFlight = 6;
// The main frame is depth 0; iframes nested deeper than this do not load.
inline constexpr int kMaxFrameDepth = 3;
// Frames of one page in all, the main frame among them: a few times the
// iframes of the heaviest pages (their ad slots and embeds come to a few
// dozen), while each frame here holds a document and its DOM.
inline constexpr size_t kMaxFramesPerPage = 100;
// Requests of one page in all, its documents among them: pages make some
// tens of requests, the heaviest a few hundred.
inline constexpr size_t kMaxRequestsPerPage = 1000;
// What the documents of one page may hold at once: their bodies while they
// arrive and wait to be read, then the elements kept of them. Some thirty
// times a large page's document, and room for three documents at the size
// and element caps.
inline constexpr int64_t kMaxPageBytes = 32 * 1024 * 1024;
// Redirects one request follows at most.
inline constexpr int kMaxRedirects = 20;

// One request of a page and what became of it.
struct PageRequest {
  enum class Fate {
    kPending,
    // The request went out and an answer came back (whatever its status).
    kAllowed,
    // An interceptor failed it as blocked by the client; it never went out.
    kBlocked,
    // Answered without going out (an interceptor's stub response).
    kStub,
    // Went out, or was refused, and failed with `net_error`.
    kFailed,
  };

  std::string destination;  // "document", "iframe", "image", "script", ...
  int resource_type = 0;
  GURL url;
  // Where the network last redirected the request; empty when it did not.
  GURL redirected_to;
  // The origin of the document that made the request; none for the page's
  // own document.
  std::optional<url::Origin> initiator;
  int frame_depth = 0;
  Fate fate = Fate::kPending;
  int status = 0;  // the HTTP status, once a response came
  int64_t bytes = 0;
  int net_error = 0;
  // The request reached the terminal factory: it went out.
  bool went_out = false;
};

// The load of one primary page; attached to the page, so it goes with it.
class PageLoad : public Page::Data {
 public:
  // Null when the page was never loaded.
  static PageLoad* FromPage(Page& page);
  static PageLoad* FromWebContents(WebContents* tab);

  PageLoad(WebContents* tab, Page* page, const GURL& url);
  PageLoad(const PageLoad&) = delete;
  PageLoad& operator=(const PageLoad&) = delete;
  ~PageLoad() override;

  void Start();

  // Every request has its fate and every document is read.
  bool finished() const;
  // In the order the requests were made.
  const std::vector<PageRequest>& requests() const { return requests_; }
  // What the page could not do as asked (caps, bodies that are no HTML).
  const std::vector<std::string>& notes() const { return notes_; }
  // The main frame's document and its frame, once read; null before.
  FrameLoad* main_frame() const { return main_frame_.get(); }
  WebContents* tab() const { return tab_; }

  // For the frames of this page.
  // Null past kMaxRequestsPerPage, or for an iframe past kMaxFramesPerPage:
  // the request is not made, and a note says so.
  std::optional<size_t> AddRequest(PageRequest request);
  PageRequest& request(size_t index) { return requests_[index]; }
  void AddNote(std::string note) { notes_.push_back(std::move(note)); }
  // What a page leaves out again and again is one note, with a count.
  enum class LeftOut {
    kFramePastCap,
    kRequestPastCap,
    kBytesPastCap,
    kFrameTooDeep,
    kFrameOfItsOwnPage,
    kInvalidUrl,
  };
  void NoteLeftOut(LeftOut what, const std::string& first_note);
  // Bytes the page's documents may still hold; Hold and Release move them.
  int64_t room() const { return kMaxPageBytes - held_bytes_; }
  void Hold(int64_t bytes) { held_bytes_ += bytes; }
  void Release(int64_t bytes) { held_bytes_ -= bytes; }
  // Queues `load`, which starts once fewer than kMaxRequestsInFlight of the
  // page's requests to its host are out; StartQueued starts what may start.
  void Enqueue(ResourceLoad* load);
  void StartQueued();
  void OnLoadDone(ResourceLoad* load);
  void OnMainDocumentRead(const std::string& title);
  // The main document was redirected to `url`: the page lives there.
  void OnMainDocumentRedirected(const GURL& url);
  base::WeakPtr<PageLoad> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // Where the page's documents are read, one at a time: a page of many
  // frames neither takes every worker of the pool nor holds every reading's
  // parse tree at once.
  base::SequencedTaskRunner* document_reader() const {
    return document_reader_.get();
  }
  // The id a request of the page carries down to the terminal factory
  // (the request's devtools_request_id), so that what a request became is
  // known by request, not by URL.
  static std::string RequestId(size_t index);
  // From the terminal factory: `request` went out; its index, or null for a
  // request of no record of this page.
  std::optional<size_t> OnRequestLeft(const network::ResourceRequest& request);
  void OnRequestRedirected(size_t index, const GURL& url);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const raw_ptr<WebContents> tab_;
  const raw_ptr<Page> page_;
  const GURL url_;
  std::vector<PageRequest> requests_;
  std::vector<std::string> notes_;
  struct LeftOutNote {
    size_t note = 0;  // its index in the notes
    size_t count = 0;
    std::string first;
  };
  std::map<LeftOut, LeftOutNote> left_out_;
  size_t frames_ = 0;
  int64_t held_bytes_ = 0;
  // Loads not started yet, oldest first; the frames own them.
  std::vector<raw_ptr<ResourceLoad>> queued_;
  // Started and not done, by the origin of their URL.
  std::map<std::string, size_t> in_flight_;
  // A hostile document may keep the parser busy for a while: its reading
  // does not hold up the browser's exit.
  const scoped_refptr<base::SequencedTaskRunner> document_reader_ =
      base::ThreadPool::CreateSequencedTaskRunner(
          {base::TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN});
  std::unique_ptr<FrameLoad> main_frame_;
  base::WeakPtrFactory<PageLoad> weak_factory_{this};
};

// Installed by the browser's start-up.
class DocumentPageLoader : public PageLoader {
 public:
  void LoadPrimaryPage(WebContents* tab) override;
};

}  // namespace content

#endif  // CONTENT_BROWSER_LOADER_PAGE_LOAD_H_
