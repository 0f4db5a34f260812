// The bodies of the captions pack and WAV reader fuzz targets, run over the
// fixture files, inputs that once broke them, and mutations of both.
#include <cstdint>
#include <string>
#include <vector>

#include "components/welm_captions/fuzz/caption_pack_files_fuzzer_body.h"
#include "components/welm_captions/fuzz/wav_reader_fuzzer_body.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"
#include "test/fuzz_mutations.h"

namespace welm_captions {
namespace {

bool PackFiles(uint8_t selector, const std::string& file) {
  const std::string input = static_cast<char>(selector) + file;
  return CaptionPackFilesFuzzOneInput(
      reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

bool Wav(const std::string& bytes) {
  return WavReaderFuzzOneInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                               bytes.size());
}

std::string Fixture(const char* name) {
  return test::ReadText(test::FixtureModelsDir().Append(name));
}

TEST(CaptionPackFilesFuzzBodyTest, AcceptsTheFixturesAndSurvivesMutations) {
  const std::string engine =
      R"({"valid_frames":"n/hop","pad":"constant","blank":1})";
  const std::string labels = Fixture("lid_labels.txt");
  // Selector 2: vocabulary and masks with a blank of 0.
  const std::string languages =
      Fixture("vocab.json") + '\0' + Fixture("language_masks.json");
  ASSERT_TRUE(PackFiles(0, engine));
  ASSERT_TRUE(PackFiles(1, labels));
  ASSERT_TRUE(PackFiles(2, languages));
  EXPECT_FALSE(PackFiles(0, "{\"blank\":-1}"));
  EXPECT_FALSE(PackFiles(1, " \n\t\n"));
  EXPECT_FALSE(PackFiles(2, "{\"hi\":[\"a\"]}"));
  const struct {
    uint8_t selector;
    const std::string& seed;
  } kSeeds[] = {{0, engine}, {1, labels}, {2, languages}, {5, languages}};
  uint32_t random_seed = 1;
  for (const auto& seed : kSeeds) {
    for (const std::string& input :
         welm::test::MutationsOf(seed.seed, 400, random_seed++)) {
      PackFiles(seed.selector, input);
    }
  }
}

TEST(WavReaderFuzzBodyTest, AcceptsTheFixtureClipAndSurvivesMutations) {
  std::string clip =
      test::ReadText(test::FixtureSpeechDir().Append("speech_48k_stereo.wav"));
  ASSERT_TRUE(Wav(clip));
  // The header and a little audio: where the reader's decisions are.
  clip.resize(std::min<size_t>(clip.size(), 256));
  // A 50 Hz file once made the road's 10 ms pieces empty.
  std::string slow = clip;
  slow[24] = 50;
  slow[25] = slow[26] = slow[27] = 0;
  EXPECT_FALSE(Wav(slow));
  for (const std::string& input : welm::test::MutationsOf(clip, 2000, 7)) {
    Wav(input);
  }
}

}  // namespace
}  // namespace welm_captions
