// Stand-in for the platform's content::MediaWebContentsObserver: the browser's
// record of a tab's media players. Each player of the tab's renderers reports
// through its own MediaPlayerObserverHostImpl
// (media.mojom.MediaPlayerObserver), and the tab's observers hear of its
// playback. Owned by its tab (per-tab user data); UI thread only.
#ifndef CONTENT_BROWSER_MEDIA_MEDIA_WEB_CONTENTS_OBSERVER_H_
#define CONTENT_BROWSER_MEDIA_MEDIA_WEB_CONTENTS_OBSERVER_H_

#include <map>
#include <memory>
#include <optional>

#include "base/memory/raw_ref.h"
#include "base/sequence_checker.h"
#include "content/public/browser/media_player_id.h"
#include "content/public/browser/media_player_info.h"
#include "content/public/browser/web_contents_user_data.h"
#include "media/mojo/mojom/media_player.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "ui/gfx/geometry/rect.h"

namespace content {

class MediaWebContentsObserver
    : public WebContentsUserData<MediaWebContentsObserver> {
 public:
  // Welm addition: where the hosts hand the video rectangles their players
  // report. Installed once by the live captions and never removed.
  class WelmVideoRectHook {
   public:
    virtual ~WelmVideoRectHook() = default;
    virtual void OnVideoRect(WebContents* web_contents,
                             const MediaPlayerId& player,
                             const std::optional<gfx::Rect>& rect) = 0;
  };
  static void SetWelmVideoRectHook(std::unique_ptr<WelmVideoRectHook> hook);
  // Null until installed.
  static WelmVideoRectHook* GetWelmVideoRectHook();
  static void ResetWelmVideoRectHookForTesting();

  // The browser end of one player's media.mojom.MediaPlayerObserver pipe.
  class MediaPlayerObserverHostImpl : public media::mojom::MediaPlayerObserver {
   public:
    MediaPlayerObserverHostImpl(
        MediaWebContentsObserver& media_web_contents_observer,
        const MediaPlayerId& media_player_id,
        mojo::PendingReceiver<media::mojom::MediaPlayerObserver> receiver);
    MediaPlayerObserverHostImpl(const MediaPlayerObserverHostImpl&) = delete;
    MediaPlayerObserverHostImpl& operator=(const MediaPlayerObserverHostImpl&) =
        delete;
    ~MediaPlayerObserverHostImpl() override;

    const MediaPlayerId& media_player_id() const { return media_player_id_; }
    bool playing() const { return playing_; }

    // media::mojom::MediaPlayerObserver:
    void OnMediaPlaying() override;
    void OnMediaPaused(bool stream_ended) override;
    void OnMutedStatusChanged(bool muted) override;
    void OnMediaMetadataChanged(bool has_audio, bool has_video) override;
    void OnVideoRectChanged(const std::optional<gfx::Rect>& rect) override;

   private:
    const raw_ref<MediaWebContentsObserver> media_web_contents_observer_;
    const MediaPlayerId media_player_id_;
    MediaPlayerInfo info_;
    bool playing_ = false;
    mojo::Receiver<media::mojom::MediaPlayerObserver> receiver_{this};
  };

  MediaWebContentsObserver(const MediaWebContentsObserver&) = delete;
  MediaWebContentsObserver& operator=(const MediaWebContentsObserver&) = delete;
  ~MediaWebContentsObserver() override;

  // A renderer's player `player_id` connects its observer pipe; a player that
  // had one gets the new pipe.
  void OnMediaPlayerAdded(
      mojo::PendingReceiver<media::mojom::MediaPlayerObserver> receiver,
      const MediaPlayerId& player_id);
  size_t player_count() const { return hosts_.size(); }

 private:
  friend class WebContentsUserData<MediaWebContentsObserver>;

  explicit MediaWebContentsObserver(WebContents* web_contents);

  // The player's pipe closed: it is gone.
  void OnMediaPlayerRemoved(const MediaPlayerId& player_id);

  SEQUENCE_CHECKER(sequence_checker_);

  std::map<MediaPlayerId, std::unique_ptr<MediaPlayerObserverHostImpl>> hosts_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_MEDIA_MEDIA_WEB_CONTENTS_OBSERVER_H_
