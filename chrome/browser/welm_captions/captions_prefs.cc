/*
 * Guards the caption choices on the way in and on the way out: setters drop values outside the
 * header's lists, and getters check what is stored and fall back to the registered default. With
 * the run-only flag a setter writes to one process-wide record instead of the PrefService, and a
 * getter asks that record first, then the stored preference. The list and size functions work from
 * their arguments alone. RegisterCaptionPrefs has to run on the registry before the getters and
 * setters use its PrefService.
 */
#include "chrome/browser/welm_captions/captions_prefs.h"

#include <algorithm>
#include <optional>

#include "base/no_destructor.h"
#include "base/values.h"
#include "chrome/browser/welm_captions/call_language_state.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/welm_captions/caption_languages.h"

namespace welm_captions {

namespace {

constexpr const char* kOsLanguages[] = {"en", "es", "fr", "de", "it",
                                        "pt", "ja", "ko", "zh", "yue"};

// Choices made in off-the-record tabs; only valid values are ever stored.
struct RunOnlyCaptionPrefs {
  // Unset means no choice is held and the getter reads the preference. An empty string can't serve
  // as that mark, because "" is itself a valid show-in value.
  std::optional<std::string> show_in;
  std::optional<std::string> translate_to;
};

RunOnlyCaptionPrefs& RunOnlyPrefs() {
  // Built on first use and never destroyed, so no destructor runs at exit. There is no lock;
  // callers keep to one thread.
  static base::NoDestructor<RunOnlyCaptionPrefs> prefs;
  return *prefs;
}

// N is deduced from the array, so a list can grow without a change here. The match is exact and
// case-sensitive: "HI" and "hi-IN" don't match "hi".
template <size_t N>
bool IsOneOf(std::string_view value, const char* const (&values)[N]) {
  return std::find(std::begin(values), std::end(values), value) !=
         std::end(values);
}

std::string ReadValidated(const PrefService* local_state,
                          const char* path,
                          bool (*is_valid)(std::string_view),
                          const char* fallback) {
  // The raw value is fetched so that its type is checked before GetString. A bad stored value is
  // only read as the fallback; it isn't rewritten.
  const base::Value& value = local_state->GetValue(path);
  if (value.is_string() && is_valid(value.GetString())) {
    return value.GetString();
  }
  return fallback;
}

}  // namespace

bool IsValidShowIn(std::string_view value) {
  return IsOneOf(value, kCaptionShowInValues);
}

bool IsValidTranslateTo(std::string_view value) {
  return IsOneOf(value, kCaptionTranslationTargets);
}

int TranslationTargetIndex(std::string_view value) {
  // Answered before the search, since "" is not among the targets and would otherwise come out as
  // 1.
  if (value.empty()) {
    return 0;
  }
  const auto* const target =
      std::find(std::begin(kCaptionTranslationTargets),
                std::end(kCaptionTranslationTargets), value);
  if (target == std::end(kCaptionTranslationTargets)) {
    return 1;
  }
  // The offset is raised by one to keep 0 for the empty value: "ta" at offset 2 gives 3.
  // Reordering the targets changes these numbers as well as the menu.
  return static_cast<int>(target - std::begin(kCaptionTranslationTargets)) + 1;
}

void RegisterCaptionPrefs(PrefRegistrySimple* registry) {
  // The defaults here and below are repeated as fallbacks in the getters; change both together.
  registry->RegisterPreference(kCaptionShowInPref, base::Value(""),
                               PrefRegistry::NO_REGISTRATION_FLAGS);
  registry->RegisterPreference(kCaptionTranslateToPref, base::Value("en"),
                               PrefRegistry::NO_REGISTRATION_FLAGS);
  registry->RegisterPreference(kCaptionShowButtonPref, base::Value(true),
                               PrefRegistry::NO_REGISTRATION_FLAGS);
}

std::string GetCaptionShowIn(const PrefService* local_state, bool run_only) {
  if (run_only && RunOnlyPrefs().show_in) {
    return *RunOnlyPrefs().show_in;
  }
  return ReadValidated(local_state, kCaptionShowInPref, &IsValidShowIn, "");
}

std::string GetCaptionTranslateTo(const PrefService* local_state,
                                  bool run_only) {
  if (run_only && RunOnlyPrefs().translate_to) {
    return *RunOnlyPrefs().translate_to;
  }
  return ReadValidated(local_state, kCaptionTranslateToPref,
                       &IsValidTranslateTo, "en");
}

void SetCaptionShowIn(PrefService* local_state,
                      const std::string& value,
                      bool run_only) {
  if (!IsValidShowIn(value)) {
    return;
  }
  // Validation comes before this branch, so the run-only record is held to the same values as the
  // preference.
  if (run_only) {
    RunOnlyPrefs().show_in = value;
    return;
  }
  local_state->SetUserPrefValue(kCaptionShowInPref, base::Value(value));
}

void SetCaptionTranslateTo(PrefService* local_state,
                           const std::string& value,
                           bool run_only) {
  if (!IsValidTranslateTo(value)) {
    return;
  }
  if (run_only) {
    RunOnlyPrefs().translate_to = value;
    return;
  }
  local_state->SetUserPrefValue(kCaptionTranslateToPref, base::Value(value));
}

std::vector<std::string> CaptionLanguageList(bool with_os_languages) {
  std::vector<std::string> list(kIndicCaptionLanguages.begin(),
                                kIndicCaptionLanguages.end());
  if (with_os_languages) {
    list.insert(list.end(), std::begin(kOsLanguages), std::end(kOsLanguages));
  }
  return list;
}

std::vector<std::string> ShowInChoices(const CallLanguageState& state) {
  // This route offers only the language's own script, whatever the language is.
  if (state.route == CallLanguageState::kRouteMacSpeech) {
    return {""};
  }
  std::vector<std::string> choices;
  for (const char* value : kCaptionShowInValues) {
    // "ta" is left out for a Tamil call, where "" already gives that script. An empty language
    // matches the "" entry instead, leaving "latn", "hi", "ta" and "bn".
    if (state.language != value) {
      choices.push_back(value);
    }
  }
  return choices;
}

int64_t CaptionsPackMegabytesNeeded(const std::vector<int32_t>& packs,
                                    int32_t captions_pack_state) {
  const bool needs_language_id =
      std::find(packs.begin(), packs.end(), kLanguageIdPack) != packs.end();
  const bool has_captions =
      std::find(packs.begin(), packs.end(), kCaptionsPack) != packs.end();
  if (!needs_language_id || has_captions ||
      (captions_pack_state != kPackAbsent &&
       captions_pack_state != kPackFailed)) {
    return 0;
  }
  // Integer division drops the remainder: 676'761'623 bytes give 676.
  return CaptionModelStore::PackSizeBytes(kCaptionsPack) / 1'000'000;
}

void ResetCaptionRunOnlyPrefsForTesting() {
  RunOnlyCaptionPrefs& prefs = RunOnlyPrefs();
  prefs.show_in.reset();
  prefs.translate_to.reset();
}

}  // namespace welm_captions
