// Stand-in for the platform's translate::TranslatePrefs: the profile's
// translate preferences that the translate manager reads: whether translation
// is offered at all, the user's target language, and the languages always
// translated (each with its target). UI thread.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_

#include <optional>
#include <string>

class PrefRegistrySimple;
class PrefService;

namespace translate {

inline constexpr char kOfferTranslateEnabled[] = "translate.enabled";
inline constexpr char kPrefTranslateRecentTarget[] = "translate_recent_target";
// Source language -> target language.
inline constexpr char kPrefAlwaysTranslateList[] = "translate_allowlists";
// The target when the user has chosen none: the browser's UI language.
inline constexpr char kDefaultTargetLanguage[] = "en";

class TranslatePrefs {
 public:
  // `prefs` must outlive this object.
  explicit TranslatePrefs(PrefService* prefs);
  TranslatePrefs(const TranslatePrefs&) = delete;
  TranslatePrefs& operator=(const TranslatePrefs&) = delete;
  ~TranslatePrefs();

  static void RegisterProfilePrefs(PrefRegistrySimple* registry);

  bool IsOfferTranslateEnabled() const;
  std::string GetTargetLanguage() const;
  void SetRecentTargetLanguage(const std::string& language);
  // The target `source` pages are always translated into; none when they are
  // not.
  std::optional<std::string> GetAlwaysTranslateTarget(
      const std::string& source) const;
  void AddLanguagePairToAlwaysTranslateList(const std::string& source,
                                            const std::string& target);

 private:
  PrefService* const prefs_;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_PREFS_H_
