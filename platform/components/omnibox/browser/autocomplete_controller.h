// Stand-in for the platform's AutocompleteController and AutocompleteResult:
// runs the providers of a provider set on every input, merges their matches
// into one result in relevance order and tells its observers. Owned by the
// omnibox of one window; UI sequence.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_

#include <memory>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_match.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/autocomplete_provider_listener.h"

class AutocompleteResult {
 public:
  static constexpr size_t kMaxMatches = 8;

  AutocompleteResult();
  AutocompleteResult(const AutocompleteResult&);
  AutocompleteResult& operator=(const AutocompleteResult&);
  ~AutocompleteResult();

  // Takes `matches` in relevance order (stable, higher first), keeps the
  // first kMaxMatches.
  void SortAndCull(ACMatches matches);
  void Reset() { matches_.clear(); }

  size_t size() const { return matches_.size(); }
  bool empty() const { return matches_.empty(); }
  const AutocompleteMatch& match_at(size_t index) const {
    return matches_.at(index);
  }
  ACMatches::const_iterator begin() const { return matches_.begin(); }
  ACMatches::const_iterator end() const { return matches_.end(); }
  ACMatches::iterator begin() { return matches_.begin(); }
  ACMatches::iterator end() { return matches_.end(); }
  // The first match allowed to be the default, or null.
  const AutocompleteMatch* default_match() const;

 private:
  ACMatches matches_;
};

class AutocompleteController : public AutocompleteProviderListener {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnResultChanged(AutocompleteController* controller,
                                 bool default_match_changed) = 0;
  };

  using Providers = std::vector<scoped_refptr<AutocompleteProvider>>;

  AutocompleteController(
      std::unique_ptr<AutocompleteProviderClient> provider_client,
      int provider_types);
  AutocompleteController(const AutocompleteController&) = delete;
  AutocompleteController& operator=(const AutocompleteController&) = delete;
  ~AutocompleteController() override;

  // Starts every provider on `input`; the result follows as they answer.
  void Start(const AutocompleteInput& input);
  void Stop(AutocompleteStopReason stop_reason);

  // Adds a provider that is not of the built-in set, as the platform's tests
  // do.
  void AddProviderForTesting(scoped_refptr<AutocompleteProvider> provider);

  const AutocompleteResult& result() const { return result_; }
  const Providers& providers() const { return providers_; }
  AutocompleteProviderClient* autocomplete_provider_client() const {
    return provider_client_.get();
  }
  bool done() const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // AutocompleteProviderListener:
  void OnProviderUpdate(bool updated_matches,
                        const AutocompleteProvider* provider) override;

 private:
  // The providers that the additions bring; defined with them.
  void InitializeWelmProviders(int provider_types);
  void UpdateResult();

  SEQUENCE_CHECKER(sequence_checker_);

  std::unique_ptr<AutocompleteProviderClient> provider_client_;
  Providers providers_;
  AutocompleteResult result_;
  base::ObserverList<Observer> observers_;
};

// The platform's default provider set of the omnibox.
int DefaultOmniboxProviders();

// Whether the result pass keeps the description of a search-type match; the
// platform drops them, the additions keep some. Defined with the additions.
bool KeepsSearchMatchDescription(const AutocompleteMatch& match);

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
