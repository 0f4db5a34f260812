/*
 * Recognises speech by running log-mel features through an encoder session and a CTC decoder
 * session, then picking the best token per frame among those one language may use. Create loads
 * everything from the models directory or gives nothing, so Recognize can rely on a complete
 * engine. Token choices are indexes local to a language: allowed_ids maps them to columns of the
 * decoder's output and tokens maps them to text. The blank is such a local index too, which is why
 * ReadCtcLanguages checks it against each token list.
 */
#include "components/welm_captions/ctc_speech_engine.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/log_mel_front_end.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/ort_runtime.h"

namespace welm_captions {

namespace {

// Three bytes in UTF-8, so CtcGreedyDecode steps by the marker's size and not by one.
constexpr std::string_view kWordStart = "\u2581";

constexpr size_t kMaxJsonDepth = 200;

// A file that cannot be read and one that is not strict JSON both give none, so callers need a
// single check.
std::optional<base::Value> ReadJson(ModelPackReader& reader,
                                    const std::string& name) {
  std::optional<std::span<const char>> bytes = reader.ReadFile(name);
  if (!bytes) {
    return std::nullopt;
  }
  return base::JSONReader::Read(std::string_view(bytes->data(), bytes->size()),
                                base::JSON_PARSE_RFC, kMaxJsonDepth);
}

// Works on bytes. UTF-8 sequences for non-ASCII characters hold no byte below 0x80, so trimming
// cannot split one.
std::string TrimAsciiWhitespace(const std::string& text) {
  constexpr std::string_view kWhitespace = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string::npos) {
    return std::string();
  }
  const size_t last = text.find_last_not_of(kWhitespace);
  return text.substr(first, last - first + 1);
}

}  // namespace

// Declaring the move constructor removes the implicit copy, so a Language and any map holding one
// must be moved.
CtcSpeechEngine::Language::Language() = default;
CtcSpeechEngine::Language::Language(Language&&) = default;
CtcSpeechEngine::Language::~Language() = default;

// static
std::unique_ptr<CtcSpeechEngine> CtcSpeechEngine::Create(
    OrtRuntime& runtime,
    const base::FilePath& models_directory,
    int intra_op_threads) {
  ModelPackReader reader(models_directory);
  // Comes first because the front end is built from the settings and the language check needs
  // their blank index.
  std::optional<EngineConfig> config = ReadEngineConfig(reader);
  if (!config) {
    return nullptr;
  }
  std::unique_ptr<LogMelFrontEnd> front_end =
      LogMelFrontEnd::Create(reader, *config);
  std::unique_ptr<OrtSession> encoder =
      runtime.OpenSession(reader, "encoder.int8.onnx", intra_op_threads);
  std::unique_ptr<OrtSession> decoder =
      runtime.OpenSession(reader, "ctc_decoder.onnx", intra_op_threads);
  std::optional<std::map<std::string, Language>> languages =
      ReadCtcLanguages(reader, config->blank);
  if (!languages || !front_end || !encoder || !decoder) {
    return nullptr;
  }
  return std::unique_ptr<CtcSpeechEngine>(new CtcSpeechEngine(
      std::move(front_end), std::move(encoder), std::move(decoder),
      std::move(*languages), config->blank));
}

CtcSpeechEngine::CtcSpeechEngine(std::unique_ptr<LogMelFrontEnd> front_end,
                                 std::unique_ptr<OrtSession> encoder,
                                 std::unique_ptr<OrtSession> decoder,
                                 std::map<std::string, Language> languages,
                                 int32_t blank)
    : front_end_(std::move(front_end)),
      encoder_(std::move(encoder)),
      decoder_(std::move(decoder)),
      languages_(std::move(languages)),
      blank_(blank) {}

CtcSpeechEngine::~CtcSpeechEngine() = default;

std::string CtcSpeechEngine::Recognize(const float* samples,
                                       int64_t count,
                                       int language_index) {
  CHECK(language_index >= 0 && language_index <= 2);
  auto it =
      languages_.find(std::string(kIndicCaptionLanguages[language_index]));
  // A pack with a single language serves every index: with only "ta" loaded, index 0 ("hi")
  // decodes as "ta". With "ta" and "bn" loaded the choice would be arbitrary, so index 0 gives an
  // empty text.
  if (it == languages_.end()) {
    if (languages_.size() != 1) {
      return std::string();
    }
    it = languages_.begin();
  }

  int32_t frames = 0;
  int32_t valid_frames = 0;
  std::vector<NamedTensor> inputs(2);
  inputs[0].name = "audio_signal";
  // Must run before the shape and length below are set, since Compute fills in both frame counts.
  inputs[0].float_values =
      front_end_->Compute(samples, count, &frames, &valid_frames);
  inputs[0].shape = {1, kMelBands, frames};
  inputs[1].name = "length";
  inputs[1].shape = {1};
  inputs[1].int64_values = {valid_frames};
  std::vector<NamedTensor> encoded;
  if (!encoder_->Run(inputs, {"outputs"}, encoded)) {
    return std::string();
  }
  std::vector<NamedTensor> decoder_inputs;
  // The encoder's tensor is moved, not copied, and only renamed to the decoder's input name.
  decoder_inputs.push_back(std::move(encoded[0]));
  decoder_inputs[0].name = "encoder_output";
  std::vector<NamedTensor> decoded;
  if (!decoder_->Run(decoder_inputs, {"logprobs"}, decoded) ||
      decoded[0].shape.size() != 3) {
    return std::string();
  }
  const NamedTensor& logprobs = decoded[0];
  const int64_t rows = logprobs.shape[1];
  const int64_t width = logprobs.shape[2];
  // CtcGreedyDecode trusts these dimensions when it steps through the rows, so the buffer has to
  // hold them: 4 rows of width 300 need 1200 floats.
  if (rows < 0 || width < 0 ||
      static_cast<uint64_t>(rows) * static_cast<uint64_t>(width) >
          logprobs.float_values.size()) {
    return std::string();
  }
  return CtcGreedyDecode(logprobs.float_values.data(), rows, width, it->second,
                         blank_);
}

std::optional<std::map<std::string, CtcSpeechEngine::Language>>
ReadCtcLanguages(ModelPackReader& reader, int32_t blank) {
  std::optional<base::Value> vocab = ReadJson(reader, "vocab.json");
  std::optional<base::Value> masks = ReadJson(reader, "language_masks.json");
  if (!vocab || !masks || !vocab->is_dict() || !masks->is_dict() ||
      vocab->GetDict().empty()) {
    return std::nullopt;
  }
  std::map<std::string, CtcSpeechEngine::Language> languages;
  // The vocabulary decides which languages exist; a mask without a vocabulary entry is ignored.
  // One bad language rejects the whole pack.
  for (const auto [code, tokens] : vocab->GetDict()) {
    const base::Value::List* mask = masks->GetDict().FindList(code);
    if (!tokens.is_list() || !mask) {
      return std::nullopt;
    }
    CtcSpeechEngine::Language language;
    // Walking the mask in order leaves the ids ascending, which the width check in CtcGreedyDecode
    // depends on. The mask [false, true, true, false, true] gives 1, 2, 4. Elements that are not
    // booleans count as false.
    for (size_t i = 0; i < mask->size(); ++i) {
      const base::Value& element = (*mask)[i];
      if (element.is_bool() && element.GetBool()) {
        language.allowed_ids.push_back(static_cast<int32_t>(i));
      }
    }
    for (const base::Value& token : tokens.GetList()) {
      // A token that is not a string keeps its place as empty text, so later tokens still line up
      // with their ids.
      language.tokens.push_back(token.is_string() ? token.GetString()
                                                  : std::string());
    }
    // Equal sizes let one local index address both lists. A negative blank turns into a huge
    // size_t and is refused here as well.
    if (language.allowed_ids.size() != language.tokens.size() ||
        language.tokens.size() <= static_cast<size_t>(blank)) {
      return std::nullopt;
    }
    languages.emplace(code, std::move(language));
  }
  return languages;
}

std::string CtcGreedyDecode(const float* logprobs,
                            int64_t frames,
                            int64_t width,
                            const CtcSpeechEngine::Language& language,
                            int32_t blank) {
  const std::vector<int32_t>& ids = language.allowed_ids;
  // The ids ascend, so checking the last one covers them all.
  if (!ids.empty() && ids.back() >= width) {
    LOG(ERROR) << "Welm captions: the decoder's output of width " << width
               << " lacks token id " << ids.back();
    return std::string();
  }
  std::string text;
  // Matches no local index, so the first frame's token is not taken for a repeat.
  int64_t previous = -1;
  for (int64_t t = 0; frames > 0 && !ids.empty() && t < frames; ++t) {
    const float* row = logprobs + t * width;
    int64_t best = 0;
    for (size_t k = 1; k < ids.size(); ++k) {
      // The strict comparison gives a tie to the lowest local index.
      if (row[ids[k]] > row[ids[best]]) {
        best = static_cast<int64_t>(k);
      }
    }
    // Repeats collapse unless a blank lies between them: a, a, b gives "ab", while b, blank, b
    // gives "bb". For this, previous has to follow blanks as well.
    if (best != previous && best != blank) {
      text += language.tokens[best];
    }
    previous = best;
  }
  // Markers are replaced after joining: "▁a" and "▁c" become " a c", and trimming drops the
  // leading space.
  std::string spaced;
  spaced.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, kWordStart.size(), kWordStart) == 0) {
      spaced += ' ';
      i += kWordStart.size();
    } else {
      spaced += text[i++];
    }
  }
  return TrimAsciiWhitespace(spaced);
}

}  // namespace welm_captions
