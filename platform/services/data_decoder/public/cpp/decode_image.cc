/*
 * Turns encoded PNG or JPEG bytes into a bitmap within fixed limits. DecodeImage copies the input
 * and posts it to the decoder's sequence, where DecodeImageInService picks a decoder from the
 * leading bytes, and the result is posted back to the caller's sequence. JPEG goes through
 * libjpeg, whose errors leave by longjmp, so that code is kept apart from the code owning the
 * bitmap. Failures along the way end in an empty bitmap.
 */
#include "services/data_decoder/public/cpp/decode_image.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"
#include "ui/gfx/codec/png_codec.h"

namespace data_decoder {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P',  'N',  'G',
                                     '\r', '\n', 0x1a, '\n'};

// The length is tested first, so std::equal cannot read past the end of a short input.
bool IsPng(base::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof(kPngSignature) &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature),
                    bytes.begin());
}

bool IsJpeg(base::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 &&
         bytes[2] == 0xff;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, which
// OnJpegError casts to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// DecodeJpegInto.
[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces libjpeg's default, which prints to stderr. Damage that libjpeg only warns about does
// not fail the decode.
void IgnoreJpegMessage(j_common_ptr) {}

// Decodes into `pixels` as BGRA. Kept free of objects with destructors: libjpeg
// reports errors by longjmp, which must not skip any.
bool DecodeJpegInto(const uint8_t* data,
                    size_t size,
                    unsigned max_scale_denom,
                    std::vector<uint8_t>* pixels,
                    int* width,
                    int* height) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = IgnoreJpegMessage;
  // Zero on the direct call, 1 when OnJpegError jumps here. It has to be set before the first
  // libjpeg call that can fail.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // The header alone gives the dimensions, so oversized images are turned away before any pixel
  // buffer exists.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      info.image_width == 0 || info.image_height == 0 ||
      info.image_width > kMaxImageDimension ||
      info.image_height > kMaxImageDimension) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg scales by 1/2, 1/4 or 1/8 while decoding, which keeps a large
  // photo from ever being held at full size.
  info.scale_num = 1;
  info.scale_denom = 1;
  // 8192 x 8192 is 67,108,864 pixels, over the limit of 16,777,216; at 1/2 it is 4096 x 4096,
  // exactly the limit, and the loop stops. With a max_scale_denom of 1 the loop never runs.
  while (info.scale_denom<max_scale_denom&& static_cast<uint64_t>(
                              info.image_width / info.scale_denom) *
                          (info.image_height / info.scale_denom)>
             kMaxDecodedPixels) {
    info.scale_denom *= 2;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  // Checks the real output size, which libjpeg fixes only when decompression starts. This is where
  // a large image that may not be scaled is refused.
  if (info.output_components != 4 ||
      static_cast<uint64_t>(info.output_width) * info.output_height >
          kMaxDecodedPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const size_t row_bytes = static_cast<size_t>(info.output_width) * 4;
  pixels->resize(row_bytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    // output_scanline is advanced by jpeg_read_scanlines, so it serves as both row index and loop
    // counter.
    JSAMPROW row = pixels->data() + row_bytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  return true;
}

SkBitmap DecodeJpeg(base::span<const uint8_t> bytes, bool allow_scaling) {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  SkBitmap bitmap;
  if (!DecodeJpegInto(bytes.data(), bytes.size(), allow_scaling ? 8 : 1,
                      &pixels, &width, &height) ||
      !bitmap.tryAllocN32Pixels(width, height)) {
    return SkBitmap();
  }
  // One copy is enough because rows are packed in both buffers, at four bytes a pixel.
  std::copy(pixels.begin(), pixels.end(), bitmap.getPixels());
  return bitmap;
}

// Halves (nearest pixel) until the bitmap fits `max_bytes`.
SkBitmap ShrinkToFit(SkBitmap bitmap, uint64_t max_bytes) {
  // A 1000 x 600 bitmap takes 2,400,000 bytes. For a limit of 200,000 it goes to 500 x 300
  // (600,000) and then 250 x 150 (150,000), which fits.
  while (!bitmap.drawsNothing() && bitmap.computeByteSize() > max_bytes) {
    const int width = std::max(1, bitmap.width() / 2);
    const int height = std::max(1, bitmap.height() / 2);
    // A 1 x 1 bitmap cannot be halved; without this exit a limit below its 4 bytes would loop
    // forever.
    if (width == bitmap.width() && height == bitmap.height()) {
      return SkBitmap();
    }
    SkBitmap smaller;
    smaller.tryAllocN32Pixels(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Maps each target pixel to a source pixel: from width 5 to 2, columns 0 and 1 read
        // columns 0 and 2.
        const uint8_t* from = bitmap.getAddr(
            static_cast<int>(static_cast<int64_t>(x) * bitmap.width() / width),
            static_cast<int>(static_cast<int64_t>(y) * bitmap.height() /
                             height));
        std::copy(from, from + 4, smaller.getAddr(x, y));
      }
    }
    bitmap = std::move(smaller);
  }
  return bitmap;
}

}  // namespace

SkBitmap DecodeImageInService(base::span<const uint8_t> encoded_bytes,
                              mojom::ImageCodec codec,
                              bool shrink_to_fit,
                              int64_t max_size_in_bytes) {
  // Refusing limits of zero or less here also keeps the later conversion to unsigned from turning
  // a negative one into a huge one.
  if (encoded_bytes.empty() || encoded_bytes.size() > kMaxEncodedImageSize ||
      max_size_in_bytes <= 0) {
    return SkBitmap();
  }
  SkBitmap bitmap;
  // PNG is accepted under either codec, JPEG only under kDefault. Anything else leaves the bitmap
  // empty.
  if (IsPng(encoded_bytes)) {
    bitmap = gfx::PNGCodec::Decode(encoded_bytes, kMaxDecodedPixels);
  } else if (codec == mojom::ImageCodec::kDefault && IsJpeg(encoded_bytes)) {
    bitmap = DecodeJpeg(encoded_bytes, shrink_to_fit);
  }
  if (bitmap.drawsNothing()) {
    return SkBitmap();
  }
  const uint64_t max_bytes = static_cast<uint64_t>(max_size_in_bytes);
  // Scaling in the JPEG decoder only meets the service's pixel limit; the caller's byte limit is
  // applied here, for both formats.
  if (bitmap.computeByteSize() > max_bytes) {
    return shrink_to_fit ? ShrinkToFit(std::move(bitmap), max_bytes)
                         : SkBitmap();
  }
  return bitmap;
}

void DecodeImage(DataDecoder* decoder,
                 base::span<const uint8_t> encoded_bytes,
                 mojom::ImageCodec codec,
                 bool shrink_to_fit,
                 int64_t max_size_in_bytes,
                 const gfx::Size& desired_image_frame_size,
                 DecodeImageCallback callback) {
  // The span only borrows the caller's bytes, which may be gone by the time the task runs.
  std::vector<uint8_t> bytes(encoded_bytes.begin(), encoded_bytes.end());
  decoder->service_runner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](std::vector<uint8_t> bytes, mojom::ImageCodec codec,
             bool shrink_to_fit, int64_t max_size_in_bytes) {
            return DecodeImageInService(bytes, codec, shrink_to_fit,
                                        max_size_in_bytes);
          },
          std::move(bytes), codec, shrink_to_fit, max_size_in_bytes),
      base::BindOnce([](DecodeImageCallback callback,
                        SkBitmap bitmap) { std::move(callback).Run(bitmap); },
                     std::move(callback)));
}

}  // namespace data_decoder
