// Stand-in for the platform's content::WebContentsObserver: the events of one
// tab (its navigations and loading, its primary page, its media players, its
// sound, its end).
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_

#include "base/observer_list_types.h"
#include "content/public/browser/media_player_id.h"
#include "content/public/browser/media_player_info.h"
#include "content/public/browser/visibility.h"

namespace content {

class NavigationHandle;
class Page;
class WebContents;

class WebContentsObserver : public base::CheckedObserver {
 public:
  using MediaPlayerInfo = content::MediaPlayerInfo;
  enum class MediaStoppedReason {
    kUnspecified,
    kReachedEndOfStream,
  };

  WebContentsObserver(const WebContentsObserver&) = delete;
  WebContentsObserver& operator=(const WebContentsObserver&) = delete;

  virtual void MediaStartedPlaying(const MediaPlayerInfo& video_type,
                                   const MediaPlayerId& id) {}
  virtual void MediaStoppedPlaying(const MediaPlayerInfo& video_type,
                                   const MediaPlayerId& id,
                                   MediaStoppedReason reason) {}
  virtual void MediaMutedStatusChanged(const MediaPlayerId& id, bool muted) {}
  virtual void MediaMetadataChanged(const MediaPlayerInfo& video_type,
                                    const MediaPlayerId& id) {}
  virtual void OnAudioStateChanged(bool audible) {}
  virtual void MediaDestroyed(const MediaPlayerId& id) {}
  virtual void DidUpdateAudioMutingState(bool muted) {}
  // Main-frame navigations of the primary frame tree, in order: start, each
  // redirect, finish (after the primary page changed), then the stop of
  // loading.
  virtual void DidStartNavigation(NavigationHandle* navigation_handle) {}
  virtual void DidRedirectNavigation(NavigationHandle* navigation_handle) {}
  virtual void DidFinishNavigation(NavigationHandle* navigation_handle) {}
  virtual void DidStopLoading() {}
  virtual void PrimaryPageChanged(Page& page) {}
  virtual void OnVisibilityChanged(Visibility visibility) {}
  virtual void WebContentsDestroyed() {}

  WebContents* web_contents() const { return web_contents_; }

 protected:
  explicit WebContentsObserver(WebContents* web_contents);
  WebContentsObserver();
  ~WebContentsObserver() override;

  // Starts observing `web_contents` (null: stops).
  void Observe(WebContents* web_contents);

 private:
  friend class WebContents;
  void ResetWebContents();

  WebContents* web_contents_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_OBSERVER_H_
