/*
 * Maps language pairs to translation steps and loads the model behind each step when it is first
 * asked for. Create makes one reader per model directory and loads the runtime; GetModel later
 * calls LoadModel, which reads the settings, both vocabularies and the tokenizer before opening
 * the encoder and decoder sessions. Vocabularies go through a narrow fast parser, with
 * base::JSONReader as the second attempt. Loaded models stay in `models_`, which gains no entries
 * while the parallel run flag is set, so the models such a run needs must be loaded beforehand.
 */
#include "components/welm_captions/translation_engine.h"

#include <algorithm>
#include <limits>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/ort_runtime.h"
#include "sentencepiece_processor.h"

namespace welm_captions {

namespace {

// The position in this array is the step number used by ModelDirectoryForStep, the reader map and
// GetModel, so reordering it changes which model a step loads.
constexpr const char* kModelDirectories[] = {"it2_indic_en", "it2_en_indic",
                                             "opus_es_en"};

// FindIndicLanguage compares the first field exactly, so a code listed here counts as Indic in
// DirectionsForPair.
constexpr IndicLanguage kIndicLanguages[] = {
    {"as", "asm_Beng", 0x0980},  {"bn", "ben_Beng", 0x0980},
    {"brx", "brx_Deva", 0x0900}, {"doi", "doi_Deva", 0x0900},
    {"gu", "guj_Gujr", 0x0A80},  {"hi", "hin_Deva", 0x0900},
    {"kn", "kan_Knda", 0x0C80},  {"ks", "kas_Arab", 0},
    {"kok", "gom_Deva", 0x0900}, {"mai", "mai_Deva", 0x0900},
    {"ml", "mal_Mlym", 0x0D00},  {"mni", "mni_Beng", 0x0980},
    {"mr", "mar_Deva", 0x0900},  {"ne", "npi_Deva", 0x0900},
    {"or", "ory_Orya", 0x0B00},  {"pa", "pan_Guru", 0x0A00},
    {"sa", "san_Deva", 0x0900},  {"sat", "sat_Olck", 0},
    {"sd", "snd_Arab", 0},       {"ta", "tam_Taml", 0x0B80},
    {"te", "tel_Telu", 0x0C00},  {"ur", "urd_Arab", 0},
};

constexpr const char* kCaptionLanguageTags[] = {"hin_Deva", "tam_Taml",
                                                "ben_Beng"};

// The vocabulary files are large; this reads the one form they take (a flat
// object of int32 values) in one pass, without a generic JSON tree.
class FastVocabularyParser {
 public:
  // Keeps a view, so the bytes must outlive the parser.
  explicit FastVocabularyParser(std::string_view text) : text_(text) {}

  // On failure `reason()` and `position()` say where it stopped.
  bool Parse(Vocabulary& out) {
    SkipWhitespace();
    if (!Consume('{')) {
      return Fail("not an object");
    }
    SkipWhitespace();
    // An empty object is accepted and adds no entries.
    if (Consume('}')) {
      return ParseEnd();
    }
    while (true) {
      SkipWhitespace();
      std::string key;
      if (!ParseKey(key)) {
        return false;
      }
      SkipWhitespace();
      if (!Consume(':')) {
        return Fail("no colon");
      }
      SkipWhitespace();
      int32_t value = 0;
      if (!ParseValue(value)) {
        return Fail("value not an int32");
      }
      // Entries are kept in file order, duplicates included, for SortedUnique to settle later.
      // They also stay in `out` when a later entry fails.
      out.emplace_back(std::move(key), value);
      SkipWhitespace();
      if (Consume(',')) {
        // A key must follow the comma, so {"a":1,} fails in ParseKey.
        continue;
      }
      if (Consume('}')) {
        return ParseEnd();
      }
      return Fail("no comma or brace");
    }
  }

  const char* reason() const { return reason_; }
  size_t position() const { return pos_; }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Needs a position before the end; callers test AtEnd() first.
  char Peek() const { return text_[pos_]; }

  bool Consume(char c) {
    if (!AtEnd() && Peek() == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void SkipWhitespace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' ||
                        Peek() == '\r')) {
      ++pos_;
    }
  }

  // Returns false so that callers can return its result directly. The position is left alone, so
  // position() reports where parsing stopped.
  bool Fail(const char* reason) {
    reason_ = reason;
    return false;
  }

  bool ParseEnd() {
    SkipWhitespace();
    return AtEnd() || Fail("text after the object");
  }

  bool ReadHex4(uint32_t& value) {
    // The subtraction cannot wrap, because `pos_` never passes the end of the text.
    if (text_.size() - pos_ < 4) {
      return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_ + i];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= c - '0';
      } else if (c >= 'a' && c <= 'f') {
        value |= c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        value |= c - 'A' + 10;
      } else {
        return false;
      }
    }
    // Moves on only after four valid digits; a failure leaves the position at the first of them.
    pos_ += 4;
    return true;
  }

  // Expects a code point that is no surrogate and at most U+10FFFF, which ParseKey ensures.
  // U+2581, for example, becomes the bytes E2 96 81.
  static void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF.
  static bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const unsigned char c = s[i];
      size_t length;
      uint32_t cp;
      // The accepted lead bytes already exclude C0 and C1, which could only begin overlong forms,
      // and those above F4, which lie beyond U+10FFFF.
      if (c < 0x80) {
        ++i;
        continue;
      } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
      } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
      } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
      } else {
        return false;
      }
      if (s.size() - i < length) {
        return false;
      }
      for (size_t k = 1; k < length; ++k) {
        const unsigned char next = s[i + k];
        if ((next & 0xC0) != 0x80) {
          return false;
        }
        cp = (cp << 6) | (next & 0x3F);
      }
      // Catches what the lead byte alone does not show: E0 80 80 decodes to 0, which is below
      // 0x800 and therefore overlong. Two-byte forms need no test, as their lead starts at C2.
      if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
          (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
        return false;
      }
      i += length;
    }
    return true;
  }

  bool ParseKey(std::string& key) {
    if (!Consume('"')) {
      return Fail("key");
    }
    while (true) {
      if (AtEnd()) {
        return Fail("key");
      }
      // Unsigned, so that bytes from 0x80 up do not compare as negative and get refused as control
      // characters below.
      const unsigned char c = Peek();
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c < 0x20) {
        return Fail("key");
      }
      if (c != '\\') {
        key += static_cast<char>(c);
        ++pos_;
        continue;
      }
      ++pos_;
      if (AtEnd()) {
        return Fail("key");
      }
      const char escape = Peek();
      ++pos_;
      switch (escape) {
        case '"':
        case '/':
        case '\\':
          key += escape;
          break;
        case 'b':
          key += '\b';
          break;
        case 'f':
          key += '\f';
          break;
        case 'n':
          key += '\n';
          break;
        case 'r':
          key += '\r';
          break;
        case 't':
          key += '\t';
          break;
        case 'u': {
          uint32_t unit = 0;
          // A low surrogate with no high one before it is refused.
          if (!ReadHex4(unit) || (unit >= 0xDC00 && unit <= 0xDFFF)) {
            return Fail("key");
          }
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (!Consume('\\') || !Consume('u') || !ReadHex4(low) ||
                low < 0xDC00 || low > 0xDFFF) {
              return Fail("key");
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(unit, key);
          break;
        }
        default:
          return Fail("key");
      }
    }
    // Raw bytes were copied unchecked above, so the finished key is validated once as a whole.
    return IsValidUtf8(key) || Fail("key not UTF-8");
  }

  bool ParseValue(int32_t& value) {
    const bool negative = Consume('-');
    if (AtEnd() || Peek() < '0' || Peek() > '9') {
      return false;
    }
    // JSON allows no leading zeros: "0" passes and "01" does not.
    if (Peek() == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
        text_[pos_ + 1] <= '9') {
      return false;
    }
    int64_t magnitude = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      magnitude = magnitude * 10 + (Peek() - '0');
      // Checking after each digit keeps a long number from overflowing the int64. The bound is one
      // above the int32 maximum because -2147483648 is valid; the positive form is refused further
      // down.
      if (magnitude > 2147483648LL) {
        return false;
      }
      ++pos_;
    }
    // Refuses forms such as 1.5 or 1e3 instead of taking their leading digits as the value.
    if (!AtEnd() && (Peek() == '.' || Peek() == 'e' || Peek() == 'E')) {
      return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    value = static_cast<int32_t>(result);
    return true;
  }

  const std::string_view text_;
  size_t pos_ = 0;
  const char* reason_ = "";
};

// Sorts stably by text and keeps the last entry of each text, so that the
// later entry of the file wins.
Vocabulary SortedUnique(Vocabulary pairs) {
  std::stable_sort(
      pairs.begin(), pairs.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  Vocabulary out;
  out.reserve(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Equal texts are neighbours after the sort and still in file order, so skipping all but the
    // last keeps the latest. Entries (a,1), (b,2), (a,3) become (a,3), (b,2).
    if (i + 1 < pairs.size() && pairs[i + 1].first == pairs[i].first) {
      continue;
    }
    out.push_back(std::move(pairs[i]));
  }
  return out;
}

std::optional<int32_t> FindInVocabulary(const Vocabulary& vocabulary,
                                        std::string_view text) {
  // The binary search needs the vocabulary sorted by text, as SortedUnique leaves it.
  auto it = std::lower_bound(
      vocabulary.begin(), vocabulary.end(), text,
      [](const auto& entry, std::string_view t) { return entry.first < t; });
  if (it == vocabulary.end() || it->first != text) {
    return std::nullopt;
  }
  return it->second;
}

}  // namespace

const char* ModelDirectoryForStep(int step) {
  // A step outside the table gives null rather than a directory.
  if (step < 0 || step >= static_cast<int>(std::size(kModelDirectories))) {
    return nullptr;
  }
  return kModelDirectories[step];
}

const IndicLanguage* FindIndicLanguage(std::string_view code) {
  for (const IndicLanguage& language : kIndicLanguages) {
    if (code == language.code) {
      return &language;
    }
  }
  return nullptr;
}

const char* CaptionLanguageTag(int caption_language) {
  // The index is not checked here; `caption_language` must be 0, 1 or 2.
  return kCaptionLanguageTags[caption_language];
}

std::vector<int> DirectionsForPair(std::string_view source,
                                   std::string_view target) {
  // An empty list stands for "nothing to translate" and for "not supported" alike; callers cannot
  // tell the two apart from the result.
  if (source == target) {
    return {};
  }
  // English is the pivot: the first half leads from the source to English, the second from English
  // to the target. "hi" to "ta" takes both steps, "en" to "ta" only the second, and "hi" to "en"
  // only the first.
  std::vector<int> steps;
  if (FindIndicLanguage(source)) {
    steps.push_back(kStepIndicToEnglish);
  } else if (source == "es") {
    steps.push_back(kStepSpanishToEnglish);
  } else if (source != "en") {
    return {};
  }
  if (FindIndicLanguage(target)) {
    steps.push_back(kStepEnglishToIndic);
  } else if (target != "en") {
    // An unsupported target also discards the step already chosen for the source, so no half
    // translation results.
    return {};
  }
  return steps;
}

std::vector<int> DirectionsForCaption(std::string_view source,
                                      int target_index) {
  // Target index 0 asks for no translation, and source codes that are not two characters long are
  // turned away here.
  if (target_index == 0 || source.size() != 2) {
    return {};
  }
  if (IsIndicCaptionLanguage(source)) {
    // Index 1 is English, so the step into English is enough; the remaining targets need the step
    // out of English as well.
    if (target_index == 1) {
      return {kStepIndicToEnglish};
    }
    // The caption is already in the language wanted, so a round trip through English is avoided.
    if (target_index == CaptionTargetIndex(source)) {
      return {};
    }
    return {kStepIndicToEnglish, kStepEnglishToIndic};
  }
  if (source == "en") {
    if (target_index == 1) {
      return {};
    }
    return {kStepEnglishToIndic};
  }
  if (source == "es") {
    if (target_index == 1) {
      return {kStepSpanishToEnglish};
    }
    return {kStepSpanishToEnglish, kStepEnglishToIndic};
  }
  return {};
}

// A file that cannot be read, invalid JSON and a top-level value that is not an object all give
// nullopt. The 200 passed to the reader limits the nesting depth.
std::optional<base::Value::Dict> ReadJsonDict(ModelPackReader& reader,
                                              const std::string& file_name) {
  std::optional<std::span<const char>> bytes = reader.ReadFile(file_name);
  if (!bytes) {
    return std::nullopt;
  }
  std::optional<base::Value> value =
      base::JSONReader::Read(std::string_view(bytes->data(), bytes->size()),
                             base::JSON_PARSE_RFC, 200);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// Ids index tables sized by the largest id; an id far beyond the file's entry
// count would size them by the id rather than by the file.
bool IdsFitTheEntryCount(const Vocabulary& vocabulary) {
  // With N entries, an id must be below N + kVocabularyIdSlack. Negative ids pass here;
  // BuildVocabularies refuses them for the target side, where ids become table indexes.
  const int64_t limit =
      static_cast<int64_t>(vocabulary.size()) + kVocabularyIdSlack;
  return std::all_of(
      vocabulary.begin(), vocabulary.end(),
      [limit](const auto& entry) { return entry.second < limit; });
}

std::optional<Vocabulary> ReadVocabulary(ModelPackReader& reader,
                                         const std::string& file_name) {
  std::optional<std::span<const char>> bytes = reader.ReadFile(file_name);
  if (!bytes) {
    return std::nullopt;
  }
  FastVocabularyParser parser(std::string_view(bytes->data(), bytes->size()));
  Vocabulary vocabulary;
  if (parser.Parse(vocabulary)) {
    if (!IdsFitTheEntryCount(vocabulary)) {
      // Ids that do not fit are a final refusal; the slower reader is not tried, as it is meant
      // for files whose form the fast parser declines.
      return std::nullopt;
    }
    return vocabulary;
  }
  LOG(WARNING) << "Welm translation: " << file_name << " fast path declined ("
               << parser.reason() << " at byte " << parser.position()
               << "), using base::JSONReader";
  std::optional<base::Value::Dict> dict = ReadJsonDict(reader, file_name);
  if (!dict) {
    return std::nullopt;
  }
  // Drops the entries the fast parser added before it stopped, which would otherwise appear twice.
  vocabulary.clear();
  for (const auto [key, value] : *dict) {
    if (!value.is_int()) {
      return std::nullopt;
    }
    vocabulary.emplace_back(key, value.GetInt());
  }
  if (!IdsFitTheEntryCount(vocabulary)) {
    return std::nullopt;
  }
  return vocabulary;
}

bool ReadModelSettings(const base::Value::Dict& config,
                       TranslationModel& model) {
  // The flag counts as set when the config lacks it. The five numbers that follow have no default,
  // and a missing one fails the load.
  model.language_tags = config.FindBool("language_tags").value_or(true);
  const std::optional<int> layers = config.FindInt("decoder_layers");
  const std::optional<int> heads = config.FindInt("decoder_attention_heads");
  const std::optional<int> embed_dim = config.FindInt("decoder_embed_dim");
  const std::optional<int> start_id = config.FindInt("decoder_start_token_id");
  const std::optional<int> end_id = config.FindInt("eos_token_id");
  // Requiring at least one head also protects the division below from a zero divisor.
  if (!layers || !heads || !embed_dim || !start_id || !end_id || *heads < 1) {
    return false;
  }
  model.decoder_layers = *layers;
  model.attention_heads = *heads;
  // Integer division: an embedding size of 512 with 8 heads gives 64. GreedyDecode uses the result
  // as the last dimension of its empty caches.
  model.head_size = *embed_dim / *heads;
  model.decoder_start_id = *start_id;
  model.end_id = *end_id;
  return true;
}

bool BuildVocabularies(Vocabulary source,
                       Vocabulary target,
                       TranslationModel& model) {
  model.source_vocabulary = SortedUnique(std::move(source));
  model.target_table.clear();
  // The sorted temporary lives until the loop ends, so its texts can be moved out. If two texts
  // share an id, the one later in sort order stays in the table.
  for (auto& [text, id] : SortedUnique(std::move(target))) {
    if (id < 0) {
      return false;
    }
    if (static_cast<size_t>(id) >= model.target_table.size()) {
      // Grows the table to the largest id seen so far. Ids that no entry names remain empty
      // strings, which DetokenizeTarget skips.
      model.target_table.resize(static_cast<size_t>(id) + 1);
    }
    model.target_table[id] = std::move(text);
  }
  // The source vocabulary must have both special entries: SourceId falls back on the unknown id,
  // and EncodeSource closes its ids with the end id.
  const std::optional<int32_t> unknown =
      FindInVocabulary(model.source_vocabulary, "<unk>");
  const std::optional<int32_t> source_end =
      FindInVocabulary(model.source_vocabulary, "</s>");
  if (!unknown || !source_end) {
    return false;
  }
  model.source_unknown_id = *unknown;
  model.source_end_id = *source_end;
  return true;
}

TranslationModel::TranslationModel() = default;
TranslationModel::~TranslationModel() = default;

int64_t TranslationModel::SourceId(std::string_view piece) const {
  std::optional<int32_t> id = FindInVocabulary(source_vocabulary, piece);
  return id ? *id : source_unknown_id;
}

// static
std::unique_ptr<TranslationEngine> TranslationEngine::Create(
    const base::FilePath& models_directory,
    const base::FilePath& runtime_library_path,
    int intra_op_threads) {
  // The readers are keyed by step; no model is loaded yet, so a directory that lacks its files
  // first shows up as a null from GetModel.
  std::map<int, std::unique_ptr<ModelPackReader>> readers;
  for (int step = 0; step < static_cast<int>(std::size(kModelDirectories));
       ++step) {
    readers[step] = std::make_unique<ModelPackReader>(
        models_directory.Append(kModelDirectories[step]));
  }
  std::unique_ptr<OrtRuntime> runtime = OrtRuntime::Load(runtime_library_path);
  if (!runtime) {
    return nullptr;
  }
  return base::WrapUnique(new TranslationEngine(
      std::move(runtime), std::move(readers), intra_op_threads));
}

TranslationEngine::TranslationEngine(
    std::unique_ptr<OrtRuntime> runtime,
    std::map<int, std::unique_ptr<ModelPackReader>> readers,
    int intra_op_threads)
    : runtime_(std::move(runtime)),
      readers_(std::move(readers)),
      intra_op_threads_(intra_op_threads) {
  // Made by the page translator's engine factory; bound to the sequence that
  // first loads a model.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

TranslationEngine::~TranslationEngine() = default;

const TranslationModel* TranslationEngine::GetModel(int step) {
  // The lookup comes before the flag and the sequence check, so worker threads can fetch models
  // that are already loaded. With the flag set, no call reaches the insertion below, and the map
  // stays unchanged under concurrent lookups.
  auto loaded = models_.find(step);
  if (loaded != models_.end()) {
    return loaded->second.get();
  }
  if (parallel_run_in_progress()) {
    LOG(WARNING) << "welm-page: a parallel run needed a model it had not "
                    "loaded (direction "
                 << step << "); the batch keeps its originals";
    return nullptr;
  }
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto reader = readers_.find(step);
  if (reader == readers_.end()) {
    return nullptr;
  }
  std::unique_ptr<TranslationModel> model = LoadModel(*reader->second);
  // A failure is not remembered, so the next call for this step tries to load again.
  if (!model) {
    return nullptr;
  }
  // The engine keeps ownership. The returned pointer stays valid as further models are added,
  // because the map holds each model through a unique_ptr.
  return (models_[step] = std::move(model)).get();
}

void TranslationEngine::set_parallel_run_in_progress(bool in_progress) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Atomic because GetModel reads the flag on the worker threads, while setting it is bound to the
  // engine's sequence.
  parallel_run_in_progress_.store(in_progress);
}

std::unique_ptr<TranslationModel> TranslationEngine::LoadModel(
    ModelPackReader& reader) {
  std::optional<base::Value::Dict> config = ReadJsonDict(reader, "config.json");
  // Each read depends on the one before, so a failure leaves all later values empty. Testing
  // `spm_bytes` below therefore covers the config and both vocabularies, which are dereferenced
  // after it.
  std::optional<Vocabulary> source =
      config ? ReadVocabulary(reader, "dict.SRC.json") : std::nullopt;
  std::optional<Vocabulary> target =
      source ? ReadVocabulary(reader, "dict.TGT.json") : std::nullopt;
  std::optional<std::span<const char>> spm_bytes =
      target ? reader.ReadFile("model.SRC") : std::nullopt;
  auto model = std::make_unique<TranslationModel>();
  model->source_tokenizer =
      std::make_unique<sentencepiece::SentencePieceProcessor>();
  if (!spm_bytes || !model->source_tokenizer
                         ->LoadFromSerializedProto(std::string_view(
                             spm_bytes->data(), spm_bytes->size()))
                         .ok()) {
    LOG(ERROR) << "Welm translation: model files missing";
    return nullptr;
  }

  // The settings and vocabularies are checked before the sessions are opened, so a bad config or
  // dictionary ends the load early.
  if (!ReadModelSettings(*config, *model) ||
      !BuildVocabularies(std::move(*source), std::move(*target), *model)) {
    return nullptr;
  }

  model->encoder =
      runtime_->OpenSession(reader, "encoder.int8.onnx", intra_op_threads_);
  // The decoder is opened only after the encoder, so the single check of `decoder_step` below
  // catches a failure of either.
  if (model->encoder) {
    model->decoder_step = runtime_->OpenSession(
        reader, "decoder_step.int8.onnx", intra_op_threads_);
  }
  if (!model->decoder_step) {
    LOG(ERROR) << "Welm translation: models not loaded";
    return nullptr;
  }
  return model;
}

}  // namespace welm_captions
