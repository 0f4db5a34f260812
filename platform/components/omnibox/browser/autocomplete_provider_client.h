// Stand-in for the platform's AutocompleteProviderClient: what providers reach
// of the profile (its search engines, its accept-languages preference, the
// scheme classifier). Not owned by providers; UI sequence.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include <string>

class AutocompleteSchemeClassifier;
class TemplateURLService;

class AutocompleteProviderClient {
 public:
  virtual ~AutocompleteProviderClient() = default;

  // Null when the profile has no search-engine service.
  virtual TemplateURLService* GetTemplateURLService() = 0;
  // The profile's "intl.accept_languages" value.
  virtual std::string GetAcceptLanguages() const = 0;
  virtual const AutocompleteSchemeClassifier& GetSchemeClassifier() const = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_CLIENT_H_
