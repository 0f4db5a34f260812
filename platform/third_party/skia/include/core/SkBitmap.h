// Stand-in for Skia's SkBitmap: a CPU bitmap of 8-bit BGRA pixels (the
// platform's N32 colour type on little-endian hosts), premultiplication left to
// the producer.
#ifndef THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_
#define THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_

#include <cstddef>
#include <cstdint>
#include <vector>

class SkBitmap {
 public:
  SkBitmap() = default;

  // Allocates `width` x `height` pixels, zeroed; false (and an empty bitmap)
  // for a non-positive size.
  bool tryAllocN32Pixels(int width, int height) {
    reset();
    if (width <= 0 || height <= 0) {
      return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
  }
  void reset() {
    width_ = 0;
    height_ = 0;
    pixels_.clear();
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool isNull() const { return pixels_.empty(); }
  bool drawsNothing() const { return isNull() || width_ == 0 || height_ == 0; }
  size_t rowBytes() const { return static_cast<size_t>(width_) * 4; }
  size_t computeByteSize() const { return pixels_.size(); }
  // BGRA rows, top first; null when empty.
  uint8_t* getPixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
  const uint8_t* getPixels() const {
    return pixels_.empty() ? nullptr : pixels_.data();
  }
  uint8_t* getAddr(int x, int y) {
    return pixels_.data() + static_cast<size_t>(y) * rowBytes() + x * 4;
  }
  const uint8_t* getAddr(int x, int y) const {
    return pixels_.data() + static_cast<size_t>(y) * rowBytes() + x * 4;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

#endif  // THIRD_PARTY_SKIA_INCLUDE_CORE_SKBITMAP_H_
