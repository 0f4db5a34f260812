/*
 * Runs sine waves through the converter and compares the result with the same sine computed at the
 * output rate. The Convert helper plays the streaming caller, and one converter per run keeps the
 * streams apart. Further tests cover the suppression of frequencies the output rate cannot carry
 * and the formats that the factories refuse.
 */
#include "macos/avfaudio/av_audio_converter.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"

namespace avfaudio {
namespace {

std::shared_ptr<AVAudioFormat> MonoFloat(double rate) {
  return AVAudioFormat::initWithCommonFormat(
      AVAudioCommonFormat::kPCMFormatFloat32, rate, 1, false);
}

// Computes the wave at amplitude 0.5 directly from the index, so it also serves as the model for
// the ideal values below.
std::vector<float> Sine(double frequency, double rate, size_t count) {
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<float>(
        0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate));
  }
  return samples;
}

// Converts `samples` in pieces of `chunk` frames the way a streaming caller
// does: each piece is handed over once, then the converter is told there is no
// more data for now.
std::vector<float> Convert(AVAudioConverter& converter,
                           const std::vector<float>& samples,
                           size_t chunk,
                           double from_rate,
                           double to_rate) {
  std::vector<float> out;
  for (size_t offset = 0; offset < samples.size(); offset += chunk) {
    // The last piece may be shorter but is never empty, which matters because a buffer of capacity
    // 0 comes back null.
    size_t count = std::min(chunk, samples.size() - offset);
    auto input =
        AVAudioPCMBuffer::initWithPCMFormat(MonoFloat(from_rate), count);
    input->setFrameLength(count);
    std::copy_n(samples.data() + offset, count, input->floatChannelData()[0]);
    // The 32 spare frames keep the output from filling up, so the converter goes on until the
    // block reports no data. A chunk of 1600 frames from 16000 to 48000 gets room for 4832.
    auto output = AVAudioPCMBuffer::initWithPCMFormat(
        MonoFloat(to_rate),
        static_cast<AVAudioFrameCount>(count * to_rate / from_rate) + 32);
    bool handed_over = false;
    std::optional<swift::Error> error;
    auto status = converter.convertToBuffer(
        output.get(), &error,
        [&](AVAudioPacketCount, AVAudioConverterInputStatus* status) {
          // The converter calls the block again within the same conversion; without this flag it
          // would receive the same piece repeatedly.
          if (handed_over) {
            *status = AVAudioConverterInputStatus::kNoDataNow;
            return std::shared_ptr<AVAudioPCMBuffer>();
          }
          handed_over = true;
          *status = AVAudioConverterInputStatus::kHaveData;
          return input;
        });
    EXPECT_NE(status, AVAudioConverterOutputStatus::kError);
    EXPECT_FALSE(error);
    const float* data = output->floatChannelData()[0];
    out.insert(out.end(), data, data + output->frameLength());
  }
  return out;
}

struct RateCase {
  double from;
  double to;
};

class ConverterRateTest : public testing::TestWithParam<RateCase> {};

// The output is the band-limited input sampled at the output times, and
// chunking changes nothing.
TEST_P(ConverterRateTest, ResamplesSineAccuratelyInChunksAndAtOnce) {
  const auto [from, to] = GetParam();
  const std::vector<float> input = Sine(440, from, 16000);
  auto chunked =
      AVAudioConverter::initFromFormat(MonoFloat(from), MonoFloat(to));
  // A separate converter is needed, since the kernel history and stream position carry over
  // between calls.
  auto whole = AVAudioConverter::initFromFormat(MonoFloat(from), MonoFloat(to));
  ASSERT_TRUE(chunked && whole);
  std::vector<float> in_chunks = Convert(*chunked, input, 1600, from, to);
  std::vector<float> at_once = Convert(*whole, input, input.size(), from, to);
  ASSERT_EQ(in_chunks.size(), at_once.size());
  // Convert never signals the end of the stream, so outputs whose kernel reaches past the last
  // input are missing. At 16000 to 48000 that leaves 47899 of 48000, within the allowance of 200.
  EXPECT_GT(at_once.size(),
            static_cast<size_t>(input.size() * to / from) - 200);
  for (size_t i = 0; i < at_once.size(); ++i) {
    ASSERT_NEAR(in_chunks[i], at_once[i], 1e-6) << i;
  }
  // Past the kernel's reach of the silent start, compare with the ideal sine.
  double max_error = 0;
  // Skips 80 input samples' worth of output, 240 at 48000. The longest kernel here, for 16000 to
  // 8000, reaches back about 67.4 input samples.
  for (size_t n = static_cast<size_t>(80 * to / from); n < at_once.size();
       ++n) {
    double t = n / to;
    max_error = std::max(
        max_error,
        std::abs(at_once[n] - 0.5 * std::sin(2 * std::numbers::pi * 440 * t)));
  }
  EXPECT_LT(max_error, 2e-5);
}

// Covers a whole-number increase, a fractional ratio, a decrease with its longer kernel, and equal
// rates, which bypass the kernel.
INSTANTIATE_TEST_SUITE_P(Rates,
                         ConverterRateTest,
                         testing::Values(RateCase{16000, 48000},
                                         RateCase{16000, 44100},
                                         RateCase{16000, 8000},
                                         RateCase{16000, 16000}));

// At 8000 Hz nothing above 4000 Hz can be represented, so an unfiltered 6000 Hz tone would fold
// back to 2000 Hz. The kernel's cutoff lies at 3800 Hz.
TEST(AVAudioConverterTest, RemovesContentAboveTheOutputNyquistFrequency) {
  auto converter =
      AVAudioConverter::initFromFormat(MonoFloat(16000), MonoFloat(8000));
  std::vector<float> out =
      Convert(*converter, Sine(6000, 16000, 16000), 1600, 16000, 8000);
  double peak = 0;
  // The abrupt start of the tone is not a pure 6000 Hz signal, so the first 100 outputs are left
  // out; the kernel spans about 34 outputs to either side.
  for (size_t n = 100; n < out.size(); ++n) {
    peak = std::max(peak, static_cast<double>(std::abs(out[n])));
  }
  EXPECT_LT(peak, 1e-3);
}

TEST(AVAudioConverterTest, MakesOnlyMonoFloatConversions) {
  auto int16 = AVAudioFormat::initWithCommonFormat(
      AVAudioCommonFormat::kPCMFormatInt16, 16000, 1, false);
  auto stereo = AVAudioFormat::initWithCommonFormat(
      AVAudioCommonFormat::kPCMFormatFloat32, 16000, 2, false);
  EXPECT_FALSE(AVAudioConverter::initFromFormat(MonoFloat(16000), int16));
  EXPECT_FALSE(AVAudioConverter::initFromFormat(stereo, MonoFloat(16000)));
  // The last two checks concern the format and buffer factories, which refuse a zero rate and a
  // zero capacity.
  EXPECT_FALSE(AVAudioFormat::initWithCommonFormat(
      AVAudioCommonFormat::kPCMFormatFloat32, 0, 1, false));
  EXPECT_FALSE(AVAudioPCMBuffer::initWithPCMFormat(MonoFloat(16000), 0));
}

}  // namespace
}  // namespace avfaudio
