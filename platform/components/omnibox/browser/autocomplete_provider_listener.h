// Stand-in for the platform's AutocompleteProviderListener: hears that a
// provider's matches changed.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_LISTENER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_LISTENER_H_

class AutocompleteProvider;

class AutocompleteProviderListener {
 public:
  virtual void OnProviderUpdate(bool updated_matches,
                                const AutocompleteProvider* provider) = 0;

 protected:
  virtual ~AutocompleteProviderListener() = default;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_PROVIDER_LISTENER_H_
