/*
 * Passes the start of playback to the media-player observers, then has a video element set up its
 * rectangle reporting.
 */
#include "third_party/blink/renderer/core/html/media/html_media_element.h"

#include <utility>

#include "third_party/blink/renderer/core/html/media/html_video_element.h"

namespace blink {

void HTMLMediaElement::AddMediaPlayerObserver(
    mojo::PendingRemote<media::mojom::MediaPlayerObserver> observer) {
  media_player_observer_remote_set_.Add(std::move(observer));
}

void HTMLMediaElement::DidPlayerStartPlaying() {
  for (auto& observer : media_player_observer_remote_set_) {
    observer->OnMediaPlaying();
  }
  // Welm addition: playing videos report where they are on screen.
  if (IsHTMLVideoElement()) {
    // The downcast rests on HTMLVideoElement overriding IsHTMLVideoElement() to return true.
    static_cast<HTMLVideoElement*>(this)->EnsureVideoRectReporter();
  }
}

}  // namespace blink
