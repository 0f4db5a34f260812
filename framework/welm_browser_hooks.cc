/*
 * Collects what the additions plug into the browser's start-up and hands it over as one
 * BrowserHooks value. Resources are added at once, while the hooks are being made; preferences,
 * factories and the extra parts are passed as callbacks and objects for the browser to run at its
 * own stages. The helpers in the unnamed namespace are reached through that value alone.
 */
#include "framework/welm_browser_hooks.h"

#include <memory>

#include "base/functional/bind.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/chrome_browser_main_extra_parts.h"
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"
#include "chrome/browser/resources/page_translation_resources.h"
#include "chrome/browser/search_engines/welm_search_engines_startup.h"
#include "chrome/browser/search_engines/welm_suggest_rule_factory.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_main_extra_parts.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_sign_in_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/translate/core/browser/translate_prefs.h"

namespace welm {
namespace {

// The additions' steps of the browser's start-up that have no home of their own.
class WelmBrowserMainExtraParts : public ChromeBrowserMainExtraParts {
 public:
  // Both arguments come from g_browser_process, so the updater and the local state have to exist
  // by this stage.
  void PreMainMessageLoopRun() override {
    // Where the platform would register its updatable components.
    component_updater::WidevineOptIn(g_browser_process->component_updater(),
                                     g_browser_process->local_state());
  }
};

// The additions' entries in the keyed-service factory list.
void EnsureKeyedServiceFactoriesBuilt() {
  // Called for the side effect: the first GetInstance builds the factory, and the returned pointer
  // is dropped. A keyed-service factory should exist before the first profile is created, so that
  // its service takes part in that profile's set-up.
  OmbrevanSignInServiceFactory::GetInstance();
  WelmSuggestRuleFactory::GetInstance();
}

// These preferences belong to the browser as a whole, those of RegisterProfilePrefs to a profile.
// A new preference has to be registered in the matching one, since a PrefService knows just the
// names in its own registry.
void RegisterLocalState(PrefRegistrySimple* registry) {
  welm_captions::RegisterCaptionPrefs(registry);
  component_updater::RegisterWidevineOptInLocalStatePrefs(registry);
}

void RegisterProfilePrefs(PrefRegistrySimple* registry) {
  ChromeAutocompleteProviderClient::RegisterProfilePrefs(registry);
  speech::SpeechRecognitionClientBrowserInterface::RegisterProfilePrefs(registry);
  RegisterWelmSearchEnginesProfilePrefs(registry);
  RegisterOmbrevanProfilePrefs(registry);
  // The page-translation switch follows the platform's translate switch.
  translate::TranslatePrefs::RegisterProfilePrefs(registry);
  welm_captions::RegisterPageTranslationProfilePrefs(registry);
  welm_adblock::RegisterAdsSettingsProfilePrefs(registry);
}

}  // namespace

chrome::BrowserHooks MakeBrowserHooks() {
  // The page-translation scripts join the resource pack before anything asks for them.
  AddPageTranslationResources();
  settings::AddSettingsUIResources();
  chrome::BrowserHooks hooks;
  // The hooks own both parts, and the list holds the Widevine opt-in's part ahead of the ad
  // blocker's.
  hooks.extra_parts.push_back(std::make_unique<WelmBrowserMainExtraParts>());
  hooks.extra_parts.push_back(std::make_unique<welm_adblock::WelmAdblockMainExtraParts>());
  // Repeating callbacks can run more than once, so the functions bound here keep no state of their
  // own.
  hooks.register_local_state = base::BindRepeating(&RegisterLocalState);
  hooks.register_profile_prefs = base::BindRepeating(&RegisterProfilePrefs);
  hooks.ensure_keyed_service_factories_built =
      base::BindRepeating(&EnsureKeyedServiceFactoriesBuilt);
  return hooks;
}

}  // namespace welm
