// Stand-in for the platform's media.mojom.AudioDataS16: a buffer of interleaved
// 16-bit samples.
#ifndef MEDIA_MOJO_MOJOM_AUDIO_DATA_MOJOM_H_
#define MEDIA_MOJO_MOJOM_AUDIO_DATA_MOJOM_H_

#include <cstdint>
#include <memory>
#include <vector>

namespace media::mojom {

struct AudioDataS16 {
  static std::unique_ptr<AudioDataS16> New() {
    return std::make_unique<AudioDataS16>();
  }
  std::unique_ptr<AudioDataS16> Clone() const {
    return std::make_unique<AudioDataS16>(*this);
  }

  int32_t channel_count = 0;
  int32_t sample_rate = 0;
  int32_t frame_count = 0;
  std::vector<int16_t> data;  // Interleaved.
};
using AudioDataS16Ptr = std::unique_ptr<AudioDataS16>;

}  // namespace media::mojom

#endif  // MEDIA_MOJO_MOJOM_AUDIO_DATA_MOJOM_H_
