/*
 * Loads the model and the word lists from one directory into a shared engine, and replaces Latin
 * words in a text by spellings in a target language. Transliterate cuts the text into runs of
 * ASCII letters, keeps overlong runs and English words, and passes the others in lower case to
 * ChooseSpelling. That asks the generator for candidates, cleans them, reranks them against the
 * word list and caches the winner. An empty spelling means "keep what was typed" along the whole
 * path.
 */
#include "components/omnibox/browser/xlit_engine.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/files/memory_mapped_file.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "components/omnibox/browser/xlit_languages.h"
#include "components/omnibox/browser/xlit_paths.h"
#include "components/omnibox/browser/xlit_unicode.h"

namespace {

constexpr std::u16string_view kMarkerTexts[] = {u"<unk>", u"<s>", u"</s>",
                                                u"<pad>"};
constexpr char16_t kZeroWidthNonJoiner = 0x200C;
constexpr char16_t kDevanagariLetterA = 0x0905;
constexpr char16_t kDevanagariVowelSignCandraE = 0x0945;
constexpr char16_t kDevanagariLetterCandraA = 0x0972;
constexpr double kModelWeight = 0.9;

// Joiners go first, so a text made of nothing else becomes empty and is dropped by the second
// step. A text with a marker anywhere in it is dropped whole, not trimmed. Survivors keep their
// order.
void CleanCandidates(std::vector<XlitCandidate>& candidates) {
  for (XlitCandidate& candidate : candidates) {
    std::erase(candidate.text, kZeroWidthNonJoiner);
  }
  std::erase_if(candidates, [](const XlitCandidate& candidate) {
    if (candidate.text.empty()) {
      return true;
    }
    return std::any_of(std::begin(kMarkerTexts), std::end(kMarkerTexts),
                       [&](std::u16string_view marker) {
                         return candidate.text.find(marker) !=
                                std::u16string::npos;
                       });
  });
}

// Rewrites each pair U+0905 U+0945 as the single letter U+0972. A U+0905 followed by anything
// else, or ending the text, is copied as it is.
void ApplyMarathiRule(std::vector<XlitCandidate>& candidates) {
  for (XlitCandidate& candidate : candidates) {
    std::u16string& text = candidate.text;
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == kDevanagariLetterA && i + 1 < text.size() &&
          text[i + 1] == kDevanagariVowelSignCandraE) {
        out.push_back(kDevanagariLetterCandraA);
        ++i;
      } else {
        out.push_back(text[i]);
      }
    }
    text = std::move(out);
  }
}

}  // namespace

XlitEngine::XlitEngine(std::unique_ptr<XlitModel> model,
                       std::unique_ptr<XlitWordList> word_list)
    : model_(std::move(model)), word_list_(std::move(word_list)) {}

XlitEngine::~XlitEngine() = default;

// static
scoped_refptr<XlitEngine> XlitEngine::Load() {
  std::optional<base::FilePath> dir = GetXlitDirectory();
  if (!dir) {
    return nullptr;
  }
  return LoadFromDir(*dir);
}

// static
scoped_refptr<XlitEngine> XlitEngine::LoadFromDir(const base::FilePath& dir) {
  std::unique_ptr<XlitModel> model;
  {
    // This mapping closes at the end of the block, so the model may not depend on its bytes
    // afterwards. The word list below instead takes ownership of its mapping.
    base::MemoryMappedFile file;
    if (!file.Initialize(dir.AppendASCII(kXlitModelFileName))) {
      return nullptr;
    }
    model = XlitModel::Parse(file.data(), file.length());
  }
  if (!model) {
    return nullptr;
  }
  auto words = std::make_unique<base::MemoryMappedFile>();
  if (!words->Initialize(dir.AppendASCII(kXlitWordsFileName))) {
    return nullptr;
  }
  std::unique_ptr<XlitWordList> word_list =
      XlitWordList::Parse(std::move(words));
  if (!word_list) {
    return nullptr;
  }
  // The constructor is private, so the object is made here and wrapped, not built through
  // base::MakeRefCounted.
  return base::WrapRefCounted(
      new XlitEngine(std::move(model), std::move(word_list)));
}

std::vector<XlitCandidate> RerankWithWordList(
    std::vector<XlitCandidate> candidates,
    const XlitWordList& word_list,
    std::string_view language_key) {
  if (candidates.empty() || !word_list.HasLanguage(language_key)) {
    return candidates;
  }
  // Entry i belongs to candidate i. No value means the word is not listed, which is kept apart
  // from a listed frequency of 0.
  std::vector<std::optional<uint32_t>> frequencies;
  frequencies.reserve(candidates.size());
  double score_sum = 0.0;
  double frequency_sum = 0.0;
  for (const XlitCandidate& candidate : candidates) {
    frequencies.push_back(
        word_list.Lookup(language_key, XlitUTF16ToUTF8(candidate.text)));
    // Unlisted candidates count in the score total too, so a listed word's share shrinks when
    // unlisted ones score high.
    score_sum += candidate.score;
    if (frequencies.back()) {
      frequency_sum += *frequencies.back();
    }
  }
  const double frequency_weight = 1.0 - kModelWeight;
  std::vector<std::pair<double, size_t>> order;
  order.reserve(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Unlisted words stay at 0. With scores 0.6 and 0.4 where only the first is listed, at 900,
    // the first gets 0.6 × 0.9 + 1 × 0.1 = 0.64. The tests for a positive sum prevent a division
    // by zero.
    double combined = 0.0;
    if (frequencies[i]) {
      combined =
          (score_sum > 0 ? candidates[i].score / score_sum * kModelWeight : 0) +
          (frequency_sum > 0
               ? *frequencies[i] / frequency_sum * frequency_weight
               : 0);
    }
    order.emplace_back(combined, i);
  }
  // Stability keeps the incoming order among equals, above all among the unlisted words, which tie
  // at 0.
  std::stable_sort(
      order.begin(), order.end(),
      [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<XlitCandidate> reranked;
  reranked.reserve(candidates.size());
  for (const auto& [combined, index] : order) {
    reranked.push_back(std::move(candidates[index]));
  }
  return reranked;
}

// `engine_` is declared first and so is set before the members that read through it. Its reference
// keeps the model alive for the unretained pointer in the callback.
Transliterator::Transliterator(scoped_refptr<XlitEngine> engine)
    : engine_(std::move(engine)),
      word_list_(&engine_->word_list()),
      generator_(base::BindRepeating(&XlitModel::Generate,
                                     base::Unretained(&engine_->model()))) {}

// `engine_` stays null here, so the caller must keep `word_list` alive as long as this object.
Transliterator::Transliterator(const XlitWordList* word_list,
                               XlitCandidateGenerator generator)
    : word_list_(word_list), generator_(std::move(generator)) {
  CHECK(word_list_);
}

Transliterator::~Transliterator() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

std::optional<std::u16string> Transliterator::Transliterate(
    std::u16string_view text,
    std::string_view language_key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (text.empty() || !IsShortLatinQuery(text)) {
    return std::nullopt;
  }
  std::u16string output;
  output.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!base::IsAsciiAlpha(text[i])) {
      output.push_back(text[i++]);
      continue;
    }
    const size_t start = i;
    while (i < text.size() && base::IsAsciiAlpha(text[i])) {
      ++i;
    }
    const std::u16string_view run = text.substr(start, i - start);
    // A run of exactly the maximum length still goes on; a longer one is kept whole rather than
    // cut.
    if (run.size() > XlitModel::kMaxWordLength) {
      output.append(run);
      continue;
    }
    std::string word;
    word.reserve(run.size());
    for (char16_t c : run) {
      word.push_back(static_cast<char>(base::ToLowerASCII(c)));
    }
    // Asked before ChooseSpelling, so English words take no cache entry. The run is appended with
    // its typed capitals.
    if (word_list_->Lookup("en", word)) {
      output.append(run);
      continue;
    }
    std::u16string spelling = ChooseSpelling(word, language_key);
    if (spelling.empty()) {
      output.append(run);
    } else {
      output.append(spelling);
    }
  }
  if (output == text) {
    return std::nullopt;
  }
  return output;
}

std::u16string Transliterator::ChooseSpelling(const std::string& word,
                                              std::string_view language_key) {
  // The word holds only ASCII letters, so the last space in a key such as "hi namaste" marks the
  // split and two different pairs cannot share a key.
  std::string key;
  key.reserve(language_key.size() + 1 + word.size());
  key.append(language_key).append(" ").append(word);
  if (auto it = cache_.find(key); it != cache_.end()) {
    return it->second;
  }
  std::vector<XlitCandidate> candidates = generator_.Run(word, language_key);
  CleanCandidates(candidates);
  // This precedes the reranking so that the word list is searched for the rewritten spelling.
  if (language_key == "mr") {
    ApplyMarathiRule(candidates);
  }
  candidates =
      RerankWithWordList(std::move(candidates), *word_list_, language_key);
  std::u16string spelling = candidates.empty()
                                ? std::u16string()
                                : std::move(candidates.front().text);
  // Reached only on a miss. A full cache is emptied at once, not entry by entry, and then holds
  // just the new word.
  if (cache_.size() >= kMaxCacheEntries) {
    cache_.clear();
  }
  cache_.emplace(std::move(key), spelling);
  return spelling;
}
