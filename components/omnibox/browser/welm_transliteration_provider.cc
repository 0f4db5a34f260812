/*
 * Turns a short Latin-letter query into search suggestions written in other scripts. Start()
 * builds a Request and keeps the current matches when its key equals the last answered one;
 * otherwise it posts the text and language codes to a TransliterationWorker on the engine runner,
 * and OnTransliterated() turns the reply into matches. The workers share one engine through
 * XlitEngineCache, so they must all run on the same runner. Cancel() advances a generation number
 * that both sides compare, and this has to happen before new work is posted.
 */
#include "components/omnibox/browser/welm_transliteration_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/autocomplete_provider_listener.h"
#include "components/omnibox/browser/base_search_provider.h"
#include "components/omnibox/browser/search_suggestion_parser.h"
#include "components/omnibox/browser/xlit_engine.h"
#include "components/omnibox/search_engines/template_url.h"
#include "components/omnibox/search_engines/template_url_service.h"

namespace {

constexpr char16_t kKeySeparator = 0x001F;
constexpr int kKeywordModeRelevance = 1499;
constexpr int kDefaultRelevance = 1299;
// Shared by the cache and the workers. A use restarts both timers, so the cache's reference and an
// idle worker's reference go at about the same time; the engine is freed only when both are gone.
constexpr base::TimeDelta kIdleDelay = base::Seconds(300);
// Both ends are included: in keyword mode ids 7 to 16 pass and 3 is refused, while 0 passes
// without this range check.
constexpr int kFirstShortcutStarterPackId = 7;
constexpr int kLastShortcutStarterPackId = 16;
constexpr auto kSuggestType = static_cast<omnibox::SuggestType>(69);

// The process-wide engine: loaded on first need, dropped 300 seconds after the
// last use, never retried after a failed load. Touched only on the engine
// runner.
class XlitEngineCache {
 public:
  static XlitEngineCache& Get() {
    static XlitEngineCache* cache = new XlitEngineCache();
    return *cache;
  }

  scoped_refptr<XlitEngine> Acquire() {
    // A timer belongs to the sequence that uses it, so it is made here, on the engine runner, and
    // made anew after Reset(), when a different runner may take over.
    if (!release_timer_) {
      release_timer_ = std::make_unique<base::OneShotTimer>();
    }
    // Start() on a running timer begins the delay again, so the release comes 300 seconds after
    // the latest call, not after the load.
    release_timer_->Start(
        FROM_HERE, kIdleDelay,
        base::BindOnce(&XlitEngineCache::Release, base::Unretained(this)));
    if (!engine_ && !load_failed_) {
      engine_ = XlitEngine::Load();
      load_failed_ = !engine_;
      if (load_failed_) {
        LOG(ERROR)
            << "The transliteration model or word lists are missing or invalid";
      }
    }
    return engine_;
  }

  void Reset() {
    release_timer_.reset();
    engine_ = nullptr;
    load_failed_ = false;
  }

 private:
  void Release() { engine_ = nullptr; }

  scoped_refptr<XlitEngine> engine_;
  bool load_failed_ = false;
  std::unique_ptr<base::OneShotTimer> release_timer_;
};

scoped_refptr<base::SequencedTaskRunner>& EngineRunnerSlot() {
  static scoped_refptr<base::SequencedTaskRunner>* runner =
      new scoped_refptr<base::SequencedTaskRunner>();
  return *runner;
}

// Created once per process, on the omnibox's sequence.
scoped_refptr<base::SequencedTaskRunner> GetEngineRunner() {
  scoped_refptr<base::SequencedTaskRunner>& runner = EngineRunnerSlot();
  if (!runner) {
    runner = base::ThreadPool::CreateSequencedTaskRunner(
        {base::TaskPriority::USER_BLOCKING,
         base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN, base::MayBlock()});
  }
  return runner;
}

}  // namespace

// One per provider; created, used and destroyed on the engine runner. Keeps a
// Transliterator while in use and drops it 300 seconds after the last
// EnsureTransliterator().
class TransliterationWorker {
 public:
  explicit TransliterationWorker(
      scoped_refptr<TransliterationGeneration> generation)
      : generation_(std::move(generation)) {
    DETACH_FROM_SEQUENCE(sequence_checker_);
  }
  TransliterationWorker(const TransliterationWorker&) = delete;
  TransliterationWorker& operator=(const TransliterationWorker&) = delete;
  ~TransliterationWorker() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  }

  bool EnsureTransliterator() {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    idle_timer_.Start(
        FROM_HERE, kIdleDelay,
        base::BindOnce(&TransliterationWorker::OnIdle, base::Unretained(this)));
    // Acquired even when transliterator_ exists, because the call also restarts the cache's
    // release timer.
    scoped_refptr<XlitEngine> engine = XlitEngineCache::Get().Acquire();
    if (engine && !transliterator_) {
      transliterator_ = std::make_unique<Transliterator>(std::move(engine));
    }
    return transliterator_ != nullptr;
  }

  std::vector<std::optional<std::u16string>> TransliterateAll(
      uint64_t generation,
      std::u16string text,
      std::vector<std::string> codes) {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    // The generation is compared first, so that a stale job neither loads the engine nor extends
    // its life.
    if (generation != generation_->Load() || !EnsureTransliterator()) {
      return {};
    }
    std::vector<std::optional<std::u16string>> results;
    results.reserve(codes.size());
    for (const std::string& code : codes) {
      if (generation_->Load() != generation) {
        return {};
      }
      // Results stay in the order of `codes`, with nullopt holding the place of a language without
      // an answer, because the reply pairs them with the languages by index.
      results.push_back(transliterator_->Transliterate(text, code));
    }
    return results;
  }

 private:
  void OnIdle() { transliterator_.reset(); }

  SEQUENCE_CHECKER(sequence_checker_);
  scoped_refptr<TransliterationGeneration> generation_;
  std::unique_ptr<Transliterator> transliterator_;
  base::OneShotTimer idle_timer_;
};

TransliterationProvider::Request::Request() = default;
TransliterationProvider::Request::Request(Request&&) = default;
TransliterationProvider::Request& TransliterationProvider::Request::operator=(
    Request&&) = default;
TransliterationProvider::Request::~Request() = default;

TransliterationProvider::TransliterationProvider(
    AutocompleteProviderClient* client,
    AutocompleteProviderListener* listener)
    : AutocompleteProvider(AutocompleteProvider::TYPE_TRANSLITERATION),
      client_(client),
      shared_generation_(base::MakeRefCounted<TransliterationGeneration>()) {
  AddListener(listener);
}

// A reply under way finds its weak pointer dead and is dropped. SequenceBound deletes the worker
// on the engine runner, and the worker's own reference keeps the shared generation alive until
// then.
TransliterationProvider::~TransliterationProvider() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  weak_factory_.InvalidateWeakPtrs();
}

// static
void TransliterationProvider::ResetEngineForTesting() {
  // Moving out leaves the slot null, so the next worker gets a new runner, while the cache is
  // reset on the old one, where its timer lives. Providers with a worker must be gone first, as
  // they hold on to the old runner.
  scoped_refptr<base::SequencedTaskRunner> runner =
      std::move(EngineRunnerSlot());
  if (runner) {
    runner->PostTask(FROM_HERE,
                     base::BindOnce([] { XlitEngineCache::Get().Reset(); }));
  }
}

void TransliterationProvider::Start(const AutocompleteInput& input,
                                    bool minimal_changes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool warm_up = false;
  std::optional<Request> request = BuildRequest(input, &warm_up);

  // The same query, engine and languages give the same answer, so the matches stay. The base
  // class's Stop() is called directly because this class's Stop() with kClobbered would clear the
  // key and the matches.
  if (request && !last_key_.empty() && request->key == last_key_) {
    AutocompleteProvider::Stop(AutocompleteStopReason::kInteraction);
    Cancel();
    return;
  }
  // Clears the old matches and last_key_ and advances the generation before anything is posted, so
  // the new job carries the current number.
  Stop(AutocompleteStopReason::kClobbered);

  if (!request) {
    if (warm_up) {
      EnsureWorker();
      // Posted, without a reply, when the builder goes out of scope.
      auto warm_up_call = worker_.AsyncCall(
          &TransliterationWorker::EnsureTransliterator,
          base::Location("EnsureTransliterator", __FILE__, __LINE__));
    }
    return;
  }

  EnsureWorker();
  std::vector<std::string> codes;
  codes.reserve(request->languages.size());
  for (const XlitLanguage* language : request->languages) {
    codes.emplace_back(language->engine_key);
  }
  done_ = false;
  // Copied, not moved: the whole request goes into the reply below, which needs its text again.
  std::u16string text = request->text;
  worker_
      .AsyncCall(&TransliterationWorker::TransliterateAll,
                 base::Location("Start", __FILE__, __LINE__))
      .WithArgs(generation_, std::move(text), std::move(codes))
      .Then(base::BindOnce(&TransliterationProvider::OnTransliterated,
                           weak_factory_.GetWeakPtr(), generation_,
                           std::move(*request)));
}

// Only kClobbered forgets the answered key. After any other reason the next Start() with the same
// key can reuse the matches instead of asking again.
void TransliterationProvider::Stop(AutocompleteStopReason stop_reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  AutocompleteProvider::Stop(stop_reason);
  if (stop_reason == AutocompleteStopReason::kClobbered) {
    last_key_.clear();
  }
  Cancel();
}

// Returns nullopt as soon as one condition fails. The first group of checks leaves `warm_up`
// false, so a URL such as "example.com" loads nothing; later failures leave it true whenever the
// typed text has an ASCII letter, as with "@tabs".
std::optional<TransliterationProvider::Request>
TransliterationProvider::BuildRequest(const AutocompleteInput& input,
                                      bool* warm_up) {
  *warm_up = false;
  if (input.omit_asynchronous_matches() ||
      input.focus_type() != metrics::OmniboxFocusType::INTERACTION_DEFAULT ||
      input.type() == metrics::OmniboxInputType::URL) {
    return std::nullopt;
  }
  const std::u16string& typed = input.text();
  *warm_up =
      std::any_of(typed.begin(), typed.end(), base::IsAsciiAlpha<char16_t>);
  TemplateURLService* service = client_->GetTemplateURLService();
  if (!service) {
    return std::nullopt;
  }

  Request request;
  request.input = input;
  const TemplateURL* engine = nullptr;
  if (input.allow_exact_keyword_match()) {
    // Takes the keyword off request.input, so "@wiki namaste" leaves "namaste"; the text below is
    // therefore read from request.input and not from `typed`.
    engine = service->GetSubstitutingTemplateURLForInput(&request.input);
    if (!engine) {
      return std::nullopt;
    }
    const int starter_pack_id = engine->starter_pack_id();
    if ((starter_pack_id != 0 &&
         (starter_pack_id < kFirstShortcutStarterPackId ||
          starter_pack_id > kLastShortcutStarterPackId)) ||
        engine->type() == TemplateURL::OMNIBOX_API_EXTENSION) {
      return std::nullopt;
    }
    request.keyword_mode = true;
  } else {
    if (!typed.empty() && typed.front() == u'@') {
      return std::nullopt;
    }
    engine = service->GetDefaultSearchProvider();
    if (!engine) {
      return std::nullopt;
    }
  }
  if (!engine->url_ref().SupportsReplacement(service->search_terms_data())) {
    return std::nullopt;
  }
  request.text = base::CollapseWhitespace(request.input.text(), false);
  // The type of `input` was judged with the keyword still in front, so the rest is parsed again:
  // "@wiki example.com" leaves a URL.
  if (request.keyword_mode &&
      AutocompleteInput::Parse(request.text, client_->GetSchemeClassifier()) ==
          metrics::OmniboxInputType::URL) {
    return std::nullopt;
  }
  if (!IsShortLatinQuery(request.text)) {
    return std::nullopt;
  }
  request.keyword = engine->keyword();
  request.languages =
      TransliterationLanguagesFromPrefs(client_->GetAcceptLanguages());
  if (request.languages.empty()) {
    return std::nullopt;
  }
  // For "namaste" on a default engine with keyword "vindrel.test" and language hi, the fields are
  // namaste, dvindrel.test, the engine's URL and hi. The URL is included because it can change
  // under the same keyword.
  request.key = request.text;
  request.key.push_back(kKeySeparator);
  request.key += request.keyword_mode ? u"k" : u"d";
  request.key += request.keyword;
  request.key.push_back(kKeySeparator);
  request.key += base::UTF8ToUTF16(engine->url());
  for (const XlitLanguage* language : request.languages) {
    request.key.push_back(kKeySeparator);
    request.key += base::UTF8ToUTF16(language->engine_key);
  }
  return request;
}

void TransliterationProvider::EnsureWorker() {
  if (!worker_.is_null()) {
    return;
  }
  engine_runner_ = GetEngineRunner();
  worker_ = base::SequenceBound<TransliterationWorker>(engine_runner_,
                                                       shared_generation_);
}

void TransliterationProvider::Cancel() {
  ++generation_;
  shared_generation_->Store(generation_);
  weak_factory_.InvalidateWeakPtrs();
}

// Runs even when the worker returned an empty vector after a failed load: no matches are made, but
// the key is still recorded and the listeners are told.
void TransliterationProvider::OnTransliterated(
    uint64_t generation,
    Request request,
    std::vector<std::optional<std::u16string>> results) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (generation != generation_) {
    return;
  }
  matches_.clear();
  TemplateURLService* service = client_->GetTemplateURLService();
  const TemplateURL* engine = nullptr;
  // The engine is looked up again by keyword, since the service may have changed or deleted it
  // while the worker ran, and a pointer kept from BuildRequest() could dangle. If the default
  // engine now has another keyword, nothing is offered.
  if (service) {
    engine = request.keyword_mode
                 ? service->GetTemplateURLForKeyword(request.keyword)
                 : service->GetDefaultSearchProvider();
    if (engine && (engine->keyword() != request.keyword ||
                   !engine->url_ref().SupportsReplacement(
                       service->search_terms_data()))) {
      engine = nullptr;
    }
  }
  if (engine) {
    const size_t n = std::min(results.size(), request.languages.size());
    int relevance =
        request.keyword_mode ? kKeywordModeRelevance : kDefaultRelevance;
    const std::string accept_languages = client_->GetAcceptLanguages();
    std::vector<const std::u16string*> accepted;
    for (size_t i = 0; i < n; ++i) {
      const std::optional<std::u16string>& result = results[i];
      // A missing, empty or repeated answer takes no relevance step: for hi, mr and ne, where ne
      // repeats hi, the matches get 1299 and 1298.
      if (!result || result->empty() ||
          std::any_of(
              accepted.begin(), accepted.end(),
              [&](const std::u16string* other) { return *other == *result; })) {
        continue;
      }
      accepted.push_back(&*result);
      const XlitLanguage* language = request.languages[i];
      SearchSuggestionParser::SuggestResult suggestion(
          *result, AutocompleteMatchType::SEARCH_SUGGEST, kSuggestType,
          /*subtypes=*/{},
          /*match_contents=*/*result,
          /*match_contents_prefix=*/std::u16string(),
          std::u16string(language->native_name),
          /*additional_query_params=*/std::string(), request.keyword_mode,
          relevance, /*relevance_from_server=*/false,
          /*should_prefetch=*/false, /*should_prerender=*/false, request.text);
      AutocompleteMatch match = BaseSearchProvider::CreateSearchSuggestion(
          this, request.input, request.keyword_mode, suggestion, engine,
          service->search_terms_data(), /*accepted_suggestion=*/-1,
          /*append_extra_query_params_from_command_line=*/!request.keyword_mode,
          std::string(language->engine_key) + "," + accept_languages);
      // Needed above all in keyword mode, where a relevance of 1499 could otherwise put the match
      // in the default place.
      match.allowed_to_be_default_match = false;
      match.inline_autocompletion.clear();
      match.RecordAdditionalInfo(kTransliterationLanguageInfoKey,
                                 std::string(language->engine_key));
      matches_.push_back(std::move(match));
      --relevance;
    }
  }
  // The key and done_ are set before the listeners run, because a listener may read done() or call
  // Start() from inside the notification.
  last_key_ = std::move(request.key);
  done_ = true;
  NotifyListeners(/*updated_matches=*/true);
}
