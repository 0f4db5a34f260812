/*
 * Ties the suggestion preference to the default engine by running one repeatable step, Apply, at
 * construction, after loading, on engine changes and on some changes of the preference. What the
 * rule did is kept in two preferences, the setting and its marker, so it carries over to the next
 * session. Once the service shuts down, Apply does nothing.
 */
#include "chrome/browser/search_engines/welm_suggest_rule.h"

#include "base/functional/bind.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/search_engines/welm_prepopulated_engines.h"
#include "components/prefs/pref_service.h"

WelmSuggestRule::WelmSuggestRule(PrefService* prefs,
                                 TemplateURLService* template_url_service)
    : prefs_(prefs), template_url_service_(template_url_service) {
  pref_change_registrar_.Init(prefs_);
  // Unretained: the registrar is a member and stops with the rule.
  pref_change_registrar_.Add(
      prefs::kSearchSuggestEnabled,
      base::BindRepeating(&WelmSuggestRule::OnSuggestEnabledChanged,
                          base::Unretained(this)));
  template_url_service_observation_.Observe(template_url_service_);
  // Before loading, this can only switch suggestions off; undoing waits for the load.
  Apply();
  if (!template_url_service_->loaded()) {
    // Unretained: the subscription is a member.
    on_loaded_subscription_ = template_url_service_->RegisterOnLoadedCallback(
        base::BindOnce(&WelmSuggestRule::Apply, base::Unretained(this)));
  }
  // Comes last, so the subscription is in place even if loading were to finish at once.
  template_url_service_->Load();
}

WelmSuggestRule::~WelmSuggestRule() = default;

void WelmSuggestRule::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  OnTemplateURLServiceShuttingDown();
  pref_change_registrar_.RemoveAll();
}

void WelmSuggestRule::OnTemplateURLServiceChanged() {
  Apply();
}

void WelmSuggestRule::OnTemplateURLServiceShuttingDown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  on_loaded_subscription_ = base::CallbackListSubscription();
  template_url_service_observation_.Reset();
  template_url_service_ = nullptr;
}

void WelmSuggestRule::Apply() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!template_url_service_) {
    return;
  }
  const PrefService::Preference* suggest =
      prefs_->FindPreference(prefs::kSearchSuggestEnabled);
  if (suggest->IsManaged() || suggest->IsManagedByCustodian() ||
      suggest->IsExtensionControlled()) {
    return;
  }
  // Before loading this is the initial default.
  const TemplateURL* default_engine =
      template_url_service_->GetDefaultSearchProvider();
  // False too when there is no default engine, which therefore counts as another engine.
  const bool vindrel_is_default =
      default_engine &&
      default_engine->prepopulate_id() == welm::kVindrelPrepopulateId;

  // The writes below trigger OnSuggestEnabledChanged, which must not take them for a user's
  // choice. Restoring the old value keeps the flag set for an outer call.
  const bool was_applying = applying_;
  applying_ = true;
  if (!vindrel_is_default) {
    // A stored on or off is left alone, and a user's own off gets no marker.
    if (suggest->IsDefaultValue()) {
      prefs_->SetBoolean(prefs::kSearchSuggestEnabled, false);
      prefs_->SetBoolean(prefs::kWelmSuggestOffByRule, true);
    }
  } else if (template_url_service_->loaded() &&
             prefs_->GetBoolean(prefs::kWelmSuggestOffByRule)) {
    // Clearing, rather than writing true, leaves the preference at its default, so the rule can
    // act again at the next engine change.
    prefs_->ClearPref(prefs::kSearchSuggestEnabled);
    prefs_->ClearPref(prefs::kWelmSuggestOffByRule);
  }
  applying_ = was_applying;
}

void WelmSuggestRule::OnSuggestEnabledChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (applying_) {
    return;
  }
  // A policy coming or going changes the effective value but leaves the rule's
  // own user value in place; the marker must stay with it, or that value would
  // outlive the policy as if it were the user's.
  const base::Value* user_value =
      prefs_->GetUserPrefValue(prefs::kSearchSuggestEnabled);
  if (user_value && user_value->is_bool() && !user_value->GetBool() &&
      prefs_->GetBoolean(prefs::kWelmSuggestOffByRule)) {
    Apply();
    return;
  }
  // The value is now someone else's choice or was reset, so the marker goes. After a reset the
  // default shows through and the rule applies again at once.
  prefs_->ClearPref(prefs::kWelmSuggestOffByRule);
  if (prefs_->FindPreference(prefs::kSearchSuggestEnabled)->IsDefaultValue()) {
    Apply();
  }
}
