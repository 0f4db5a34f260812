/*
 * Averages interleaved channels into mono and brings the result to 16 kHz. Audio already at that
 * rate goes straight to the output; other rates are queued in the caller's state and pulled from
 * there by a sinc resampler through a callback. The resampler runs only while a full request is
 * queued, so a remainder waits for the next call on the same state.
 */
#include "components/welm_captions/resample_to_16k_mono.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "media/base/sinc_resampler.h"

namespace welm_captions {

namespace {

// Resampler callback: it must fill all `frames` values, so a shortfall is padded with zeros.
// Erasing what was copied is what lets the loop in ResampleTo16kMono end.
void ReadPending(std::vector<float>* pending, int frames, float* destination) {
  const size_t copied = std::min(static_cast<size_t>(frames), pending->size());
  std::copy(pending->begin(), pending->begin() + copied, destination);
  std::fill(destination + copied, destination + frames, 0.0f);
  pending->erase(pending->begin(), pending->begin() + copied);
}

}  // namespace

ResamplerState::ResamplerState() = default;
ResamplerState::~ResamplerState() = default;

void ResampleTo16kMono(ResamplerState& state,
                       const float* samples,
                       int64_t count,
                       int32_t channels,
                       int32_t input_rate,
                       std::vector<float>& output) {
  if (channels < 1) {
    return;
  }
  // The rate comes from the page's audio; far outside the usual range it would
  // make the resampler's kernel huge or its chunk empty.
  if (input_rate < kLowestInputRate || input_rate > kHighestInputRate) {
    if (!state.rate_warned) {
      state.rate_warned = true;
      LOG(WARNING) << "Welm captions: ignoring audio at " << input_rate
                   << " Hz";
    }
    return;
  }
  // Integer division drops an incomplete last frame: 7 samples in 2 channels make 3 frames.
  const int64_t frames = count / channels;
  std::vector<float> mono(frames);
  for (int64_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (int32_t c = 0; c < channels; ++c) {
      sum += samples[f * channels + c];
    }
    mono[f] = sum / static_cast<float>(channels);
  }
  if (input_rate == 16000) {
    output.insert(output.end(), mono.begin(), mono.end());
    return;
  }
  if (!state.resampler || state.input_rate != input_rate) {
    state.input_rate = input_rate;
    // Samples queued at the old rate would play at the wrong speed through the new resampler.
    state.pending.clear();
    // The ratio is input frames per output frame, 3 for 48 kHz. The callback keeps a bare pointer
    // to `pending`, so the state must stay at its address.
    auto resampler = std::make_unique<media::SincResampler>(
        static_cast<double>(input_rate) / 16000, kResamplerRequestFrames,
        base::BindRepeating(&ReadPending, base::Unretained(&state.pending)));
    state.resampler = std::move(resampler);
    state.resampler->PrimeWithSilence();
  }
  state.pending.insert(state.pending.end(), mono.begin(), mono.end());
  const int chunk = state.resampler->ChunkSize();
  // With an empty chunk the loop below would consume nothing and never end.
  if (chunk <= 0) {
    return;
  }
  std::vector<float> buffer(chunk);
  // A chunk needs at most one request, so waiting for 512 queued samples keeps ReadPending from
  // splicing zeros into the stream.
  while (state.pending.size() >= kResamplerRequestFrames) {
    state.resampler->Resample(chunk, buffer.data());
    output.insert(output.end(), buffer.begin(), buffer.end());
  }
}

}  // namespace welm_captions
