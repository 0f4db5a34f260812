/*
 * Turns what is chosen, declared or guessed about the spoken language into a route, and the route
 * into the recogniser's request string, the taps that match and the model packs needed. In
 * automatic mode the route stays undecided while guesses come and go, until a declared language
 * settles it. The setters change language, guess, hint and route together, so that the queries
 * never mix old and new values. The script detector and the pack functions keep no state.
 */
#include "chrome/browser/welm_captions/call_language_state.h"

#include "chrome/browser/welm_captions/caption_model_store.h"
#include "components/welm_captions/spoken_language_id.h"

namespace welm_captions {

namespace {

// "ur" is recognised and translated as Hindi.
std::string Canonical(const std::string& language) {
  // Stored and compared codes both pass through here, so a declared "ur" agrees with a settled
  // "hi".
  return language == "ur" ? "hi" : language;
}

bool IsUndetermined(const std::string& language) {
  return language.empty() || language == "und";
}

std::string PrefixOf(const std::string& locale) {
  // Without a hyphen find() gives npos and the whole string is kept: "es-ES" gives "es", "hi"
  // stays "hi".
  return locale.substr(0, locale.find('-'));
}

uint32_t RouteFor(const std::string& code, bool mac_speech_available) {
  switch (LanguageKind(code)) {
    case 1:
      return CallLanguageState::kRouteOwnRecognizer;
    case 2:
      return mac_speech_available ? CallLanguageState::kRouteMacSpeech
                                  : CallLanguageState::kRouteMacSpeechUnusable;
    case 3:
      return CallLanguageState::kRouteIndicWithoutRecognizer;
    default:
      return CallLanguageState::kRouteOther;
  }
}

}  // namespace

void CallLanguageState::SetAutomatic(const std::string& new_hint) {
  automatic = true;
  language.clear();
  guess.clear();
  hint = new_hint;
  route = kRouteUndecided;
}

void CallLanguageState::SetDeclared(const std::string& new_language) {
  automatic = false;
  guess.clear();
  hint.clear();
  SetLanguage(new_language);
}

void CallLanguageState::SetLanguage(const std::string& new_language) {
  language = Canonical(new_language);
  // Uses mac_speech_available as it is now; a later change of that flag does not alter the route
  // until a language is set again.
  route = RouteFor(language, mac_speech_available);
}

std::optional<std::string> CallLanguageState::OnDeclared(
    const std::string& declared) {
  if (IsUndetermined(declared)) {
    return std::nullopt;
  }
  // Detection settles a language once. The returned string is the request to send; nullopt means
  // there is nothing to send.
  if (automatic && language.empty()) {
    SetLanguage(declared);
    guess.clear();
    last_identified = language;
    return RequestString();
  }
  // A settled language stays; the recogniser is reminded of it.
  if (Canonical(declared) != language) {
    return RequestString();
  }
  return std::nullopt;
}

// Returns true just when the guess changed; the route stays undecided. With guess "hi", a new "ur"
// returns false.
bool CallLanguageState::OnGuess(const std::string& guessed) {
  if (!automatic || !language.empty() || IsUndetermined(guessed)) {
    return false;
  }
  const std::string candidate = Canonical(guessed);
  if (candidate == guess) {
    return false;
  }
  const int32_t kind = LanguageKind(candidate);
  if (kind == 1 || (kind == 2 && mac_speech_available)) {
    guess = candidate;
    return true;
  }
  // Nothing can caption this language, so the previous guess no longer holds.
  if (!guess.empty()) {
    guess.clear();
    return true;
  }
  return false;
}

std::string CallLanguageState::RequestString() const {
  switch (route) {
    case kRouteUndecided:
      return hint.empty() ? "auto" : "auto:" + hint;
    case kRouteOwnRecognizer:
    case kRouteMacSpeech:
      return language;
    default:
      // The language is known, but its route has no usable recogniser.
      return "none";
  }
}

// Before settling, the guess decides: "es" matches the tap "es-ES". Afterwards a match needs the
// macOS speech route.
bool CallLanguageState::MatchesTapLanguage(const std::string& locale) const {
  const std::string prefix = PrefixOf(locale);
  if (route == kRouteUndecided) {
    return !guess.empty() && guess == prefix;
  }
  return route == kRouteMacSpeech && language == prefix;
}

// Filters only while a guess is open; results without a language pass.
bool CallLanguageState::IsCurrentGuess(
    const std::string& result_language) const {
  if (route != kRouteUndecided || guess.empty() || result_language.empty()) {
    return true;
  }
  return Canonical(result_language) == guess;
}

std::optional<std::string> TextScriptDetector(const std::u16string& text) {
  int devanagari = 0;
  int bengali = 0;
  int tamil = 0;
  for (char16_t unit : text) {
    if (unit >= 0x0900 && unit <= 0x097F) {
      ++devanagari;
    } else if (unit >= 0x0980 && unit <= 0x09FF) {
      ++bengali;
    } else if (unit >= 0x0B80 && unit <= 0x0BFF) {
      ++tamil;
    }
  }
  int best = 0;
  const char* winner = nullptr;
  if (tamil > devanagari && tamil > bengali) {
    best = tamil;
    winner = "ta";
  } else if (devanagari > bengali && devanagari > tamil) {
    best = devanagari;
    winner = "hi";
  } else if (bengali > devanagari && bengali > tamil) {
    best = bengali;
    winner = "bn";
  }
  // At least three units are needed, and a tie has no winner: three Tamil and two Devanagari give
  // "ta", three of each give nullopt.
  if (!winner || best <= 2) {
    return std::nullopt;
  }
  return winner;
}

// A guess alone does not add the captions pack.
std::vector<int32_t> PacksForCaptions(const CallLanguageState& state) {
  if (state.route == CallLanguageState::kRouteOwnRecognizer ||
      (state.route == CallLanguageState::kRouteUndecided && !state.automatic)) {
    return {kLanguageIdPack, kCaptionsPack};
  }
  return {kLanguageIdPack};
}

// A target of 0 or less means no translation and 1 means English. Other targets go through English
// and need both packs, except on the macOS speech route, which leaves out the to-English pack.
std::vector<int32_t> PacksForTranslation(const CallLanguageState& state,
                                         int target) {
  if (target <= 0) {
    return {};
  }
  const bool to_english = target == 1;
  if (state.route == CallLanguageState::kRouteMacSpeech) {
    if (to_english) {
      return {};
    }
    return {kFromEnglishPack};
  }
  if (to_english) {
    return {kToEnglishPack};
  }
  return {kToEnglishPack, kFromEnglishPack};
}

}  // namespace welm_captions
