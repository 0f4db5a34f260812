/*
 * Encodes BGRA bitmaps to PNG and decodes PNG bytes back to BGRA through libpng's simplified
 * png_image API. Both directions zero a png_image, set its version, then make two calls: encoding
 * first asks for the size and then writes, decoding first reads the header and then the pixels.
 * Failures come back as an empty optional or an empty bitmap, and no state is kept between calls.
 */
#include "ui/gfx/codec/png_codec.h"

#include <png.h>

#include <cstring>

namespace gfx {

std::optional<std::vector<uint8_t>> PNGCodec::EncodeBGRASkBitmap(
    const SkBitmap& input,
    bool discard_transparency) {
  if (input.drawsNothing()) {
    return std::nullopt;
  }
  png_image image;
  // libpng needs the control structure zeroed and its version set before first use, or it rejects
  // the image.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(input.width());
  image.height = static_cast<png_uint_32>(input.height());
  image.format = discard_transparency ? PNG_FORMAT_BGR : PNG_FORMAT_BGRA;

  std::vector<uint8_t> source;
  const void* pixels = input.getPixels();
  png_int_32 stride = static_cast<png_int_32>(input.rowBytes());
  if (discard_transparency) {
    source.reserve(static_cast<size_t>(input.width()) * input.height() * 3);
    for (int y = 0; y < input.height(); ++y) {
      for (int x = 0; x < input.width(); ++x) {
        // Copies the first three bytes of each pixel and drops the fourth, without blending. The
        // rows end up tightly packed, so the stride becomes width * 3.
        const uint8_t* p = input.getAddr(x, y);
        source.insert(source.end(), p, p + 3);
      }
    }
    pixels = source.data();
    stride = input.width() * 3;
  }

  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only reports in size how many bytes the PNG
  // needs.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride,
                                 nullptr) ||
      size == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::vector<uint8_t> output(size);
  if (!png_image_write_to_memory(&image, output.data(), &size, 0, pixels,
                                 stride, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // The second call sets size to the bytes really written, so the vector is trimmed to match.
  output.resize(size);
  return output;
}

SkBitmap PNGCodec::Decode(base::span<const uint8_t> input,
                          uint64_t max_pixels) {
  SkBitmap bitmap;
  if (input.empty()) {
    return bitmap;
  }
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  // The simplified API reports libpng's errors as a false return (it keeps
  // its own longjmp inside), so a damaged file cannot unwind through us.
  if (!png_image_begin_read_from_memory(&image, input.data(), input.size())) {
    png_image_free(&image);
    return bitmap;
  }
  // Only the header has been read so far, so oversized images are turned away before any pixel
  // memory is allocated. The product is taken in 64 bits because two 32-bit sides could overflow.
  const uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
  if (image.width == 0 || image.height == 0 || image.width > 0x7fff ||
      image.height > 0x7fff || pixels > max_pixels) {
    png_image_free(&image);
    return bitmap;
  }
  // Set after the header read, which fills in the file's own format; libpng then converts whatever
  // the file holds to BGRA.
  image.format = PNG_FORMAT_BGRA;
  if (!bitmap.tryAllocN32Pixels(static_cast<int>(image.width),
                                static_cast<int>(image.height)) ||
      !png_image_finish_read(&image, nullptr, bitmap.getPixels(),
                             static_cast<png_int_32>(bitmap.rowBytes()),
                             nullptr)) {
    png_image_free(&image);
    // Drops a partly decoded image, so the caller sees either all the pixels or an empty bitmap.
    bitmap.reset();
  }
  return bitmap;
}

}  // namespace gfx
