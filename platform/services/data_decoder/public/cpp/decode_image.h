// Stand-in for the platform's data_decoder::DecodeImage: decodes PNG or JPEG
// bytes in the data decoder service and answers with a bitmap on the calling
// sequence.
#ifndef SERVICES_DATA_DECODER_PUBLIC_CPP_DECODE_IMAGE_H_
#define SERVICES_DATA_DECODER_PUBLIC_CPP_DECODE_IMAGE_H_

#include <cstdint>

#include "base/containers/span.h"
#include "base/functional/callback.h"
#include "services/data_decoder/public/cpp/data_decoder.h"
#include "services/data_decoder/public/mojom/image_decoder.mojom.h"
#include "third_party/skia/include/core/SkBitmap.h"
#include "ui/gfx/geometry/size.h"

namespace data_decoder {

// The service's hard limits, whatever the caller asks: larger inputs and
// images are refused before any pixel is decoded.
inline constexpr size_t kMaxEncodedImageSize = 16 * 1024 * 1024;
inline constexpr int kMaxImageDimension = 8192;
inline constexpr uint64_t kMaxDecodedPixels = 16 * 1024 * 1024;

// An empty bitmap on failure.
using DecodeImageCallback = base::OnceCallback<void(const SkBitmap&)>;

// `max_size_in_bytes` bounds the bitmap handed back: with `shrink_to_fit` a
// larger image is scaled down to fit, without it such an image fails.
// `desired_image_frame_size` is ignored (single-frame formats only). The
// callback runs on the calling sequence, never inside this call; `decoder`
// must stay alive until it has run.
void DecodeImage(DataDecoder* decoder,
                 base::span<const uint8_t> encoded_bytes,
                 mojom::ImageCodec codec,
                 bool shrink_to_fit,
                 int64_t max_size_in_bytes,
                 const gfx::Size& desired_image_frame_size,
                 DecodeImageCallback callback);

// The service's decoding itself, synchronous, for the service and its tests.
SkBitmap DecodeImageInService(base::span<const uint8_t> encoded_bytes,
                              mojom::ImageCodec codec,
                              bool shrink_to_fit,
                              int64_t max_size_in_bytes);

}  // namespace data_decoder

#endif  // SERVICES_DATA_DECODER_PUBLIC_CPP_DECODE_IMAGE_H_
