// Stand-in for the platform's media::SincResampler: windowed-sinc sample-rate
// conversion.
#ifndef MEDIA_BASE_SINC_RESAMPLER_H_
#define MEDIA_BASE_SINC_RESAMPLER_H_

#include <vector>

#include "base/functional/callback.h"

namespace media {

// Converts a stream of mono float frames from one rate to another. Input is
// pulled through the read callback, `request_frames` frames at a time, whenever
// the kernel needs more. The kernel is a Blackman-windowed sinc, precomputed at
// a fixed set of sub-sample offsets and interpolated linearly between them;
// when downsampling it is widened by the ratio so that its cut-off stays below
// the output's Nyquist frequency. Not thread-safe: used on one sequence.
class SincResampler {
 public:
  // Asked for `frames` frames; must write exactly that many to `destination`.
  using ReadCB = base::RepeatingCallback<void(int frames, float* destination)>;

  // `io_sample_rate_ratio` is input rate / output rate and must be positive.
  SincResampler(double io_sample_rate_ratio,
                int request_frames,
                ReadCB read_cb);
  SincResampler(const SincResampler&) = delete;
  SincResampler& operator=(const SincResampler&) = delete;
  ~SincResampler();

  // Writes `frames` output frames, reading input as needed.
  void Resample(int frames, float* destination);

  // The number of output frames made from one request of `request_frames` input
  // frames: a Resample() of this size reads at most once once the resampler is
  // primed.
  int ChunkSize() const;

  // Starts the stream as if half a kernel of silence had already been read, so
  // that each ChunkSize() output needs no more input than one request. Delays
  // the output by half a kernel.
  void PrimeWithSilence();

  // Drops all buffered input and returns to the unprimed start state.
  void Flush();

  int request_frames() const { return request_frames_; }
  int kernel_size() const { return kernel_size_; }

 private:
  void InitializeKernel();
  // Makes `needed` the index of a loaded sample, reading (and sliding the
  // buffer) as required.
  void EnsureLoaded(long needed);

  const double io_sample_rate_ratio_;
  const int request_frames_;
  const ReadCB read_cb_;
  // Taps of the kernel; even.
  const int kernel_size_;
  // (kKernelOffsetCount + 1) kernels of `kernel_size_` taps each.
  std::vector<float> kernel_storage_;
  // Holds the last `kernel_size_` input frames followed by the newest request.
  std::vector<float> input_buffer_;
  // Frames of `input_buffer_` that hold input.
  long buffered_ = 0;
  // Source position of the next output frame, in frames from the start of
  // `input_buffer_`.
  double virtual_source_index_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_SINC_RESAMPLER_H_
