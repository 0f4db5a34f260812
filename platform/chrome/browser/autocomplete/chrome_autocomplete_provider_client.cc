/*
 * Gives omnibox providers their view of one profile. Search engines and accept-languages are
 * fetched through the profile on each call, so a changed preference shows at the next read, while
 * the scheme classifier is a stateless member of the client. RegisterProfilePrefs has to fill the
 * registry before the profile's PrefService is used to read the language preference.
 */
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"

#include <string_view>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"

namespace {

constexpr char kAcceptLanguages[] = "intl.accept_languages";

}  // namespace

metrics::OmniboxInputType ChromeAutocompleteSchemeClassifier::GetInputTypeForScheme(
    const std::string& scheme) const {
  // Compared whole and case-sensitively, without a colon: "https" gives URL, while "HTTPS",
  // "https:" and "mailto" fall through to EMPTY.
  static constexpr std::string_view kNavigable[] = {
      "http", "https", "file", "ftp", "chrome", "about", "welm", "welma", "view-source"};
  for (std::string_view known : kNavigable) {
    if (scheme == known) {
      return metrics::OmniboxInputType::URL;
    }
  }
  return metrics::OmniboxInputType::EMPTY;
}

ChromeAutocompleteProviderClient::ChromeAutocompleteProviderClient(Profile* profile)
    : profile_(profile) {}

ChromeAutocompleteProviderClient::~ChromeAutocompleteProviderClient() = default;

// static
void ChromeAutocompleteProviderClient::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterStringPref(kAcceptLanguages, "en-US");
}

TemplateURLService* ChromeAutocompleteProviderClient::GetTemplateURLService() {
  return TemplateURLServiceFactory::GetForProfile(profile_);
}

std::string ChromeAutocompleteProviderClient::GetAcceptLanguages() const {
  return profile_->GetPrefs()->GetString(kAcceptLanguages);
}

const AutocompleteSchemeClassifier& ChromeAutocompleteProviderClient::GetSchemeClassifier()
    const {
  return scheme_classifier_;
}
