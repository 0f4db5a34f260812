// The cosmetic-resources fuzz body over seeds and their mutations, a bounded
// number of times, in every test run.

#include <random>
#include <string>

#include "chrome/browser/welm_adblock/cosmetic_resources_fuzz_body.h"
#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

void RunBody(const std::string& input) {
  FuzzCosmeticResourcesMessages(reinterpret_cast<const uint8_t*>(input.data()),
                                input.size());
}

TEST(CosmeticResourcesFuzz, SeedsAndMutationsKeepTheMessageFormats) {
  using namespace std::string_literals;
  const std::string seeds[] = {
      "https://news.example/a\0ad\npromo\0banner\0.promo"s,
      "https://www.news.example:8080/p?q=1#f\0\0\0"s,
      "https://quiet.example/\0ad\0banner\0"s,
      "http://[::1]/\0pro\xFFmo\0banner\0\xC0"s,
      "javascript:alert(1)\0ad"s,
      // A noncharacter (U+3FFFF) is well-formed UTF-8: the names still count.
      "_\0ad\0banner\0\xF0\xBF\xBF\xBF"s,
      ""s,
  };
  for (const std::string& seed : seeds)
    RunBody(seed);
  std::mt19937 rng(20261224);
  for (int i = 0; i < 2000; ++i) {
    std::string input = seeds[i % std::size(seeds)];
    switch (rng() % 3) {
      case 0:
        input.resize(rng() % 96);
        for (char& c : input)
          c = static_cast<char>(rng());
        break;
      case 1:
        for (int k = 0; k < 3 && !input.empty(); ++k)
          input[rng() % input.size()] = static_cast<char>(rng());
        break;
      default: {
        const char* pieces[] = {"\n", "%", "\\", "\"", "#", "[", "..", "\xE2\x80"};
        input.insert(rng() % (input.size() + 1),
                     pieces[rng() % std::size(pieces)]);
      }
    }
    RunBody(input);
  }
}

}  // namespace
}  // namespace welm_adblock
