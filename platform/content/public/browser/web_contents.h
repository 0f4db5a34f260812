// Stand-in for the platform's content::WebContents: one tab, with its profile,
// session history, primary page, size, sound, media players, observers and
// per-tab attachments. The
// methods under "Platform events" are how the stand-in browser (and tests)
// raise what the platform's own machinery would.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "content/public/browser/media_player_id.h"
#include "content/public/browser/media_player_info.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/page.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents_delegate.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "url/gurl.h"

class Profile;

namespace content {

class NavigationHandle;
class WebContentsObserver;

// The platform's BrowserContext is the profile.
using BrowserContext = ::Profile;

// The most of a page's title a tab keeps, in UTF-16 code units: a page may
// set a title of any length, and every view of the tab reads the kept one.
inline constexpr size_t kMaxTitleChars = 4 * 1024;

class WebContents {
 public:
  // An attachment owned by the tab (the platform's SupportsUserData::Data).
  class Data {
   public:
    virtual ~Data() = default;
  };

  // A tab showing `url` as its first committed entry; with an empty URL, a
  // new tab that has committed nothing yet.
  WebContents(BrowserContext* browser_context, const GURL& url);
  WebContents(const WebContents&) = delete;
  WebContents& operator=(const WebContents&) = delete;
  // Tells observers WebContentsDestroyed, then destroys the attachments.
  ~WebContents();

  // The tab showing `frame`'s page; null for a frame of no tab.
  static WebContents* FromRenderFrameHost(RenderFrameHost* frame);

  BrowserContext* GetBrowserContext() const { return browser_context_; }
  // The tab's session id, unique in the process.
  int32_t GetSessionId() const { return session_id_; }
  Page& GetPrimaryPage() { return *primary_page_; }
  RenderFrameHost* GetPrimaryMainFrame() {
    return &primary_page_->GetMainDocument();
  }
  // The virtual URL of the last committed entry.
  const GURL& GetVisibleURL() const;
  NavigationController& GetController() { return controller_; }
  const NavigationController& GetController() const { return controller_; }
  const std::u16string& GetTitle() const { return title_; }
  bool IsAudioMuted() const { return audio_muted_; }
  bool IsCurrentlyAudible() const { return audible_; }
  Visibility GetVisibility() const { return visibility_; }
  // The window holding the tab, as it sees itself; null when none does.
  WebContentsDelegate* GetDelegate() const { return delegate_; }
  void SetDelegate(WebContentsDelegate* delegate) { delegate_ = delegate; }
  // The size of the tab's view, which its pages' frames are laid out in:
  // empty until a window sizes the tab.
  gfx::Size GetSize() const { return size_; }
  // The window's contents area gives the tab its bounds.
  void Resize(const gfx::Rect& new_bounds) { size_ = new_bounds.size(); }

  // Invalidated when the tab is destroyed, after its observers were told.
  base::WeakPtr<WebContents> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  void AddObserver(WebContentsObserver* observer);
  void RemoveObserver(WebContentsObserver* observer);

  void SetUserData(const void* key, std::unique_ptr<Data> data);
  Data* GetUserData(const void* key) const;

  // Platform events.
  // A main-frame navigation to `url` (any origin) that commits a new primary
  // page and a new history entry, telling observers as it starts, commits and
  // stops loading. The page left goes to the back-forward cache.
  void NavigatePrimaryPage(const GURL& url);
  // The same, through the redirects of `redirect_chain` (its last URL
  // commits).
  void NavigatePrimaryPage(const std::vector<GURL>& redirect_chain);
  // The stand-in commits a page before its document is fetched: when the
  // document's request of `page` (the primary page or one the back-forward
  // cache holds) is redirected to `url`, the page's history entry and its main
  // document take the URL it lands on, as the platform commits a navigation's
  // final URL.
  void DidRedirectPageDocument(Page& page, const GURL& url);
  // Keeps at most kMaxTitleChars of `title`, never half a surrogate pair.
  void SetTitle(const std::u16string& title);
  void SetAudioMuted(bool muted);
  void SetAudible(bool audible);
  void SetVisibility(Visibility visibility);
  void NotifyMediaStartedPlaying(const MediaPlayerInfo& info,
                                 const MediaPlayerId& id);
  void NotifyMediaStoppedPlaying(const MediaPlayerInfo& info,
                                 const MediaPlayerId& id);
  void NotifyMediaMutedStatusChanged(const MediaPlayerId& id, bool muted);
  void NotifyMediaMetadataChanged(const MediaPlayerInfo& info,
                                  const MediaPlayerId& id);
  void NotifyMediaDestroyed(const MediaPlayerId& id);

 private:
  friend class NavigationController;

  // The history navigation to the entry at `index`: its cached page comes
  // back, or a new one is made.
  void NavigateToEntry(int index);
  // Puts the primary page in its entry's cache slot, or destroys it.
  void LeavePrimaryPage();
  void CommitPrimaryPage(std::unique_ptr<Page> page,
                         NavigationHandle* navigation);
  std::unique_ptr<Page> MakePage(const GURL& url);

  SEQUENCE_CHECKER(sequence_checker_);

  BrowserContext* const browser_context_;
  const int32_t session_id_;
  NavigationController controller_{this};
  std::unique_ptr<Page> primary_page_;
  std::u16string title_;
  bool audio_muted_ = false;
  bool audible_ = false;
  Visibility visibility_ = Visibility::VISIBLE;
  gfx::Size size_;
  WebContentsDelegate* delegate_ = nullptr;
  base::ObserverList<WebContentsObserver> observers_;
  std::map<const void*, std::unique_ptr<Data>> user_data_;
  base::WeakPtrFactory<WebContents> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
