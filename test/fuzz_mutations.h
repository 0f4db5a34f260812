// Inputs for running a fuzz target's body as a test: copies of a valid seed
// each changed by a few reproducible random edits.
#ifndef TEST_FUZZ_MUTATIONS_H_
#define TEST_FUZZ_MUTATIONS_H_

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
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

// `count` copies of `seed`, each with one to three bytes of `alphabet`
// inserted or written over others. `random` goes on from call to call, so a
// test's seeds get different edits.
inline std::vector<std::string> AlphabetEditsOf(const std::string& seed,
                                                std::string_view alphabet,
                                                int count,
                                                std::mt19937& random) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string input = seed;
    for (int edit = 1 + static_cast<int>(random() % 3); edit > 0; --edit) {
      const size_t at = random() % (input.size() + 1);
      const char c = alphabet[random() % alphabet.size()];
      if (random() % 2 || at == input.size()) {
        input.insert(at, 1, c);
      } else {
        input[at] = c;
      }
    }
    out.push_back(std::move(input));
  }
  return out;
}

}  // namespace welm::test

#endif  // TEST_FUZZ_MUTATIONS_H_
