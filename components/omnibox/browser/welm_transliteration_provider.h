// The omnibox transliteration provider: while the user types a short
// Latin-letter query, offers the query written in the scripts of the user's
// Indic languages as search suggestions for the current engine, labelled with
// each language's own name; never the default match.
//
// Lives on the omnibox's UI sequence, owned by the autocomplete controller
// through references. The engine work runs on one process-wide sequenced runner
// that may block, in this provider's TransliterationWorker; replies come back
// bound to weak pointers, and a generation counter shared with the worker makes
// stale work stop at the next language.

#ifndef COMPONENTS_OMNIBOX_BROWSER_WELM_TRANSLITERATION_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_WELM_TRANSLITERATION_PROVIDER_H_

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/sequence_bound.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/xlit_languages.h"

class AutocompleteProviderClient;
class AutocompleteProviderListener;
class TransliterationWorker;

inline constexpr char kTransliterationLanguageInfoKey[] = "welm_xlit_lang";

// The provider's generation, shared with its worker: the provider stores, the
// worker loads.
class TransliterationGeneration
    : public base::RefCountedThreadSafe<TransliterationGeneration> {
 public:
  TransliterationGeneration() = default;

  uint64_t Load() const { return value_.load(std::memory_order_relaxed); }
  void Store(uint64_t value) { value_.store(value, std::memory_order_relaxed); }

 private:
  friend class base::RefCountedThreadSafe<TransliterationGeneration>;
  ~TransliterationGeneration() = default;

  std::atomic<uint64_t> value_{0};
};

class TransliterationProvider : public AutocompleteProvider {
 public:
  TransliterationProvider(AutocompleteProviderClient* client,
                          AutocompleteProviderListener* listener);
  TransliterationProvider(const TransliterationProvider&) = delete;
  TransliterationProvider& operator=(const TransliterationProvider&) = delete;

  // AutocompleteProvider:
  void Start(const AutocompleteInput& input, bool minimal_changes) override;
  void Stop(AutocompleteStopReason stop_reason) override;

  // Drops the process-wide engine runner and, on it, the engine cache (with its
  // failed-load mark), so that the next test starts from a fresh process state.
  // Run the task environment afterwards.
  static void ResetEngineForTesting();

 private:
  struct Request {
    Request();
    Request(Request&&);
    Request& operator=(Request&&);
    ~Request();

    AutocompleteInput input;
    std::u16string text;
    bool keyword_mode = false;
    std::u16string keyword;
    XlitLanguageList languages;
    std::u16string key;
  };

  ~TransliterationProvider() override;

  // The request for `input`, or nothing; `warm_up` tells whether the engine
  // should be loaded anyway.
  std::optional<Request> BuildRequest(const AutocompleteInput& input,
                                      bool* warm_up);
  void EnsureWorker();
  // Advances the generation, publishes it and drops pending replies.
  void Cancel();
  void OnTransliterated(uint64_t generation,
                        Request request,
                        std::vector<std::optional<std::u16string>> results);

  SEQUENCE_CHECKER(sequence_checker_);

  AutocompleteProviderClient* const client_;
  uint64_t generation_ = 0;
  scoped_refptr<TransliterationGeneration> shared_generation_;
  scoped_refptr<base::SequencedTaskRunner> engine_runner_;
  base::SequenceBound<TransliterationWorker> worker_;
  std::u16string last_key_;

  base::WeakPtrFactory<TransliterationProvider> weak_factory_{this};
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_WELM_TRANSLITERATION_PROVIDER_H_
