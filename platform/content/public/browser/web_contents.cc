/*
 * Runs a tab's navigations and passes its events to observers. A navigation announces its start
 * and redirects, puts the old page away through LeavePrimaryPage, moves the session history, then
 * installs the new or cached page through CommitPrimaryPage, which reports the commit and may
 * start the page loader. Both kinds of navigation share those two helpers, and between them the
 * tab has no primary page. The state setters store a changed value before telling observers, while
 * the media notifications store nothing.
 */
#include "content/public/browser/web_contents.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/no_destructor.h"
#include "base/third_party/icu/icu_utf.h"
#include "content/public/browser/back_forward_cache.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/page_loader.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {
namespace {

int32_t NextSessionId() {
  static std::atomic<int32_t> next{1};
  return next.fetch_add(1);
}

// Main documents of the stand-in's tabs, as if all in one renderer process.
constexpr int kTabsProcessId = 1;

// The counter is shared by all tabs and never reused, which keeps ids unique as the frame
// constructor demands, even while cached pages keep their frames alive.
GlobalRenderFrameHostId NextMainFrameId() {
  static std::atomic<int> next{1};
  return GlobalRenderFrameHostId(kTabsProcessId, next.fetch_add(1));
}

}  // namespace

WebContents::WebContents(BrowserContext* browser_context, const GURL& url)
    : browser_context_(browser_context), session_id_(NextSessionId()) {
  // A tab made without a URL has only its initial empty page, no entry.
  if (!url.is_empty()) {
    controller_.CommitNewEntry(std::make_unique<NavigationEntry>(url));
  }
  // A page is made even for an empty URL, so GetPrimaryPage has something to return as soon as the
  // tab exists.
  primary_page_ = MakePage(url);
}

std::unique_ptr<Page> WebContents::MakePage(const GURL& url) {
  auto page = std::make_unique<Page>(browser_context_, NextMainFrameId(), url);
  // Only the main document is given the tab; FromRenderFrameHost finds it for a subframe by
  // climbing to the outermost frame.
  page->GetMainDocument().SetWebContents(this);
  return page;
}

const GURL& WebContents::GetVisibleURL() const {
  static const base::NoDestructor<GURL> kEmpty;
  // A tab that has committed nothing has no entry. The static empty URL then gives the returned
  // reference something lasting to point to.
  const NavigationEntry* entry = controller_.GetLastCommittedEntry();
  return entry ? entry->GetVirtualURL() : *kEmpty;
}

// static
WebContents* WebContents::FromRenderFrameHost(RenderFrameHost* frame) {
  return frame ? frame->GetOutermostMainFrame()->web_contents() : nullptr;
}

WebContents::~WebContents() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Two passes let every observer still reach the tab through web_contents() while any of them
  // handles WebContentsDestroyed. The second pass nulls their pointers, so an observer that dies
  // later does not try to unregister from a destroyed tab.
  for (WebContentsObserver& observer : observers_) {
    observer.WebContentsDestroyed();
  }
  for (WebContentsObserver& observer : observers_) {
    observer.ResetWebContents();
  }
  observers_.Clear();
  // Attachments may still look at the tab while they go.
  std::map<const void*, std::unique_ptr<Data>> user_data;
  // Emptying the member first means GetUserData returns null for every key while the attachments
  // are being destroyed.
  user_data.swap(user_data_);
  user_data.clear();
  controller_.DropCachedPages();
}

void WebContents::AddObserver(WebContentsObserver* observer) {
  observers_.AddObserver(observer);
}

void WebContents::RemoveObserver(WebContentsObserver* observer) {
  observers_.RemoveObserver(observer);
}

void WebContents::SetUserData(const void* key, std::unique_ptr<Data> data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (data) {
    user_data_[key] = std::move(data);
  } else {
    user_data_.erase(key);
  }
}

WebContents::Data* WebContents::GetUserData(const void* key) const {
  auto it = user_data_.find(key);
  return it == user_data_.end() ? nullptr : it->second.get();
}

void WebContents::NavigatePrimaryPage(const GURL& url) {
  NavigatePrimaryPage(std::vector<GURL>{url});
}

void WebContents::NavigatePrimaryPage(const std::vector<GURL>& redirect_chain) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The first URL starts the navigation, so an empty chain has nothing to begin with.
  CHECK(!redirect_chain.empty());
  NavigationHandle navigation(this, redirect_chain.front());
  for (WebContentsObserver& observer : observers_) {
    observer.DidStartNavigation(&navigation);
  }
  // Starts at 1 because the handle already holds the first URL. A chain of A, B, C gives one start
  // with A, then redirects to B and C, and C commits.
  for (size_t i = 1; i < redirect_chain.size(); ++i) {
    navigation.Redirect(redirect_chain[i]);
    for (WebContentsObserver& observer : observers_) {
      observer.DidRedirectNavigation(&navigation);
    }
  }
  const GURL url = navigation.GetURL();
  // Must come before the new entry is committed: the old page is stored in the last committed
  // entry, which would otherwise already be the new one.
  LeavePrimaryPage();
  controller_.CommitNewEntry(std::make_unique<NavigationEntry>(url));
  CommitPrimaryPage(MakePage(url), &navigation);
}

void WebContents::DidRedirectPageDocument(Page& page, const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NavigationEntry* entry = nullptr;
  // The primary page belongs to the last committed entry and sits in no cache slot, so only other
  // pages need the search. If no entry holds the page, just its document's origin changes.
  if (&page == primary_page_.get()) {
    entry = controller_.GetLastCommittedEntry();
  } else {
    for (int i = 0; i < controller_.GetEntryCount() && !entry; ++i) {
      NavigationEntry* candidate = controller_.GetEntryAtIndex(i);
      entry = candidate->cached_page_.get() == &page ? candidate : nullptr;
    }
  }
  if (entry) {
    entry->SetURL(url);
    // An address shown in place of the URL was the old URL's.
    entry->SetVirtualURL(url);
  }
  page.GetMainDocument().SetLastCommittedOrigin(url::Origin::Create(url));
}

void WebContents::NavigateToEntry(int index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NavigationEntry* entry = controller_.GetEntryAtIndex(index);
  CHECK(entry);
  NavigationHandle navigation(this, entry->GetURL());
  for (WebContentsObserver& observer : observers_) {
    observer.DidStartNavigation(&navigation);
  }
  LeavePrimaryPage();
  // Moves only after the page left has been stored under the old index. When the target is the
  // current entry, a page cached a moment ago is simply taken back out below.
  controller_.last_committed_index_ = index;
  std::unique_ptr<Page> page = std::move(entry->cached_page_);
  if (page) {
    page->GetMainDocument().SetLifecycleStateForTesting(
        RenderFrameHost::LifecycleState::kActive);
    navigation.set_served_from_back_forward_cache(true);
  } else {
    // Nothing was cached for this entry, so its URL gets a fresh page, with a new frame id and no
    // attachments.
    page = MakePage(entry->GetURL());
  }
  CommitPrimaryPage(std::move(page), &navigation);
}

// Either way primary_page_ ends up null, so the caller must go on to CommitPrimaryPage before
// anything asks for the primary page.
void WebContents::LeavePrimaryPage() {
  NavigationEntry* entry = controller_.GetLastCommittedEntry();
  if (!entry || !BackForwardCache::IsBackForwardCacheFeatureEnabled() ||
      primary_page_->GetMainDocument().IsBackForwardCacheDisabled()) {
    // The old page's frame goes first, so that the new one is the only main
    // document of the tab.
    primary_page_.reset();
    return;
  }
  // The state is set while primary_page_ still owns the page; the move below empties that pointer.
  primary_page_->GetMainDocument().SetLifecycleStateForTesting(
      RenderFrameHost::LifecycleState::kInBackForwardCache);
  entry->cached_page_ = std::move(primary_page_);
}

void WebContents::CommitPrimaryPage(std::unique_ptr<Page> page,
                                    NavigationHandle* navigation) {
  primary_page_ = std::move(page);
  // A new document has no title until it names one.
  if (!navigation->IsServedFromBackForwardCache()) {
    title_.clear();
  }
  controller_.EvictCachedPages(BackForwardCache::kCacheSize);
  navigation->set_committed(true);
  // Each event goes to all observers before the next event begins, so none sees the navigation
  // finish while another has yet to hear of the new page.
  for (WebContentsObserver& observer : observers_) {
    observer.PrimaryPageChanged(*primary_page_);
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidFinishNavigation(navigation);
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidStopLoading();
  }
  // A page back from the cache keeps what it loaded.
  PageLoader* const loader = GetPageLoader();
  const GURL& url = navigation->GetURL();
  if (loader && !navigation->IsServedFromBackForwardCache() &&
      (url.SchemeIsHTTPOrHTTPS() || url.SchemeIsFile())) {
    loader->LoadPrimaryPage(this);
  }
}

void WebContents::SetTitle(const std::u16string& title) {
  size_t kept = std::min(title.size(), kMaxTitleChars);
  // Being over the limit means kept is kMaxTitleChars, so the index is valid. For example, 5000
  // units with a lead surrogate at index 4095 are cut to 4095 units instead of 4096.
  if (kept < title.size() && base_icu::IsLeadSurrogate(title[kept - 1])) {
    --kept;
  }
  title_ = title.substr(0, kept);
}

void WebContents::SetAudioMuted(bool muted) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Setting the same value again raises no event, so observers hear of changes only.
  if (audio_muted_ == muted) {
    return;
  }
  audio_muted_ = muted;
  for (WebContentsObserver& observer : observers_) {
    observer.DidUpdateAudioMutingState(muted);
  }
}

void WebContents::SetVisibility(Visibility visibility) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (visibility_ == visibility) {
    return;
  }
  visibility_ = visibility;
  for (WebContentsObserver& observer : observers_) {
    observer.OnVisibilityChanged(visibility);
  }
}

void WebContents::SetAudible(bool audible) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (audible_ == audible) {
    return;
  }
  audible_ = audible;
  for (WebContentsObserver& observer : observers_) {
    observer.OnAudioStateChanged(audible);
  }
}

void WebContents::NotifyMediaStartedPlaying(const MediaPlayerInfo& info,
                                            const MediaPlayerId& id) {
  for (WebContentsObserver& observer : observers_) {
    observer.MediaStartedPlaying(info, id);
  }
}

void WebContents::NotifyMediaStoppedPlaying(const MediaPlayerInfo& info,
                                            const MediaPlayerId& id) {
  for (WebContentsObserver& observer : observers_) {
    observer.MediaStoppedPlaying(
        info, id, WebContentsObserver::MediaStoppedReason::kUnspecified);
  }
}

void WebContents::NotifyMediaMutedStatusChanged(const MediaPlayerId& id,
                                                bool muted) {
  for (WebContentsObserver& observer : observers_) {
    observer.MediaMutedStatusChanged(id, muted);
  }
}

void WebContents::NotifyMediaMetadataChanged(const MediaPlayerInfo& info,
                                             const MediaPlayerId& id) {
  for (WebContentsObserver& observer : observers_) {
    observer.MediaMetadataChanged(info, id);
  }
}

void WebContents::NotifyMediaDestroyed(const MediaPlayerId& id) {
  for (WebContentsObserver& observer : observers_) {
    observer.MediaDestroyed(id);
  }
}

}  // namespace content
