// Stand-in for the platform's gfx::PNGCodec: PNG encoding and decoding of
// 8-bit BGRA bitmaps, over libpng.
#ifndef UI_GFX_CODEC_PNG_CODEC_H_
#define UI_GFX_CODEC_PNG_CODEC_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/containers/span.h"
#include "third_party/skia/include/core/SkBitmap.h"

namespace gfx {

class PNGCodec {
 public:
  PNGCodec() = delete;

  // Alpha is kept; `discard_transparency` writes an opaque RGB file. None on
  // an empty bitmap or an encoder failure.
  static std::optional<std::vector<uint8_t>> EncodeBGRASkBitmap(
      const SkBitmap& input,
      bool discard_transparency);

  // An empty bitmap when `input` is not a PNG file, is damaged, or is larger
  // than `max_pixels` pixels.
  static SkBitmap Decode(base::span<const uint8_t> input, uint64_t max_pixels);
};

}  // namespace gfx

#endif  // UI_GFX_CODEC_PNG_CODEC_H_
