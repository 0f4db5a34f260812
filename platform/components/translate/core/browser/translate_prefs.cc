/*
 * Reads and writes three translate preferences through the profile's PrefService, keeping no copy,
 * so each getter sees the current value. RegisterProfilePrefs must run on the registry before any
 * of the other methods are used.
 */
#include "components/translate/core/browser/translate_prefs.h"

#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

namespace translate {

TranslatePrefs::TranslatePrefs(PrefService* prefs) : prefs_(prefs) {}

TranslatePrefs::~TranslatePrefs() = default;

// static
void TranslatePrefs::RegisterProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kOfferTranslateEnabled, true);
  registry->RegisterStringPref(kPrefTranslateRecentTarget, std::string());
  registry->RegisterDictionaryPref(kPrefAlwaysTranslateList);
}

bool TranslatePrefs::IsOfferTranslateEnabled() const {
  return prefs_->GetBoolean(kOfferTranslateEnabled);
}

std::string TranslatePrefs::GetTargetLanguage() const {
  const std::string recent = prefs_->GetString(kPrefTranslateRecentTarget);
  // An empty stored value means no choice was made, which is also the registered default.
  return recent.empty() ? kDefaultTargetLanguage : recent;
}

void TranslatePrefs::SetRecentTargetLanguage(const std::string& language) {
  prefs_->SetString(kPrefTranslateRecentTarget, language);
}

std::optional<std::string> TranslatePrefs::GetAlwaysTranslateTarget(
    const std::string& source) const {
  const std::string* target =
      prefs_->GetDict(kPrefAlwaysTranslateList).FindString(source);
  // An entry with an empty target counts as absent, so callers never receive an empty language.
  if (!target || target->empty()) {
    return std::nullopt;
  }
  return *target;
}

void TranslatePrefs::AddLanguagePairToAlwaysTranslateList(
    const std::string& source,
    const std::string& target) {
  // Set replaces an existing entry, so a source has one target at most: adding "hi" with "ta"
  // after "hi" with "en" leaves "ta".
  ScopedDictPrefUpdate(prefs_, kPrefAlwaysTranslateList)->Set(source, target);
}

}  // namespace translate
