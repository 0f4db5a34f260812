/*
 * Measures the resampler against the soxr library and against properties it must hold by itself:
 * alias rejection, unity gain for a constant, chunk size, and the number of reads per chunk. The
 * signal tests build sine mixtures, convert them to 16 kHz in the unprimed state so that no delay
 * has to be compensated, and compare energies away from the edges. The read-count test instead
 * primes the resampler and counts callback runs.
 */
#include "media/base/sinc_resampler.h"

#include <soxr.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace media {
namespace {

// Each tone has amplitude 0.3, so a mixture of three peaks at no more than 0.9.
std::vector<float> Tones(double rate,
                         double seconds,
                         const std::vector<double>& hz) {
  std::vector<float> out(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < out.size(); ++i) {
    double v = 0;
    for (double f : hz) {
      v += 0.3 * std::sin(2 * std::numbers::pi * f * i / rate);
    }
    out[i] = static_cast<float>(v);
  }
  return out;
}

// Resamples the whole signal with a resampler in its unprimed (zero-delay)
// state.
std::vector<float> Ours(const std::vector<float>& in,
                        double in_rate,
                        double out_rate) {
  // Counts across callback runs. Once the signal is used up the callback supplies zeros, because
  // the kernel looks ahead past the last input frame.
  size_t read = 0;
  SincResampler resampler(in_rate / out_rate, 512,
                          base::BindRepeating([&](int frames, float* dest) {
                            for (int i = 0; i < frames; ++i, ++read) {
                              dest[i] = read < in.size() ? in[read] : 0.0f;
                            }
                          }));
  std::vector<float> out(static_cast<size_t>(in.size() * out_rate / in_rate));
  resampler.Resample(static_cast<int>(out.size()), out.data());
  return out;
}

// Converts one channel in a single call. The result is cut to the number of frames soxr reports,
// so its length can differ from that of Ours() and callers have to check it before indexing.
std::vector<float> Soxr(const std::vector<float>& in,
                        double in_rate,
                        double out_rate) {
  std::vector<float> out(static_cast<size_t>(in.size() * out_rate / in_rate));
  size_t done = 0;
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t error =
      soxr_oneshot(in_rate, out_rate, 1, in.data(), in.size(), nullptr,
                   out.data(), out.size(), &done, &io, &quality, nullptr);
  EXPECT_EQ(error, nullptr);
  out.resize(done);
  return out;
}

// Sums in double, so that thousands of small squares do not lose precision; n must not be zero.
double Rms(const float* x, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += double{x[i]} * x[i];
  }
  return std::sqrt(sum / n);
}

// The output rate is 16000 throughout, so the tones of a case must lie below the cut-off for both
// that rate and in_rate. At 8000 Hz input the cut-off is 0.9 * 4000 = 3600 Hz, above the highest
// tone of 2000.
struct QualityCase {
  double in_rate;
  std::vector<double> tones;
};

class SincResamplerQualityTest : public testing::TestWithParam<QualityCase> {};

// In-band content must match the reference resampler closely once edge effects
// are skipped.
TEST_P(SincResamplerQualityTest, MatchesSoxrInBand) {
  const QualityCase& c = GetParam();
  std::vector<float> in = Tones(c.in_rate, 1.0, c.tones);
  std::vector<float> ours = Ours(in, c.in_rate, 16000);
  std::vector<float> reference = Soxr(in, c.in_rate, 16000);
  // Both lengths must cover the comparison below, which reads up to frame 14399.
  ASSERT_GE(reference.size(), 15000u);
  ASSERT_GE(ours.size(), 15000u);
  double signal = 0;
  double error = 0;
  // Leaves out 0.1 s at each end of the one-second signal, where the kernels overlap the silence
  // around it.
  for (size_t i = 1600; i < 14400; ++i) {
    signal += double{reference[i]} * reference[i];
    error +=
        (double{ours[i]} - reference[i]) * (double{ours[i]} - reference[i]);
  }
  // 40 dB means the error holds less than a ten-thousandth of the signal's energy. A time offset
  // between the two outputs would count as error too.
  const double snr_db = 10 * std::log10(signal / error);
  EXPECT_GT(snr_db, 40.0) << "input rate " << c.in_rate;
}

// Covers a whole-number ratio (3 and 6), fractional ones from the 44100 family, and upsampling
// (0.5).
INSTANTIATE_TEST_SUITE_P(Rates,
                         SincResamplerQualityTest,
                         testing::Values(QualityCase{48000, {440, 1500, 4000}},
                                         QualityCase{44100, {440, 1500, 4000}},
                                         QualityCase{22050, {300, 2500, 5000}},
                                         QualityCase{96000, {440, 3000}},
                                         QualityCase{8000, {300, 1000, 2000}}));

// Content above the output's Nyquist frequency must not fold back into the
// band.
TEST(SincResamplerTest, RejectsAliases) {
  // The output's Nyquist frequency is 8000 Hz. Unfiltered, 9000 Hz would fold to 7000, and 12000
  // and 20000 both to 4000.
  for (double hz : {9000.0, 12000.0, 20000.0}) {
    std::vector<float> in = Tones(48000, 1.0, {hz});
    std::vector<float> ours = Ours(in, 48000, 16000);
    // The 12800 frames from 1600 on leave out 0.1 s at either end; -50 dB is an amplitude ratio of
    // about 0.003.
    const double leak = Rms(&ours[1600], 12800) / Rms(in.data(), in.size());
    EXPECT_LT(20 * std::log10(leak), -50.0) << hz << " Hz";
  }
}

// Once primed, a request of ChunkSize() output frames never needs more than one
// read, so a caller holding one request's worth of input never has the
// resampler read past it.
TEST(SincResamplerTest, PrimedChunkReadsAtMostOnce) {
  // At ratio 24 the kernel has 768 taps, more than one request of 512 frames, so history must span
  // several reads.
  for (double ratio : {3.0, 44100.0 / 16000, 22050.0 / 16000, 0.5, 24.0}) {
    int reads = 0;
    SincResampler resampler(ratio, 512,
                            base::BindRepeating([&](int frames, float* dest) {
                              ++reads;
                              std::fill(dest, dest + frames, 0.25f);
                            }));
    resampler.PrimeWithSilence();
    // With a chunk of zero frames the loop would pass without testing anything.
    ASSERT_GT(resampler.ChunkSize(), 0);
    std::vector<float> out(resampler.ChunkSize());
    for (int chunk = 1; chunk <= 400; ++chunk) {
      const int before = reads;
      resampler.Resample(resampler.ChunkSize(), out.data());
      ASSERT_LE(reads - before, 1) << "ratio " << ratio << " chunk " << chunk;
      // Also counts reads made before the first chunk, which the per-chunk difference would miss.
      ASSERT_LE(reads, chunk) << "ratio " << ratio;
    }
  }
}

// The quotients are cut, not rounded: 512 / 3 = 170.67 gives 170, 512 / 2.75625 = 185.76 gives
// 185, and 512 / 1024 = 0.5 gives 0.
TEST(SincResamplerTest, ChunkSizeIsOutputOfOneRequest) {
  EXPECT_EQ(SincResampler(3.0, 512, base::BindRepeating([](int, float*) {}))
                .ChunkSize(),
            170);
  EXPECT_EQ(SincResampler(44100.0 / 16000, 512,
                          base::BindRepeating([](int, float*) {}))
                .ChunkSize(),
            185);
  EXPECT_EQ(SincResampler(0.5, 512, base::BindRepeating([](int, float*) {}))
                .ChunkSize(),
            1024);
  EXPECT_EQ(SincResampler(1024.0, 512, base::BindRepeating([](int, float*) {}))
                .ChunkSize(),
            0);
}

// A constant input comes out as the same constant, primed or not, once past the
// start.
TEST(SincResamplerTest, PassesDc) {
  SincResampler resampler(3.0, 512,
                          base::BindRepeating([](int frames, float* dest) {
                            std::fill(dest, dest + frames, 0.5f);
                          }));
  resampler.PrimeWithSilence();
  std::vector<float> out(2000);
  resampler.Resample(2000, out.data());
  // The primed start lies 48 frames before the input, and the 96-tap kernel clears the silence
  // after 32 outputs, so 100 is well past it.
  for (size_t i = 100; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], 0.5f, 2e-3f) << i;
  }
  resampler.Flush();
  resampler.Resample(1, out.data());
  // Unprimed, the first output is centred on the first input frame: about half
  // the kernel's weight still lies on the silence before the stream.
  EXPECT_GT(out[0], 0.2f);
  // The centre tap, about 0.3 at this ratio, falls on the input as well, so 0.65 of the weight
  // counts: 0.5 * 0.65 = 0.325.
  EXPECT_LT(out[0], 0.4f);
}

}  // namespace
}  // namespace media
