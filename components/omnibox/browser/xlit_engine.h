// The transliteration engine as the omnibox sees it: `XlitEngine` holds the
// model and word lists loaded from the application's assets; `Transliterator`
// fronts an engine with a result cache and turns a whole Latin-letter text into
// one target language.
//
// XlitEngine is immutable and reference-counted with an atomic count, so
// references may move between threads. A Transliterator is not thread-safe: it
// is created, used and destroyed on one sequence (the provider's engine
// sequence, which may block).

#ifndef COMPONENTS_OMNIBOX_BROWSER_XLIT_ENGINE_H_
#define COMPONENTS_OMNIBOX_BROWSER_XLIT_ENGINE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/sequence_checker.h"
#include "components/omnibox/browser/xlit_model.h"
#include "components/omnibox/browser/xlit_word_list.h"

inline constexpr char kXlitAssetsDirectory[] = "indicxlit";
inline constexpr char kXlitModelFileName[] = "xlit-model.bin";
inline constexpr char kXlitWordsFileName[] = "xlit-words.bin";

class XlitEngine : public base::RefCountedThreadSafe<XlitEngine> {
 public:
  XlitEngine(const XlitEngine&) = delete;
  XlitEngine& operator=(const XlitEngine&) = delete;

  // Loads from "indicxlit" in the application's assets directory; null when the
  // directory, a file, the model or the word lists is missing or rejected.
  // Blocks on file I/O; logs nothing.
  static scoped_refptr<XlitEngine> Load();
  static scoped_refptr<XlitEngine> LoadFromDir(const base::FilePath& dir);

  const XlitModel& model() const { return *model_; }
  const XlitWordList& word_list() const { return *word_list_; }

 private:
  friend class base::RefCountedThreadSafe<XlitEngine>;

  XlitEngine(std::unique_ptr<XlitModel> model,
             std::unique_ptr<XlitWordList> word_list);
  ~XlitEngine();

  const std::unique_ptr<XlitModel> model_;
  const std::unique_ptr<XlitWordList> word_list_;
};

// Makes the candidate spellings of one lower-case word in one language.
using XlitCandidateGenerator = base::RepeatingCallback<std::vector<
    XlitCandidate>(std::string_view word, std::string_view language_key)>;

// Puts spellings that are words of `language_key` first, weighing the model's
// score 90 % and the word's frequency 10 %; the model's order decides among
// equals.
std::vector<XlitCandidate> RerankWithWordList(
    std::vector<XlitCandidate> candidates,
    const XlitWordList& word_list,
    std::string_view language_key);

class Transliterator {
 public:
  static constexpr size_t kMaxCacheEntries = 5000;

  explicit Transliterator(scoped_refptr<XlitEngine> engine);
  // A transliterator over any generator, for tests of the candidate handling.
  Transliterator(const XlitWordList* word_list,
                 XlitCandidateGenerator generator);
  Transliterator(const Transliterator&) = delete;
  Transliterator& operator=(const Transliterator&) = delete;
  ~Transliterator();

  // `text` with every transliterable word replaced by its best spelling in
  // `language_key`, or nothing when that changes nothing.
  std::optional<std::u16string> Transliterate(std::u16string_view text,
                                              std::string_view language_key);

  size_t cache_size_for_testing() const { return cache_.size(); }

 private:
  std::u16string ChooseSpelling(const std::string& word,
                                std::string_view language_key);

  SEQUENCE_CHECKER(sequence_checker_);
  scoped_refptr<XlitEngine> engine_;
  const XlitWordList* word_list_;
  XlitCandidateGenerator generator_;
  // "<language key> <word>" → chosen spelling; empty keeps the word as typed.
  std::unordered_map<std::string, std::u16string> cache_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_XLIT_ENGINE_H_
