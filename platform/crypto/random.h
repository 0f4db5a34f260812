// Stand-in for the platform's crypto/random.h: bytes from the cryptographic
// random generator.
#ifndef CRYPTO_RANDOM_H_
#define CRYPTO_RANDOM_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace crypto {

void RandBytes(std::span<uint8_t> output);
void RandBytes(void* output, size_t output_length);
std::vector<uint8_t> RandBytesAsVector(size_t length);

}  // namespace crypto

#endif  // CRYPTO_RANDOM_H_
