/*
 * Exercises the conversion through its output and through the state it leaves behind: the queue,
 * the current rate and whether a resampler exists. The cases cover the direct 16 kHz path, the
 * buffering of partial requests across calls, the quality of a long stream and the input that must
 * be ignored. Each stream under test gets a fresh state, since queue and warning flag persist
 * between calls.
 */
#include "components/welm_captions/resample_to_16k_mono.h"

#include <cmath>
#include <numbers>

#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"
#include "media/base/sinc_resampler.h"

namespace welm_captions {
namespace {

using test::ScopedLogCapture;

TEST(ResampleTo16kMonoTest, SixteenKilohertzIsAveragedUnchangedInCount) {
  ResamplerState state;
  // Seven samples in two channels: the pairs average to 0.5, 0.5 and -0.5, and the unpaired 0.25
  // is dropped. The 9.0 already in `out` shows that results are appended.
  const std::vector<float> stereo = {1.0f,  0.0f, 0.5f, 0.5f,
                                     -1.0f, 0.0f, 0.25f};
  std::vector<float> out = {9.0f};
  ResampleTo16kMono(state, stereo.data(), stereo.size(), 2, 16000, out);
  EXPECT_EQ(out, (std::vector<float>{9.0f, 0.5f, 0.5f, -0.5f}));
  EXPECT_EQ(state.resampler, nullptr);
}

TEST(ResampleTo16kMonoTest, WholeRequestsOnly) {
  ResamplerState state;
  // 1024 stereo samples are 512 mono frames, exactly one request, so one chunk comes out and the
  // queue empties.
  std::vector<float> stereo(1024, 0.1f);
  std::vector<float> out;
  ResampleTo16kMono(state, stereo.data(), stereo.size(), 2, 48000, out);
  ASSERT_NE(state.resampler, nullptr);
  EXPECT_EQ(out.size(), static_cast<size_t>(state.resampler->ChunkSize()));
  EXPECT_TRUE(state.pending.empty());

  // 200 mono samples are less than a request: they stay queued and the output does not grow.
  ResampleTo16kMono(state, stereo.data(), 200, 1, 48000, out);
  EXPECT_EQ(state.pending.size(), 200u);
  EXPECT_EQ(out.size(), static_cast<size_t>(state.resampler->ChunkSize()));

  // A new rate discards what was pending and restarts the resampler.
  media::SincResampler* old_resampler = state.resampler.get();
  ResampleTo16kMono(state, stereo.data(), 100, 1, 44100, out);
  EXPECT_EQ(state.input_rate, 44100);
  EXPECT_EQ(state.pending.size(), 100u);
  EXPECT_NE(state.resampler.get(), old_resampler);
}

// A long stream at 48 kHz keeps its tone and its length: no zeros are spliced
// in between requests.
TEST(ResampleTo16kMonoTest, StreamIsContinuous) {
  ResamplerState state;
  std::vector<float> out;
  // 480 samples are 10 ms at 48 kHz. As 480 is not a multiple of 512, requests straddle calls, and
  // `position` runs on across blocks so that the sine has no jumps of its own.
  std::vector<float> block(480);
  int64_t position = 0;
  for (int call = 0; call < 200; ++call) {
    for (float& sample : block) {
      sample =
          0.5f * std::sin(2 * std::numbers::pi * 1000 * position++ / 48000);
    }
    ResampleTo16kMono(state, block.data(), block.size(), 1, 48000, out);
  }
  // 200 blocks of 480 are 96,000 samples, or 32,000 at 16 kHz. The lower bound leaves room for
  // what is still queued.
  ASSERT_GT(out.size(), 31000u);
  EXPECT_LE(out.size(), 32000u);
  // After the resampler's start-up, every output sample lies on the 1 kHz sine.
  double error = 0;
  // The output lags by half the kernel, counted in input samples; dividing by 3, the ratio of 48
  // to 16 kHz, turns that into output samples.
  const int delay = state.resampler->kernel_size() / 2 / 3;
  for (size_t i = 200; i < out.size(); ++i) {
    const double expected = 0.5 * std::sin(2 * std::numbers::pi * 1000 *
                                           (double(i) - delay) / 16000);
    error = std::max(error, std::abs(out[i] - expected));
  }
  EXPECT_LT(error, 0.01);
}

// Sample rates come from the page. Out-of-range rates are dropped with one
// warning per stream, and the highest accepted rate still makes progress.
TEST(ResampleTo16kMonoTest, RatesOutsideTheRangeAreIgnoredOnce) {
  std::vector<float> samples(4096, 0.2f);
  // 7999 and 384001 lie one step outside the limits. The new state in each round gives each rate
  // its own warning, and the second call must not add another.
  for (int32_t rate : {7999, 384001, 0, -48000, 2000000000}) {
    ResamplerState state;
    ScopedLogCapture log;
    std::vector<float> out;
    ResampleTo16kMono(state, samples.data(), samples.size(), 1, rate, out);
    ResampleTo16kMono(state, samples.data(), samples.size(), 1, rate, out);
    EXPECT_TRUE(out.empty()) << rate;
    EXPECT_EQ(state.resampler, nullptr) << rate;
    EXPECT_EQ(log.CountContaining("Welm captions: ignoring audio at "), 1)
        << rate;
  }
  ResamplerState state;
  std::vector<float> out;
  ResampleTo16kMono(state, samples.data(), samples.size(), 1, 384000, out);
  ASSERT_FALSE(out.empty());
  // The ratio is 24, so output comes in chunks of 512 / 24 = 21 samples. 4096 input samples allow
  // 170 plus one chunk of slack, 191 at most.
  EXPECT_EQ(out.size() % (512 / 24), 0u);
  EXPECT_LE(out.size(), samples.size() / 24 + 512 / 24);
}

TEST(ResampleTo16kMonoTest, NoChannelsIsIgnored) {
  ResamplerState state;
  std::vector<float> samples(10, 1.0f);
  std::vector<float> out;
  // The two calls use a resampled rate and the direct one, as the channel check has to come before
  // both paths. Zero channels would otherwise be a divisor.
  ResampleTo16kMono(state, samples.data(), samples.size(), 0, 48000, out);
  ResampleTo16kMono(state, samples.data(), samples.size(), -2, 16000, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace welm_captions
