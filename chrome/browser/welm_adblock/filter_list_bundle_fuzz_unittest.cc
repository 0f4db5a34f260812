// The bundle fuzz body over the build's signed download bundle and its
// mutations, a bounded number of times, in every test run.

#include <random>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "chrome/browser/welm_adblock/filter_list_bundle_fuzz_body.h"
#include "gtest/gtest.h"

namespace welm_adblock {
namespace {

void RunBody(const std::string& input) {
  FuzzFilterListBundle(reinterpret_cast<const uint8_t*>(input.data()),
                       input.size());
}

TEST(FilterListBundleFuzz, MutatedBundlesNeverPassUnparsed) {
  const base::FilePath dir =
      base::FilePath(WELM_ADBLOCK_FIXTURE_DIR).AppendASCII("download");
  std::string index, archive;
  ASSERT_TRUE(base::ReadFileToString(dir.AppendASCII("lists.json"), &index));
  ASSERT_TRUE(base::ReadFileToString(dir.AppendASCII("lists.zip"), &archive));
  // Adding the char '\0' appends one byte; the literal "\0" would append nothing, and the body
  // could not find the split.
  const std::string seed = index + '\0' + archive;
  RunBody(seed);
  RunBody("");
  // The fixed seed gives the same number sequence in each run.
  std::mt19937 rng(20261224);
  for (int i = 0; i < 300; ++i) {
    std::string input = seed;
    switch (rng() % 3) {
      case 0:
        for (int k = 0; k < 4; ++k)
          input[rng() % input.size()] = static_cast<char>(rng());
        break;
      case 1:
        // The new length is 0 to size - 1, so at least one byte goes; a cut before the NUL leaves
        // no archive at all.
        input.resize(rng() % input.size());
        break;
      default:
        // Inserts 1 to 8 copies of one byte. The offset starts past the index and its NUL, so the
        // index stays whole and the damage is to the archive.
        input.insert(index.size() + 1 + rng() % archive.size(),
                     std::string(1 + rng() % 8, static_cast<char>(rng())));
    }
    RunBody(input);
  }
}

}  // namespace
}  // namespace welm_adblock
