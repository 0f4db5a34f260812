// The captions' three local-state preferences (script shown, translation
// target, whether the captions button is offered), their validated readers and
// writers, and the choice lists the caption pill's menu is built from.
// Off-the-record tabs pass the run-only flag: their choices are held in one
// process-wide record for this run and never reach the preferences on disk.
// UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_PREFS_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_PREFS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PrefRegistrySimple;
class PrefService;

namespace welm_captions {

struct CallLanguageState;

inline constexpr char kCaptionShowInPref[] = "welm.captions.show_in";
inline constexpr char kCaptionTranslateToPref[] = "welm.captions.translate_to";
inline constexpr char kCaptionShowButtonPref[] = "welm.captions.show_button";

// The show-in values in menu order: the captioned language's own script, Latin
// letters, then the script of Hindi, Tamil or Bengali.
inline constexpr const char* kCaptionShowInValues[] = {"", "latn", "hi", "ta",
                                                       "bn"};
// The translation targets in menu order.
inline constexpr const char* kCaptionTranslationTargets[] = {"en", "hi", "ta",
                                                             "bn"};

bool IsValidShowIn(std::string_view value);
bool IsValidTranslateTo(std::string_view value);
// A translation target as PacksForTranslation takes it: 0 for an empty value,
// 2 to 4 for "hi", "ta" and "bn", 1 for "en" and anything else.
int TranslationTargetIndex(std::string_view value);

// Called from the browser's local-state registration.
void RegisterCaptionPrefs(PrefRegistrySimple* registry);

std::string GetCaptionShowIn(const PrefService* local_state, bool run_only);
std::string GetCaptionTranslateTo(const PrefService* local_state,
                                  bool run_only);
// Invalid values are ignored.
void SetCaptionShowIn(PrefService* local_state,
                      const std::string& value,
                      bool run_only);
void SetCaptionTranslateTo(PrefService* local_state,
                           const std::string& value,
                           bool run_only);

// "hi", "ta", "bn", then, with `with_os_languages`, the ten languages of the
// operating system's recogniser.
std::vector<std::string> CaptionLanguageList(bool with_os_languages);
// The show-in values the pill's menu offers for `state`.
std::vector<std::string> ShowInChoices(const CallLanguageState& state);
// Decimal megabytes of the captions pack still to download when `packs` needs
// only language identification and the captions pack is absent or failed;
// otherwise 0.
int64_t CaptionsPackMegabytesNeeded(const std::vector<int32_t>& packs,
                                    int32_t captions_pack_state);

// Forgets the run-only values; they otherwise last until the process exits.
void ResetCaptionRunOnlyPrefsForTesting();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_PREFS_H_
