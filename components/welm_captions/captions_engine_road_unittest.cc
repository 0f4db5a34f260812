/*
 * Checks the WAV parser, the bounded file reader and the whole caption run, going from bytes built
 * in memory to a real clip. Wav assembles small RIFF files with chosen header fields; the parser
 * test passes them as strings and the reader test writes one to a scratch directory. The last test
 * sends a speech clip through the engine with the fixture models and looks for the format line and
 * a final in the printed text.
 */
#include "components/welm_captions/captions_engine_road.h"

#include <sstream>

#include "base/files/file_util.h"

#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// Header fields are taken from the arguments unchecked, so a test can ask for a header no parser
// should accept, such as zero channels.
std::string Wav(uint16_t format,
                uint16_t channels,
                uint32_t rate,
                uint16_t bits,
                const std::string& data,
                bool data_first = false) {
  // RIFF numbers are little-endian: 44100 is 0xAC44 and comes out as the bytes 44 AC 00 00.
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) +
                          u32(rate) + u32(rate * channels * bits / 8) +
                          u16(channels * bits / 8) + u16(bits);
  const std::string chunk = "data" + u32(data.size()) + data;
  // The LIST chunk's odd length of 3 needs a pad byte that its size leaves out. A parser that
  // skipped the chunk without the pad would look for the format chunk one byte early.
  const std::string body =
      data_first ? chunk + fmt : "LIST" + u32(3) + "abc" + '\0' + fmt + chunk;
  return "RIFF" + u32(4 + body.size()) + "WAVE" + body;
}

TEST(ParseWavTest, Files) {
  std::string error;
  // The explicit length keeps the NUL byte that would end a plain literal.
  std::optional<WavAudio> audio = ParseWav(
      Wav(1, 2, 44100, 16, std::string("\x01\x00\xff\xff", 4)), &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->channels, 2);
  EXPECT_EQ(audio->sample_rate, 44100);
  EXPECT_EQ(audio->samples, (std::vector<int16_t>{1, -1}));
  // A trailing part of a frame is left out.
  audio = ParseWav(Wav(1, 2, 8000, 16, std::string("\x01\x00\xff\xff\x02", 5)),
                   &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->samples, (std::vector<int16_t>{1, -1}));

  // The last case cuts the file at byte 40. The format chunk starts at 24 and its 16-byte payload
  // at 32, so only 8 payload bytes are left.
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"RIFF", "not a WAV file"},
      {Wav(3, 1, 16000, 32, "abcd"), "only 16-bit PCM WAV files are supported"},
      {Wav(1, 0, 16000, 16, "ab"), "no channels or no sample rate"},
      {Wav(1, 1, 50, 16, "abcd"),
       "sample rates below 8000 Hz are not supported"},
      {Wav(1, 1, 16000, 16, "ab", /*data_first=*/true),
       "data before the format chunk"},
      {Wav(1, 1, 16000, 16, "ab").substr(0, 40), "malformed format chunk"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseWav(c.bytes, &error));
    EXPECT_EQ(error, c.error);
  }
}

// Recordings are read with a bound: what is no WAV file is refused from its
// first bytes, and a larger file than the bound before more of it is held.
TEST(ReadWavFileTest, ReadsWithABound) {
  test::ScopedModelsDir dir;
  const std::string wav = Wav(1, 1, 16000, 16, std::string(1000, '\x01'));
  ASSERT_TRUE(base::WriteFile(dir.Join("a.wav"), wav));
  // The file has 12 bytes of RIFF header, 12 of LIST, 24 of format, 8 of data header and 1000 of
  // samples, 1056 in all. A bound of exactly that size still reads it.
  const struct {
    base::FilePath path;
    size_t max_bytes;
    const char* error;  // Null: read.
  } kCases[] = {
      {dir.Join("a.wav"), wav.size(), nullptr},
      {dir.Join("a.wav"), wav.size() - 1,
       "the file is larger than 1055 bytes, the largest recording read"},
      {dir.Join("none.wav"), kMaxWavFileBytes, "cannot read the file"},
      {dir.path(), kMaxWavFileBytes, "cannot read the file"},
      // Endless, and no WAV file.
      {base::FilePath("/dev/zero"), kMaxWavFileBytes, "not a WAV file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path.value());
    std::string error;
    std::optional<WavAudio> audio = ReadWavFile(c.path, &error, c.max_bytes);
    if (!c.error) {
      ASSERT_TRUE(audio) << error;
      EXPECT_EQ(audio->samples.size(), 500u);
    } else {
      EXPECT_FALSE(audio);
      EXPECT_EQ(error, c.error);
    }
  }
}

// The road over the espeak-ng clip at 48 kHz stereo with the fixture models.
TEST(CaptionsEngineRoadTest, RunsOverTheFixtureClip) {
  std::ostringstream out;
  EXPECT_TRUE(RunCaptionsEngine(
      test::FixtureModelsDir(), test::OrtLibraryPath(),
      test::FixtureSpeechDir().Append("speech_48k_stereo.wav"), "hi", out));
  EXPECT_NE(out.str().find("48000 Hz, 2 channel(s)"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("final: "), std::string::npos) << out.str();

  std::ostringstream failed;
  test::ScopedModelsDir empty;
  // The clip is readable here, so the failure comes from the empty models directory; the next call
  // fails on the missing clip.
  EXPECT_FALSE(RunCaptionsEngine(
      empty.path(), test::OrtLibraryPath(),
      test::FixtureSpeechDir().Append("speech_48k_stereo.wav"), "auto",
      failed));
  EXPECT_FALSE(RunCaptionsEngine(empty.path(), test::OrtLibraryPath(),
                                 empty.Join("none.wav"), "auto", failed));
}

}  // namespace
}  // namespace welm_captions
