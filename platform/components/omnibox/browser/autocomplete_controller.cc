/*
 * Fans each input out to a list of providers and merges what they hold into one ranked,
 * size-limited result. Start asks all providers and publishes at once what they already have;
 * later answers come in through OnProviderUpdate. Both paths end in UpdateResult, which rebuilds
 * the result from scratch and notifies the observers. Work stays on one sequence, which the entry
 * points that run or stop providers check.
 */
#include "components/omnibox/browser/autocomplete_controller.h"

#include <algorithm>
#include <utility>

#include "base/check.h"

AutocompleteResult::AutocompleteResult() = default;
AutocompleteResult::AutocompleteResult(const AutocompleteResult&) = default;
AutocompleteResult& AutocompleteResult::operator=(const AutocompleteResult&) =
    default;
AutocompleteResult::~AutocompleteResult() = default;

void AutocompleteResult::SortAndCull(ACMatches matches) {
  // Stability makes provider order decide ties: relevances 900, 1200, 900 become 1200, then the
  // first 900, then the second.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const AutocompleteMatch& a, const AutocompleteMatch& b) {
                     return a.relevance > b.relevance;
                   });
  // Cut only after sorting, so the lowest-ranked matches go: of 10, the last 2 are dropped.
  if (matches.size() > kMaxMatches) {
    matches.resize(kMaxMatches);
  }
  matches_ = std::move(matches);
}

// Need not be the top match, as higher ones may not be allowed as default. The pointer refers into
// matches_ and is invalid once the result is sorted anew or reset.
const AutocompleteMatch* AutocompleteResult::default_match() const {
  for (const AutocompleteMatch& match : matches_) {
    if (match.allowed_to_be_default_match) {
      return &match;
    }
  }
  return nullptr;
}

AutocompleteController::AutocompleteController(
    std::unique_ptr<AutocompleteProviderClient> provider_client,
    int provider_types)
    : provider_client_(std::move(provider_client)) {
  CHECK(provider_client_);
  // The platform's own providers are not part of this stand-in.
  InitializeWelmProviders(provider_types);
}

AutocompleteController::~AutocompleteController() {
  // Providers may outlive the controller through pending tasks; they must not
  // call back into it.
  Stop(AutocompleteStopReason::kClobbered);
}

void AutocompleteController::Start(const AutocompleteInput& input) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    provider->Start(input, /*minimal_changes=*/false);
  }
  // Publishes matches that providers produced during Start itself, and tells observers even if
  // there are none.
  UpdateResult();
}

void AutocompleteController::Stop(AutocompleteStopReason stop_reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    provider->Stop(stop_reason);
  }
  // For other reasons the last result stays available. Clearing it here does not notify observers.
  if (stop_reason == AutocompleteStopReason::kClobbered) {
    result_.Reset();
  }
}

void AutocompleteController::AddProviderForTesting(
    scoped_refptr<AutocompleteProvider> provider) {
  // The listener is added first because the move below leaves `provider` null.
  provider->AddListener(this);
  providers_.push_back(std::move(provider));
}

bool AutocompleteController::done() const {
  // True as well when there are no providers.
  return std::all_of(providers_.begin(), providers_.end(),
                     [](const scoped_refptr<AutocompleteProvider>& provider) {
                       return provider->done();
                     });
}

void AutocompleteController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void AutocompleteController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void AutocompleteController::OnProviderUpdate(
    bool updated_matches,
    const AutocompleteProvider* provider) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The last provider to finish triggers an update even without new matches, so observers get a
  // call at which done() is true. A provider that has nothing new while others still run causes
  // none.
  if (updated_matches || done()) {
    UpdateResult();
  }
}

void AutocompleteController::UpdateResult() {
  const AutocompleteMatch* old_default = result_.default_match();
  // Copied, because SortAndCull below replaces the matches that old_default points into.
  const GURL old_default_url =
      old_default ? old_default->destination_url : GURL();
  // Kept apart from the URL, since an empty URL could also belong to an existing default match.
  const bool had_default = old_default != nullptr;

  ACMatches matches;
  for (const scoped_refptr<AutocompleteProvider>& provider : providers_) {
    // These are copies, so clearing descriptions below leaves the providers' own matches intact
    // for the next pass.
    matches.insert(matches.end(), provider->matches().begin(),
                   provider->matches().end());
  }
  for (AutocompleteMatch& match : matches) {
    // The popup shows search suggestions without a description line.
    if (AutocompleteMatch::IsSearchType(match.type) &&
        !KeepsSearchMatchDescription(match)) {
      match.description.clear();
    }
  }
  result_.SortAndCull(std::move(matches));

  const AutocompleteMatch* new_default = result_.default_match();
  // True when a default appears, vanishes or changes its destination. A default with the same URL
  // but other text or relevance counts as unchanged, yet observers are still called.
  const bool default_match_changed =
      had_default != (new_default != nullptr) ||
      (new_default && new_default->destination_url != old_default_url);
  for (Observer& observer : observers_) {
    observer.OnResultChanged(this, default_match_changed);
  }
}

// Each type is a bit, ORed into one mask of the kind the controller takes as provider_types.
int DefaultOmniboxProviders() {
  return AutocompleteProvider::TYPE_BOOKMARK |
         AutocompleteProvider::TYPE_BUILTIN |
         AutocompleteProvider::TYPE_HISTORY_QUICK |
         AutocompleteProvider::TYPE_HISTORY_URL |
         AutocompleteProvider::TYPE_KEYWORD |
         AutocompleteProvider::TYPE_SEARCH |
         AutocompleteProvider::TYPE_SHORTCUTS |
         AutocompleteProvider::TYPE_ZERO_SUGGEST |
         AutocompleteProvider::TYPE_CLIPBOARD |
         AutocompleteProvider::TYPE_OPEN_TAB |
         // Welm: Indic-script suggestions in every omnibox.
         AutocompleteProvider::TYPE_TRANSLITERATION;
}
