/*
 * Runs the captions engine over a WAV file and prints what it reports. ReadWavFile loads the file
 * within a size bound and ParseWav extracts the 16-bit samples; RunCaptionsEngine then feeds them
 * in 10 ms pieces to a CaptionEngineHost, whose callbacks land in a Printer. The Printer writes
 * results and languages as they come, sums tap audio for the end, and remembers a failure, which
 * stops the feeding and becomes the return value.
 */
#include "components/welm_captions/captions_engine_road.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/files/file.h"
#include "base/functional/bind.h"
#include "components/welm_captions/caption_engine_host.h"

namespace welm_captions {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int32_t kLowestSampleRate = 8000;

// "RIFF", a four-byte size and "WAVE".
constexpr size_t kWavHeaderBytes = 12;

bool HasWavHeader(const std::string& bytes) {
  return bytes.size() >= kWavHeaderBytes && bytes.compare(0, 4, "RIFF") == 0 &&
         bytes.compare(8, 4, "WAVE") == 0;
}

// WAV numbers are little-endian: bytes 80 3E 00 00 give 0x3E80, or 16000. The unsigned cast keeps
// bytes from 0x80 up from being sign-extended. The caller must make sure that four bytes exist at
// this offset.
uint32_t Read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

uint16_t Read16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(
      static_cast<unsigned char>(bytes[at]) |
      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// What the engine reported, printed as it comes; tap audio is summed per
// language.
class Printer {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}

  void OnResult(const RecognitionResult& result) {
    out_ << (result.is_final ? "final: " : "draft: ") << result.text << "\n";
  }
  void OnDecision(const std::string& language) {
    out_ << "decision: " << language << "\n";
  }
  void OnGuess(const std::string& language) {
    out_ << "guess: " << language << "\n";
  }
  void OnTapAudio(const std::string& language,
                  const std::vector<float>& samples) {
    tapped_[language] += samples.size();
  }
  void OnFailure() {
    failed_ = true;
    out_ << "failed: the engine could not start (models or runtime missing)\n";
  }

  void PrintTapTotals() {
    for (const auto& [language, samples] : tapped_) {
      out_ << "tap " << language << ": " << samples / 16000.0
           << " s of audio\n";
    }
  }
  bool failed() const { return failed_; }

 private:
  std::ostream& out_;
  std::map<std::string, size_t> tapped_;
  bool failed_ = false;
};

}  // namespace

std::optional<WavAudio> ReadWavFile(const base::FilePath& path,
                                    std::string* error,
                                    size_t max_bytes) {
  base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
  if (!file.IsValid()) {
    *error = "cannot read the file";
    return std::nullopt;
  }
  auto too_large = [&] {
    *error =
        "the file is larger than " +
        (max_bytes % (1 << 20) == 0 ? std::to_string(max_bytes >> 20) + " MiB"
                                    : std::to_string(max_bytes) + " bytes") +
        ", the largest recording read";
    return std::nullopt;
  };
  // Streams and devices give no length; they meet the bound as they are read.
  const int64_t length = file.GetLength();
  // A known length over the bound is refused before anything is read.
  if (length > 0 && static_cast<uint64_t>(length) > max_bytes) {
    return too_large();
  }
  std::string bytes;
  bytes.reserve(length > 0 ? static_cast<size_t>(length) : 0);
  std::vector<char> chunk(1 << 16);
  while (true) {
    const int n =
        file.ReadAtCurrentPos(chunk.data(), static_cast<int>(chunk.size()));
    if (n < 0) {
      *error = "cannot read the file";
      return std::nullopt;
    }
    if (n == 0) {
      break;
    }
    // bytes never exceeds max_bytes, so the subtraction cannot wrap. This also catches a file that
    // turns out longer than its reported length.
    if (static_cast<size_t>(n) > max_bytes - bytes.size()) {
      return too_large();
    }
    // A stream that is no WAV file is refused before it is read on.
    const bool had_header = bytes.size() >= kWavHeaderBytes;
    bytes.append(chunk.data(), n);
    // Runs once, when the first 12 bytes are complete. Leaving the loop lets ParseWav give its
    // "not a WAV file" error.
    if (!had_header && bytes.size() >= kWavHeaderBytes &&
        !HasWavHeader(bytes)) {
      break;
    }
  }
  return ParseWav(bytes, error);
}

// Walks the chunks in order, skipping unknown ones, and returns at the first data chunk. The
// format must come before it, because the channel count sets the frame size.
std::optional<WavAudio> ParseWav(const std::string& bytes, std::string* error) {
  if (!HasWavHeader(bytes)) {
    *error = "not a WAV file";
    return std::nullopt;
  }
  WavAudio audio;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const uint64_t size = Read32(bytes, at + 4);
    const size_t body = at + 8;
    const uint64_t available = bytes.size() - body;
    if (id == "fmt ") {
      // The fields read below end at byte 16 of the chunk, so a shorter or cut-off chunk would be
      // read past its end.
      if (size < 16 || size > available) {
        *error = "malformed format chunk";
        return std::nullopt;
      }
      const uint16_t format = Read16(bytes, body);
      audio.channels = Read16(bytes, body + 2);
      // A rate of 2^31 or more turns negative here and is refused by the check for values below 1.
      audio.sample_rate = static_cast<int32_t>(Read32(bytes, body + 4));
      const uint16_t bits = Read16(bytes, body + 14);
      if ((format != kFormatPcm && format != kFormatExtensible) || bits != 16) {
        *error = "only 16-bit PCM WAV files are supported";
        return std::nullopt;
      }
      if (audio.channels < 1 || audio.sample_rate < 1) {
        *error = "no channels or no sample rate";
        return std::nullopt;
      }
      // The engine takes nothing slower, and a 10 ms piece must hold a frame.
      if (audio.sample_rate < kLowestSampleRate) {
        *error = "sample rates below 8000 Hz are not supported";
        return std::nullopt;
      }
      have_format = true;
    } else if (id == "data") {
      if (!have_format) {
        *error = "data before the format chunk";
        return std::nullopt;
      }
      // A streamed file may leave the size unset; take the whole frames that
      // are there.
      const size_t frame_bytes = 2 * static_cast<size_t>(audio.channels);
      // With stereo, 1003 available bytes and a size of 0xFFFFFFFF give 1003 / 4 * 4 = 1000 bytes,
      // or 500 samples.
      const size_t length = static_cast<size_t>(std::min(size, available)) /
                            frame_bytes * frame_bytes;
      audio.samples.resize(length / 2);
      // An empty vector may have a null data pointer, which memcpy must not be given even for zero
      // bytes.
      if (length > 0) {
        std::memcpy(audio.samples.data(), bytes.data() + body, length);
      }
      return audio;
    }
    // A chunk other than data that runs past the end leaves no place where a next one could start.
    if (size > available) {
      break;
    }
    // Chunks are padded to an even length: a size of 7 moves on by 8.
    at = body + size + (size & 1);
  }
  *error = "no audio data";
  return std::nullopt;
}

bool RunCaptionsEngine(const base::FilePath& models_directory,
                       const base::FilePath& runtime_library_path,
                       const base::FilePath& wav_path,
                       const std::string& request,
                       std::ostream& out) {
  std::string error;
  std::optional<WavAudio> audio = ReadWavFile(wav_path, &error);
  if (!audio) {
    out << wav_path.value() << ": " << error << "\n";
    return false;
  }
  out << wav_path.value() << ": "
      << audio->samples.size() / audio->channels / double(audio->sample_rate)
      << " s, " << audio->sample_rate << " Hz, " << audio->channels
      << " channel(s)\n";

  // Declared before the host, so it outlives the host that holds unretained pointers to it. The
  // host's constructor may already call it.
  Printer printer(out);
  CaptionEngineHost host(
      runtime_library_path, models_directory, request,
      base::BindRepeating(&Printer::OnResult, base::Unretained(&printer)),
      base::BindRepeating(&Printer::OnDecision, base::Unretained(&printer)),
      base::BindRepeating(&Printer::OnGuess, base::Unretained(&printer)),
      base::BindRepeating(&Printer::OnTapAudio, base::Unretained(&printer)),
      base::BindRepeating(&Printer::OnFailure, base::Unretained(&printer)));
  // At 44100 Hz stereo this is 441 frames, or 882 samples. The lowest accepted rate gives 80
  // frames, so the step is not zero and the loop advances.
  const size_t piece =
      static_cast<size_t>(audio->sample_rate / 100) * audio->channels;
  // A failure in the constructor or in an earlier Feed ends the loop, as the host would drop the
  // rest anyway.
  for (size_t at = 0; at < audio->samples.size() && !printer.failed();
       at += piece) {
    const size_t end = std::min(audio->samples.size(), at + piece);
    host.Feed(std::vector<int16_t>(audio->samples.begin() + at,
                                   audio->samples.begin() + end),
              audio->channels, audio->sample_rate);
  }
  // Comes before the totals because it can still send a last partial chunk to the tap. On a failed
  // host it does nothing.
  host.Flush();
  printer.PrintTapTotals();
  return !printer.failed();
}

}  // namespace welm_captions
