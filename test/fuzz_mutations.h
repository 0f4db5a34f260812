// Inputs for running a fuzz target's body as a test: copies of a valid seed
// each changed by a few reproducible random edits.
#ifndef TEST_FUZZ_MUTATIONS_H_
#define TEST_FUZZ_MUTATIONS_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace welm::test {

// `count` copies of `seed`, each with one to four edits: a bit flip, a byte of
// JSON punctuation or digits, a cut, a deletion or an inserted copy of a
// nearby span.
inline std::vector<std::string> MutationsOf(const std::string& seed,
                                            int count,
                                            uint32_t random_seed) {
  static constexpr char kBytes[] = "{}[]\",:0123456789-.e \\\n\x00\xff";
  std::mt19937 random(random_seed);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string bytes = seed;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = random() % bytes.size();
      switch (random() % 5) {
        case 0:
          bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
          break;
        case 1:
          bytes[at] = kBytes[random() % (sizeof(kBytes) - 1)];
          break;
        case 2:
          bytes.resize(at);
          break;
        case 3:
          bytes.erase(at, 1 + random() % 8);
          break;
        default:
          bytes.insert(at, bytes.substr(at, 1 + random() % 16));
          break;
      }
    }
    out.push_back(std::move(bytes));
  }
  return out;
}

}  // namespace welm::test

#endif  // TEST_FUZZ_MUTATIONS_H_
