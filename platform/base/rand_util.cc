/*
 * Draws all random values from the kernel through one byte-filling routine and shapes them into
 * integers, ranges and fractions. No generator state is kept in the process, so there is nothing
 * to seed.
 */
#include "base/rand_util.h"

#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "base/check.h"

namespace base {

void RandBytes(void* output, size_t output_length) {
  auto* out = static_cast<uint8_t*>(output);
  while (output_length > 0) {
    // May return fewer bytes than asked for, so the loop advances by what it got. An interrupted
    // call is retried; other errors crash rather than leave the buffer partly filled.
    const ssize_t got = getrandom(out, output_length, 0);
    if (got < 0) {
      CHECK(errno == EINTR) << "getrandom failed (errno " << errno << ")";
      continue;
    }
    out += got;
    output_length -= static_cast<size_t>(got);
  }
}

void RandBytes(std::span<uint8_t> output) {
  RandBytes(output.data(), output.size());
}

std::string RandBytesAsString(size_t length) {
  std::string result(length, '\0');
  RandBytes(result.data(), length);
  return result;
}

uint64_t RandUint64() {
  uint64_t value;
  RandBytes(&value, sizeof(value));
  return value;
}

uint64_t RandGenerator(uint64_t range) {
  CHECK_GT(range, 0u);
  // Rejects the values that would make some results likelier than others.
  const uint64_t max_acceptable = std::numeric_limits<uint64_t>::max() -
                                  std::numeric_limits<uint64_t>::max() % range -
                                  1;
  uint64_t value;
  // In 8 bits with range 10, the limit would be 255 - 5 - 1 = 249: values 0 to 249 give each
  // remainder 25 times, and 250 to 255 are drawn again.
  do {
    value = RandUint64();
  } while (value > max_acceptable);
  return value % range;
}

int RandInt(int min, int max) {
  CHECK_LE(min, max);
  // Widened first because max - min can overflow an int; the full int range gives 2^32. For -3 to
  // 3 the range is 7.
  const uint64_t range =
      static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(RandGenerator(range)));
}

double RandDouble() {
  // 53 random bits make every double in [0, 1) on the 2^-53 grid equally
  // likely.
  return static_cast<double>(RandUint64() >> 11) * 0x1.0p-53;
}

float RandFloat() {
  // Keeps 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and never
  // rounds up to 1.
  return static_cast<float>(RandUint64() >> 40) * 0x1.0p-24f;
}

}  // namespace base
