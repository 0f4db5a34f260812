/*
 * Relays playback reports from a tab's media players to the tab's WebContents. OnMediaPlayerAdded
 * makes one host per player id, and each mojo message then runs on that host, which updates its
 * own state and calls a Notify method of the tab. When the pipe closes, the disconnect handler
 * leads back to OnMediaPlayerRemoved, which ends playback if needed and drops the host.
 */
#include "content/browser/media/media_web_contents_observer.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {

MediaWebContentsObserver::MediaWebContentsObserver(WebContents* web_contents)
    : WebContentsUserData(*web_contents) {}

MediaWebContentsObserver::~MediaWebContentsObserver() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void MediaWebContentsObserver::OnMediaPlayerAdded(
    mojo::PendingReceiver<media::mojom::MediaPlayerObserver> receiver,
    const MediaPlayerId& player_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // emplace keeps an existing entry, so without this erase a reconnecting player's new pipe would
  // be discarded with its host. Destroying the old receiver does not run its disconnect handler,
  // so the swap never reaches OnMediaPlayerRemoved.
  hosts_.erase(player_id);
  hosts_.emplace(player_id, std::make_unique<MediaPlayerObserverHostImpl>(
                                *this, player_id, std::move(receiver)));
}

void MediaWebContentsObserver::OnMediaPlayerRemoved(
    const MediaPlayerId& player_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = hosts_.find(player_id);
  if (it == hosts_.end()) {
    return;
  }
  // A pipe can close in mid-playback; the stop is reported first, while the host still holds the
  // player's info.
  if (it->second->playing()) {
    it->second->OnMediaPaused(/*stream_ended=*/false);
  }
  // Erased before the notification, so player_count() no longer includes this player when the tab
  // hears of it.
  hosts_.erase(it);
  GetWebContents().NotifyMediaDestroyed(player_id);
}

MediaWebContentsObserver::MediaPlayerObserverHostImpl::
    MediaPlayerObserverHostImpl(
        MediaWebContentsObserver& media_web_contents_observer,
        const MediaPlayerId& media_player_id,
        mojo::PendingReceiver<media::mojom::MediaPlayerObserver> receiver)
    : media_web_contents_observer_(media_web_contents_observer),
      media_player_id_(media_player_id) {
  receiver_.Bind(std::move(receiver));
  // Unretained: the observer owns this host, and with it the receiver.
  receiver_.set_disconnect_handler(base::BindOnce(
      &MediaWebContentsObserver::OnMediaPlayerRemoved,
      base::Unretained(&media_web_contents_observer), media_player_id));
}

MediaWebContentsObserver::MediaPlayerObserverHostImpl::
    ~MediaPlayerObserverHostImpl() = default;

void MediaWebContentsObserver::MediaPlayerObserverHostImpl::OnMediaPlaying() {
  playing_ = true;
  media_web_contents_observer_->GetWebContents().NotifyMediaStartedPlaying(
      info_, media_player_id_);
}

void MediaWebContentsObserver::MediaPlayerObserverHostImpl::OnMediaPaused(
    bool stream_ended) {
  // A pause with no start before it, or a repeated one, is dropped, so a stop is reported only for
  // a player marked as playing.
  if (!playing_) {
    return;
  }
  playing_ = false;
  media_web_contents_observer_->GetWebContents().NotifyMediaStoppedPlaying(
      info_, media_player_id_);
}

void MediaWebContentsObserver::MediaPlayerObserverHostImpl::
    OnMutedStatusChanged(bool muted) {
  media_web_contents_observer_->GetWebContents().NotifyMediaMutedStatusChanged(
      media_player_id_, muted);
}

void MediaWebContentsObserver::MediaPlayerObserverHostImpl::
    OnMediaMetadataChanged(bool has_audio, bool has_video) {
  // Kept because later start and stop reports carry it too; until the first metadata arrives both
  // flags are false.
  info_.has_audio = has_audio;
  info_.has_video = has_video;
  media_web_contents_observer_->GetWebContents().NotifyMediaMetadataChanged(
      info_, media_player_id_);
}

}  // namespace content
