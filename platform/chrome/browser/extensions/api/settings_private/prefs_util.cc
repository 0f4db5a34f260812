/*
 * Reads and writes preferences by name, limited to a fixed list that gives each name its type.
 * GetPref and SetPref both look the name up in that list and ask FindServiceForPref which store
 * has it registered. GetPref then packs a copy of the value into a dictionary, while SetPref
 * checks the type of the new value before it writes.
 */
#include "chrome/browser/extensions/api/settings_private/prefs_util.h"

#include "base/no_destructor.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_service.h"

namespace extensions {
namespace {

using settings_api::PrefType;

const char* TypeName(PrefType type) {
  switch (type) {
    case PrefType::kBoolean:
      return "BOOLEAN";
    case PrefType::kNumber:
      return "NUMBER";
    case PrefType::kString:
      return "STRING";
    case PrefType::kList:
      return "LIST";
    case PrefType::kDictionary:
      return "DICTIONARY";
  }
  return "";
}

bool HasType(const base::Value& value, PrefType type) {
  switch (type) {
    case PrefType::kBoolean:
      return value.is_bool();
    case PrefType::kNumber:
      // A number may be held as an integer or as a double, so base::Value(1) and base::Value(1.5)
      // both pass.
      return value.is_int() || value.is_double();
    case PrefType::kString:
      return value.is_string();
    case PrefType::kList:
      return value.is_list();
    case PrefType::kDictionary:
      return value.is_dict();
  }
  return false;
}

}  // namespace

PrefsUtil::PrefsUtil(Profile* profile) : profile_(profile) {}
PrefsUtil::~PrefsUtil() = default;

// static
const PrefsUtil::TypedPrefMap& PrefsUtil::GetAllowlistedKeys() {
  // Built once, on first use, and never changed or destroyed. An iterator from one call can
  // therefore be compared with end() from another, as GetPref and SetPref do.
  static const base::NoDestructor<TypedPrefMap> keys([] {
    TypedPrefMap map;
    // The platform's own entries are not part of the stand-in.
    // Welm.
    map[component_updater::kWelmWidevineEnabledPref] = PrefType::kBoolean;
    map[welm_captions::kPageTranslationEnabledPref] = PrefType::kBoolean;
    return map;
  }());
  return *keys;
}

PrefService* PrefsUtil::FindServiceForPref(const std::string& name) {
  // The profile's store is asked first, so it wins if both stores register the same name.
  if (profile_ && profile_->GetPrefs()->FindPreference(name)) {
    return profile_->GetPrefs();
  }
  // Without a browser process or local state, a browser-wide preference counts as not found.
  if (g_browser_process && g_browser_process->local_state() &&
      g_browser_process->local_state()->FindPreference(name)) {
    return g_browser_process->local_state();
  }
  return nullptr;
}

std::optional<base::Value::Dict> PrefsUtil::GetPref(const std::string& name) {
  const auto it = GetAllowlistedKeys().find(name);
  PrefService* prefs = FindServiceForPref(name);
  if (it == GetAllowlistedKeys().end() || !prefs) {
    return std::nullopt;
  }
  base::Value::Dict pref;
  pref.Set("key", name);
  pref.Set("type", TypeName(it->second));
  pref.Set("value", prefs->GetValue(name).Clone());
  return pref;
}

PrefsUtil::SetPrefResult PrefsUtil::SetPref(const std::string& name,
                                            const base::Value& value) {
  // The list comes before the stores, so a name off it gives PREF_NOT_MODIFIABLE whether or not it
  // is registered anywhere.
  const auto it = GetAllowlistedKeys().find(name);
  if (it == GetAllowlistedKeys().end()) {
    return SetPrefResult::PREF_NOT_MODIFIABLE;
  }
  PrefService* prefs = FindServiceForPref(name);
  if (!prefs) {
    return SetPrefResult::PREF_NOT_FOUND;
  }
  // The string "yes" for a boolean preference stops here, and the stored value stays as it was.
  if (!HasType(value, it->second)) {
    return SetPrefResult::PREF_TYPE_MISMATCH;
  }
  prefs->Set(name, value);
  return SetPrefResult::SUCCESS;
}

}  // namespace extensions
