/*
 * Turns calls on the observer proxy into messages, each sent through the endpoint under its method
 * index. A message is a closure that is later run with a pointer to the receiving implementation.
 * The rectangle has a message builder of its own, because its content can be invalid and must be
 * checked on the receiving side.
 */
#include "media/mojo/mojom/media_player.mojom.h"

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/dispatch.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"

namespace media::mojom {
namespace {

using mojo::internal::MakeCallMessage;
using Observer = MediaPlayerObserver;

}  // namespace

namespace internal {

// Returns false, without calling the observer, when the rectangle is malformed.
mojo::internal::Message MakeOnVideoRectChangedMessage(
    std::optional<RectData> rect) {
  return base::BindOnce(
      [](std::optional<RectData> data, void* impl) {
        std::optional<gfx::Rect> rect;
        if (data) {
          // Only the size is checked: a negative origin is valid, and a zero size passes because
          // it means the video is not visible.
          if (data->width < 0 || data->height < 0) {
            return false;
          }
          rect.emplace(data->x, data->y, data->width, data->height);
        }
        static_cast<Observer*>(impl)->OnVideoRectChanged(rect);
        return true;
      },
      rect);
}

}  // namespace internal

void MediaPlayerObserverProxy::OnMediaPlaying() {
  endpoint()->Send(kOnMediaPlaying,
                   MakeCallMessage<Observer, &Observer::OnMediaPlaying>());
}

void MediaPlayerObserverProxy::OnMediaPaused(bool stream_ended) {
  endpoint()->Send(
      kOnMediaPaused,
      MakeCallMessage<Observer, &Observer::OnMediaPaused, bool>(stream_ended));
}

void MediaPlayerObserverProxy::OnMutedStatusChanged(bool muted) {
  endpoint()->Send(
      kOnMutedStatusChanged,
      MakeCallMessage<Observer, &Observer::OnMutedStatusChanged, bool>(muted));
}

void MediaPlayerObserverProxy::OnMediaMetadataChanged(bool has_audio,
                                                      bool has_video) {
  endpoint()->Send(
      kOnMediaMetadataChanged,
      MakeCallMessage<Observer, &Observer::OnMediaMetadataChanged, bool, bool>(
          has_audio, has_video));
}

void MediaPlayerObserverProxy::OnVideoRectChanged(
    const std::optional<gfx::Rect>& rect) {
  // Stays empty for an unknown position, which the receiver must be able to tell from an empty
  // rectangle.
  std::optional<internal::RectData> data;
  if (rect) {
    data =
        internal::RectData{rect->x(), rect->y(), rect->width(), rect->height()};
  }
  endpoint()->Send(kOnVideoRectChanged,
                   internal::MakeOnVideoRectChangedMessage(data));
}

}  // namespace media::mojom
