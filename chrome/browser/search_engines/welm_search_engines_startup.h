// What the browser's start-up calls for Welm's search additions: the profile
// preferences of the search-engine service and the suggestion rule, and the
// services made together with a profile. UI thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_ENGINES_STARTUP_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_ENGINES_STARTUP_H_

class PrefRegistrySimple;
class Profile;

// Before the profile's PrefService is made.
void RegisterWelmSearchEnginesProfilePrefs(PrefRegistrySimple* registry);

// Once the profile exists; its search-engine service starts loading.
void CreateWelmSearchEnginesServicesForProfile(Profile* profile);

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_SEARCH_ENGINES_STARTUP_H_
