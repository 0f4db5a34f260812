// Stand-in for blink's HTMLMediaElement: a media element with the browser's
// media-player observers it reports playback to. Renderer main thread only.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_MEDIA_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_MEDIA_ELEMENT_H_

#include "media/mojo/mojom/media_player.mojom.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote_set.h"
#include "third_party/blink/renderer/core/html/html_element.h"

namespace blink {

class HTMLMediaElement : public HTMLElement {
 public:
  using HTMLElement::HTMLElement;

  virtual bool IsHTMLVideoElement() const { return false; }

  void AddMediaPlayerObserver(
      mojo::PendingRemote<media::mojom::MediaPlayerObserver> observer);
  mojo::RemoteSet<media::mojom::MediaPlayerObserver>&
  GetMediaPlayerObserverRemoteSet() {
    return media_player_observer_remote_set_;
  }

  // The player started playing: every observer hears of it.
  void DidPlayerStartPlaying();

 private:
  mojo::RemoteSet<media::mojom::MediaPlayerObserver>
      media_player_observer_remote_set_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_MEDIA_ELEMENT_H_
