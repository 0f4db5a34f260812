// Stand-in for the platform's TemplateURLService: a profile's search engines,
// the default one, and keyword lookups. Owned by the profile's keyed service;
// lives on the UI sequence.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/functional/callback_list.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "components/omnibox/search_engines/search_terms_data.h"
#include "components/omnibox/search_engines/template_url.h"
#include "components/omnibox/search_engines/template_url_service_observer.h"

class AutocompleteInput;

class TemplateURLService {
 public:
  // Loads at once when asked to, with the platform's own search-terms data.
  TemplateURLService();
  // With the browser's `search_terms_data`; loading completes in a task posted
  // to the current sequence, as the platform reads its engines from disk.
  explicit TemplateURLService(
      std::unique_ptr<SearchTermsData> search_terms_data);
  TemplateURLService(const TemplateURLService&) = delete;
  TemplateURLService& operator=(const TemplateURLService&) = delete;
  ~TemplateURLService();

  // Adds an engine; its keyword must not be taken. Returns it, or null.
  TemplateURL* Add(std::unique_ptr<TemplateURL> template_url);
  void Remove(const TemplateURL* template_url);

  // The default engine: the user's choice once loaded, the initial default
  // before.
  const TemplateURL* GetDefaultSearchProvider() const;
  void SetUserSelectedDefaultSearchProvider(const TemplateURL* url);
  void set_initial_default_search_provider(const TemplateURL* url) {
    initial_default_ = url;
  }

  bool loaded() const { return loaded_; }
  // Starts loading unless it has begun; on completion a fresh profile's
  // default becomes the initial default, the loaded callbacks run, then the
  // observers hear of the change.
  void Load();
  base::CallbackListSubscription RegisterOnLoadedCallback(
      base::OnceClosure callback);

  void AddObserver(TemplateURLServiceObserver* observer);
  void RemoveObserver(TemplateURLServiceObserver* observer);

  // The profile goes away: observers are told to let go.
  void Shutdown();

  // Case-insensitive keyword lookup.
  TemplateURL* GetTemplateURLForKeyword(const std::u16string& keyword);

  // The engine whose keyword is the first word of `input`'s text, followed by
  // white space; the keyword and that white space are removed from the input.
  // Null (input unchanged) otherwise.
  const TemplateURL* GetSubstitutingTemplateURLForInput(
      AutocompleteInput* input);

  const SearchTermsData& search_terms_data() const {
    return *search_terms_data_;
  }

  // The value of the "extra-search-query-params" switch, appended to search
  // URLs on request.
  static std::string GetExtraSearchQueryParams();
  static void SetExtraSearchQueryParamsForTesting(const std::string& params);

 private:
  void OnLoaded();
  void NotifyObservers();

  SEQUENCE_CHECKER(sequence_checker_);
  const std::unique_ptr<SearchTermsData> search_terms_data_;
  const bool load_asynchronously_;
  std::vector<std::unique_ptr<TemplateURL>> template_urls_;
  const TemplateURL* default_ = nullptr;
  const TemplateURL* initial_default_ = nullptr;
  bool load_started_ = false;
  bool loaded_ = false;
  base::OnceCallbackList<void()> on_loaded_callbacks_;
  base::ObserverList<TemplateURLServiceObserver> observers_;
  base::WeakPtrFactory<TemplateURLService> weak_ptr_factory_{this};
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_H_
