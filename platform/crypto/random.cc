#include "crypto/random.h"

#include <openssl/rand.h>

#include "base/check.h"

namespace crypto {

void RandBytes(std::span<uint8_t> output) {
  // A failing generator must never hand out predictable bytes.
  CHECK(RAND_bytes(output.data(), output.size()) == 1);
}

void RandBytes(void* output, size_t output_length) {
  RandBytes(std::span<uint8_t>(static_cast<uint8_t*>(output), output_length));
}

std::vector<uint8_t> RandBytesAsVector(size_t length) {
  std::vector<uint8_t> result(length);
  RandBytes(result);
  return result;
}

}  // namespace crypto
