// Stand-in for the platform's random numbers from the OS's secure source
// (getrandom).
#ifndef BASE_RAND_UTIL_H_
#define BASE_RAND_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace base {

// Uniform in [min, max], both inclusive.
int RandInt(int min, int max);
uint64_t RandUint64();
// Uniform in [0, range).
uint64_t RandGenerator(uint64_t range);
// Uniform in [0, 1).
double RandDouble();
float RandFloat();

void RandBytes(std::span<uint8_t> output);
void RandBytes(void* output, size_t output_length);
std::string RandBytesAsString(size_t length);

// A UniformRandomBitGenerator over the same source, for <random> and
// std::shuffle.
class RandomBitGenerator {
 public:
  using result_type = uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT64_MAX; }
  result_type operator()() const { return RandUint64(); }
};

}  // namespace base

#endif  // BASE_RAND_UTIL_H_
