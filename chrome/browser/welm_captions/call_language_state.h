// The per-tab record of the spoken language of the captions and how it was
// decided (declared by the user, declared or guessed by the recogniser, not yet
// known), turned into the language request sent to the recogniser and the
// route that picks recogniser and translation path. Owned by the tab's
// call-captions controller; UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CALL_LANGUAGE_STATE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CALL_LANGUAGE_STATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace welm_captions {

struct CallLanguageState {
  enum Route : uint32_t {
    kRouteUndecided = 0,
    kRouteOwnRecognizer = 1,
    kRouteMacSpeech = 2,
    // A language of the operating system's speech while that speech is
    // unusable.
    kRouteMacSpeechUnusable = 3,
    kRouteIndicWithoutRecognizer = 4,
    kRouteOther = 5,
  };

  // Back to automatic identification, starting from `hint` when non-empty.
  void SetAutomatic(const std::string& hint);
  // The user's choice; leaves automatic mode.
  void SetDeclared(const std::string& language);
  void SetLanguage(const std::string& language);

  // The recogniser declared `language`; gives the request to send, if any.
  std::optional<std::string> OnDeclared(const std::string& language);
  // The recogniser guessed `language`; true when the guess changed.
  bool OnGuess(const std::string& language);

  std::string RequestString() const;
  // Whether captions of the operating system's captioner for `locale` ("es" or
  // "es-US") belong to the current language.
  bool MatchesTapLanguage(const std::string& locale) const;
  // Whether a recognition result labelled `language` belongs to the current
  // language.
  bool IsCurrentGuess(const std::string& language) const;

  // The operating system's speech library is loaded and available; refreshed
  // by the controller before each language decision.
  bool mac_speech_available = false;
  uint32_t route = kRouteUndecided;
  // The settled language; empty while undecided.
  std::string language;
  bool automatic = true;
  // The recogniser's current guess while undecided.
  std::string guess;
  // The language an "auto:" request names.
  std::string hint;
  // The language last settled by the recogniser in automatic mode, the hint
  // for the next stream.
  std::string last_identified;
};

// A language hint from the script most of `text` is written in: "hi", "bn" or
// "ta" when one of those blocks clearly wins with at least three code units.
std::optional<std::string> TextScriptDetector(const std::u16string& text);

// The caption model packs needed to caption in `state`.
std::vector<int32_t> PacksForCaptions(const CallLanguageState& state);
// The packs needed to translate captions of `state` to `target` (0 none,
// 1 "en", 2 "hi", 3 "ta", 4 "bn").
std::vector<int32_t> PacksForTranslation(const CallLanguageState& state,
                                         int target);

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CALL_LANGUAGE_STATE_H_
