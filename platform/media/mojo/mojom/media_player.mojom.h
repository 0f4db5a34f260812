// Stand-in for the platform's media.mojom.MediaPlayerObserver (a renderer's
// media player reporting to the browser), with the video-rectangle message the
// captions append as its last method.
#ifndef MEDIA_MOJO_MOJOM_MEDIA_PLAYER_MOJOM_H_
#define MEDIA_MOJO_MOJOM_MEDIA_PLAYER_MOJOM_H_

#include <cstdint>
#include <optional>

#include "mojo/public/cpp/bindings/lib/pipe.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/gfx/geometry/rect.h"

namespace media::mojom {

class MediaPlayerObserverProxy;
class MediaPlayerObserver {
 public:
  static constexpr char Name_[] = "media.mojom.MediaPlayerObserver";
  using Proxy_ = MediaPlayerObserverProxy;
  enum MethodIndex : uint32_t {
    kOnMediaPlaying = 0,
    kOnMediaPaused = 1,
    kOnMutedStatusChanged = 2,
    kOnMediaMetadataChanged = 3,
    kOnVideoRectChanged = 4,
  };

  virtual ~MediaPlayerObserver() = default;
  virtual void OnMediaPlaying() = 0;
  virtual void OnMediaPaused(bool stream_ended) = 0;
  virtual void OnMutedStatusChanged(bool muted) = 0;
  virtual void OnMediaMetadataChanged(bool has_audio, bool has_video) = 0;
  // No rectangle: the position is unknown; an empty one: the video is not
  // visible.
  virtual void OnVideoRectChanged(const std::optional<gfx::Rect>& rect) = 0;
};

namespace internal {

// gfx.mojom.Rect as it travels: a size read back with a negative width or
// height fails deserialization.
struct RectData {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

mojo::internal::Message MakeOnVideoRectChangedMessage(
    std::optional<RectData> rect);

}  // namespace internal

class MediaPlayerObserverProxy : public MediaPlayerObserver,
                                 public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void OnMediaPlaying() override;
  void OnMediaPaused(bool stream_ended) override;
  void OnMutedStatusChanged(bool muted) override;
  void OnMediaMetadataChanged(bool has_audio, bool has_video) override;
  void OnVideoRectChanged(const std::optional<gfx::Rect>& rect) override;
};

}  // namespace media::mojom

#endif  // MEDIA_MOJO_MOJOM_MEDIA_PLAYER_MOJOM_H_
