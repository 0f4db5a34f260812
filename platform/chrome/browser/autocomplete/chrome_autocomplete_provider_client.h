// Stand-in for the platform's ChromeAutocompleteProviderClient: what omnibox providers reach of a
// profile (its search engines, its accept-languages preference, the browser's scheme classifier).
#ifndef CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_
#define CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

class PrefRegistrySimple;
class Profile;

// The schemes the browser navigates to.
class ChromeAutocompleteSchemeClassifier : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(const std::string& scheme) const override;
};

// Lives on the UI thread and must not outlive its profile.
class ChromeAutocompleteProviderClient : public AutocompleteProviderClient {
 public:
  explicit ChromeAutocompleteProviderClient(Profile* profile);
  ChromeAutocompleteProviderClient(const ChromeAutocompleteProviderClient&) = delete;
  ChromeAutocompleteProviderClient& operator=(const ChromeAutocompleteProviderClient&) = delete;
  ~ChromeAutocompleteProviderClient() override;

  // The profile preference "intl.accept_languages" this client reads.
  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  TemplateURLService* GetTemplateURLService() override;
  std::string GetAcceptLanguages() const override;
  const AutocompleteSchemeClassifier& GetSchemeClassifier() const override;

 private:
  const raw_ptr<Profile> profile_;
  ChromeAutocompleteSchemeClassifier scheme_classifier_;
};

#endif  // CHROME_BROWSER_AUTOCOMPLETE_CHROME_AUTOCOMPLETE_PROVIDER_CLIENT_H_
