// Keeps search suggestions ("search.suggest_enabled") on while Vindrel is the
// default search engine and switches them off while another engine is, unless
// the user or an administrator chose otherwise. Its own change is marked in
// "welm.suggest_off_by_rule" so that it can undo exactly that. One per regular
// profile, owned by WelmSuggestRuleFactory; UI thread.
#ifndef CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_H_
#define CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_H_

#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "components/omnibox/search_engines/template_url_service_observer.h"
#include "components/prefs/pref_change_registrar.h"

class PrefService;

namespace prefs {
inline constexpr char kWelmSuggestOffByRule[] = "welm.suggest_off_by_rule";
}

class WelmSuggestRule : public KeyedService, public TemplateURLServiceObserver {
 public:
  // Neither is owned; both outlive the rule's Shutdown.
  WelmSuggestRule(PrefService* prefs, TemplateURLService* template_url_service);
  WelmSuggestRule(const WelmSuggestRule&) = delete;
  WelmSuggestRule& operator=(const WelmSuggestRule&) = delete;
  ~WelmSuggestRule() override;

  // KeyedService:
  void Shutdown() override;

  // TemplateURLServiceObserver:
  void OnTemplateURLServiceChanged() override;
  void OnTemplateURLServiceShuttingDown() override;

  // Applies the rule once to the current default engine.
  void Apply();

 private:
  void OnSuggestEnabledChanged();

  raw_ptr<PrefService> prefs_;
  raw_ptr<TemplateURLService> template_url_service_;
  PrefChangeRegistrar pref_change_registrar_;
  base::ScopedObservation<TemplateURLService, TemplateURLServiceObserver>
      template_url_service_observation_{this};
  // Held only while the service had not loaded at construction.
  base::CallbackListSubscription on_loaded_subscription_;
  // True while the rule itself writes preferences.
  bool applying_ = false;

  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // CHROME_BROWSER_SEARCH_ENGINES_WELM_SUGGEST_RULE_H_
