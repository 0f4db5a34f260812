/*
 * Drives CallLanguageState through user declarations, recogniser declarations and guesses, and
 * checks the language, route and request string that result. A language settled by one call limits
 * what later calls may change, so several tests make a sequence of calls on one state. Several
 * expected values depend on mac_speech_available, which is set before the call that decides the
 * language. The remaining tests cover script detection from text and the choice of model packs for
 * captions and translation.
 */
#include "chrome/browser/welm_captions/call_language_state.h"

#include <optional>
#include <string>
#include <vector>

#include "chrome/browser/welm_captions/caption_model_store.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using Route = CallLanguageState::Route;

TEST(CallLanguageStateTest, StartsAutomaticAndUndecided) {
  CallLanguageState state;
  EXPECT_TRUE(state.automatic);
  EXPECT_FALSE(state.mac_speech_available);
  EXPECT_EQ(CallLanguageState::kRouteUndecided, state.route);
  EXPECT_EQ("", state.language);
  EXPECT_EQ("auto", state.RequestString());
}

// The route follows from the language and the speech flag together: "fr" is captionable with the
// operating system's speech and gives "none" without it, though "fr" is still stored. Urdu is
// stored and requested as "hi". Codes are matched by case, so "FR" misses the route that "fr"
// takes.
TEST(CallLanguageStateTest, DeclaredRoutesAndRequests) {
  struct Case {
    const char* language;
    bool mac_speech;
    uint32_t route;
    const char* stored;
    const char* request;
  } const kCases[] = {
      {"hi", false, Route::kRouteOwnRecognizer, "hi", "hi"},
      {"ur", false, Route::kRouteOwnRecognizer, "hi", "hi"},
      {"bn", true, Route::kRouteOwnRecognizer, "bn", "bn"},
      {"fr", true, Route::kRouteMacSpeech, "fr", "fr"},
      {"yue", true, Route::kRouteMacSpeech, "yue", "yue"},
      {"fr", false, Route::kRouteMacSpeechUnusable, "fr", "none"},
      {"gu", true, Route::kRouteIndicWithoutRecognizer, "gu", "none"},
      {"sw", true, Route::kRouteOther, "sw", "none"},
      {"FR", true, Route::kRouteOther, "FR", "none"},
  };
  for (const Case& c : kCases) {
    CallLanguageState state;
    state.mac_speech_available = c.mac_speech;
    // Starting from a hint makes the empty-hint check below prove that SetDeclared clears it.
    state.SetAutomatic("ta");
    state.SetDeclared(c.language);
    EXPECT_FALSE(state.automatic) << c.language;
    EXPECT_EQ("", state.hint) << c.language;
    EXPECT_EQ(c.route, state.route) << c.language;
    EXPECT_EQ(c.stored, state.language) << c.language;
    EXPECT_EQ(c.request, state.RequestString()) << c.language;
  }
}

TEST(CallLanguageStateTest, SetAutomaticRequestsWithHint) {
  CallLanguageState state;
  state.SetDeclared("ta");
  // Written straight to the field, since guesses are ignored once the user has declared a
  // language; SetAutomatic must still wipe a leftover one.
  state.guess = "hi";
  state.SetAutomatic("bn");
  EXPECT_TRUE(state.automatic);
  EXPECT_EQ(CallLanguageState::kRouteUndecided, state.route);
  EXPECT_EQ("", state.language);
  EXPECT_EQ("", state.guess);
  EXPECT_EQ("auto:bn", state.RequestString());
  state.SetAutomatic("");
  EXPECT_EQ("auto", state.RequestString());
}

TEST(CallLanguageStateTest, OnDeclaredSettlesInAutomaticMode) {
  CallLanguageState state;
  state.mac_speech_available = true;
  state.SetAutomatic("hi");
  ASSERT_TRUE(state.OnGuess("es"));

  // An empty or "und" declaration settles nothing and leaves the running guess in place.
  EXPECT_EQ(std::nullopt, state.OnDeclared(""));
  EXPECT_EQ(std::nullopt, state.OnDeclared("und"));
  EXPECT_EQ("es", state.guess);

  // A real declaration replaces the guess even when the two differ. The state stays automatic,
  // because the recogniser and not the user decided, and the language is kept as last_identified.
  EXPECT_EQ("fr", state.OnDeclared("fr"));
  EXPECT_EQ(CallLanguageState::kRouteMacSpeech, state.route);
  EXPECT_TRUE(state.automatic);
  EXPECT_EQ("", state.guess);
  EXPECT_EQ("fr", state.last_identified);
}

// The speech flag is off by default here, so "fr" settles on the unusable route. The request is
// "none", yet the language is still remembered in last_identified.
TEST(CallLanguageStateTest, OnDeclaredUncaptionableGivesNone) {
  CallLanguageState state;
  EXPECT_EQ("none", state.OnDeclared("fr"));
  EXPECT_EQ(CallLanguageState::kRouteMacSpeechUnusable, state.route);
  EXPECT_EQ("fr", state.last_identified);
}

TEST(CallLanguageStateTest, OnDeclaredUrduIsHindi) {
  CallLanguageState state;
  EXPECT_EQ("hi", state.OnDeclared("ur"));
  EXPECT_EQ("hi", state.language);
  EXPECT_EQ("hi", state.last_identified);
  // The same language again, in either spelling, asks for nothing.
  EXPECT_EQ(std::nullopt, state.OnDeclared("hi"));
  EXPECT_EQ(std::nullopt, state.OnDeclared("ur"));
}

TEST(CallLanguageStateTest, SettledLanguageIsRepeatedNotChanged) {
  CallLanguageState state;
  ASSERT_EQ("ta", state.OnDeclared("ta"));
  // A differing declaration is answered with the settled language, so the request repeats "ta" and
  // does not switch to "bn". A matching one needs no request and gives nullopt.
  EXPECT_EQ("ta", state.OnDeclared("bn"));
  EXPECT_EQ("ta", state.language);
  EXPECT_EQ("ta", state.last_identified);

  // A user declaration is held against the recogniser's too.
  state.SetDeclared("bn");
  EXPECT_EQ("bn", state.OnDeclared("hi"));
  EXPECT_EQ("bn", state.language);
  // The user's choice of "bn" does not touch last_identified, which still holds what the
  // recogniser settled earlier.
  EXPECT_EQ("ta", state.last_identified);
  EXPECT_EQ(std::nullopt, state.OnDeclared("bn"));
}

TEST(CallLanguageStateTest, OnGuess) {
  CallLanguageState state;
  EXPECT_FALSE(state.OnGuess(""));
  EXPECT_FALSE(state.OnGuess("und"));
  // Urdu is folded into "hi" before the comparison, so the later guess of "hi" counts as
  // unchanged.
  EXPECT_TRUE(state.OnGuess("ur"));
  EXPECT_EQ("hi", state.guess);
  EXPECT_FALSE(state.OnGuess("hi"));
  // Not captionable without the operating system's speech.
  EXPECT_TRUE(state.OnGuess("es"));
  // An uncaptionable guess is stored as empty. Going from "hi" to empty is a change and gives
  // true; the second "es" goes from empty to empty and gives false.
  EXPECT_EQ("", state.guess);
  EXPECT_FALSE(state.OnGuess("es"));

  state.mac_speech_available = true;
  EXPECT_TRUE(state.OnGuess("es"));
  EXPECT_EQ("es", state.guess);
  // A guess does not become a hint: the request stays plain "auto".
  EXPECT_EQ("auto", state.RequestString());
}

// "gu" behaves like a language without usable speech: it clears the "ta" guess once and then
// reports no further change.
TEST(CallLanguageStateTest, GuessOfIndicWithoutRecognizerClearsGuess) {
  CallLanguageState state;
  ASSERT_TRUE(state.OnGuess("ta"));
  EXPECT_TRUE(state.OnGuess("gu"));
  EXPECT_EQ("", state.guess);
  EXPECT_FALSE(state.OnGuess("gu"));
}

TEST(CallLanguageStateTest, GuessesIgnoredOnceSettledOrDeclared) {
  CallLanguageState settled;
  settled.OnDeclared("hi");
  EXPECT_FALSE(settled.OnGuess("ta"));
  EXPECT_EQ("", settled.guess);

  CallLanguageState declared;
  // Even an empty declaration leaves automatic mode, and the guess is then refused.
  declared.SetDeclared("");
  EXPECT_FALSE(declared.automatic);
  EXPECT_FALSE(declared.OnGuess("ta"));
}

TEST(CallLanguageStateTest, MatchesTapLanguage) {
  CallLanguageState state;
  state.mac_speech_available = true;
  // With neither a language nor a guess there is nothing for the locale to match.
  EXPECT_FALSE(state.MatchesTapLanguage("es-US"));
  state.OnGuess("es");
  // The guess is compared with the language part of the locale, so "es" accepts "es-US" as well as
  // "es".
  EXPECT_TRUE(state.MatchesTapLanguage("es-US"));
  EXPECT_TRUE(state.MatchesTapLanguage("es"));
  EXPECT_FALSE(state.MatchesTapLanguage("en-US"));

  state.SetDeclared("es");
  EXPECT_TRUE(state.MatchesTapLanguage("es-US"));
  state.mac_speech_available = false;
  // Declared again so that the route is decided with the speech now unavailable; the same language
  // then stops matching.
  state.SetDeclared("es");
  EXPECT_EQ(CallLanguageState::kRouteMacSpeechUnusable, state.route);
  EXPECT_FALSE(state.MatchesTapLanguage("es-US"));

  state.SetDeclared("hi");
  // The codes are equal, but "hi" is on the own-recogniser route, so captions from the operating
  // system do not belong to it.
  EXPECT_FALSE(state.MatchesTapLanguage("hi"));
}

TEST(CallLanguageStateTest, IsCurrentGuess) {
  CallLanguageState state;
  // While there is no guess, a label cannot contradict one and the result is accepted.
  EXPECT_TRUE(state.IsCurrentGuess("ta"));
  state.OnGuess("hi");
  EXPECT_TRUE(state.IsCurrentGuess("hi"));
  EXPECT_TRUE(state.IsCurrentGuess("ur"));
  // An unlabelled result is taken as belonging to the guess.
  EXPECT_TRUE(state.IsCurrentGuess(""));
  EXPECT_FALSE(state.IsCurrentGuess("ta"));
  state.OnDeclared("ta");
  // Once "ta" is settled the label no longer filters, so even "bn" passes.
  EXPECT_TRUE(state.IsCurrentGuess("bn"));
}

// The winner needs at least three units and more than each rival by itself: three Tamil units beat
// two Devanagari and two Bengali, though those make four together. Three against three gives no
// result, four against three does. In the edge rows exactly three units lie inside the block, so
// losing either edge would leave too few.
TEST(TextScriptDetectorTest, Table) {
  const std::u16string dev3 = u"\u0915\u0916\u0917";
  const std::u16string dev2 = u"\u0915\u0916";
  const std::u16string ben3 = u"\u0995\u0996\u0997";
  const std::u16string ben2 = u"\u0995\u0996";
  const std::u16string tam3 = u"\u0B95\u0B99\u0B9A";
  struct Case {
    std::u16string text;
    std::optional<std::string> result;
  } const kCases[] = {
      {u"Live: " + dev3 + u" news", "hi"},
      {dev2 + u" abc", std::nullopt},
      {dev3 + ben3, std::nullopt},
      {tam3 + dev2 + ben2, "ta"},
      {tam3 + dev3, std::nullopt},
      {ben3 + u"\u0995" + dev3, "bn"},
      {ben3, "bn"},
      {u"", std::nullopt},
      // The block edges count; the next blocks do not.
      {u"\u0900\u097F\u0900\u0A00\u0A01\u0A02\u0A03", "hi"},
      {u"\u0B80\u0BFF\u0B80\u0C00", "ta"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.result, TextScriptDetector(c.text));
  }
}

// The language identification pack is needed in each of these states. The captions pack joins it
// for "ta", which has its own recogniser, but not for "fr".
TEST(PacksTest, PacksForCaptions) {
  CallLanguageState state;
  EXPECT_EQ(std::vector<int32_t>{kLanguageIdPack}, PacksForCaptions(state));
  state.SetDeclared("ta");
  EXPECT_EQ((std::vector<int32_t>{kLanguageIdPack, kCaptionsPack}),
            PacksForCaptions(state));
  state.SetDeclared("fr");
  EXPECT_EQ(std::vector<int32_t>{kLanguageIdPack}, PacksForCaptions(state));
}

// Translation to an Indic target passes through English, so "hi" and the undecided state need both
// packs, even for target 2, which is "hi" itself. Spanish on the operating system's route needs no
// to-English pack, which leaves nothing for target 1 and one pack for targets 2 to 4.
TEST(PacksTest, PacksForTranslation) {
  CallLanguageState mac;
  mac.mac_speech_available = true;
  mac.SetDeclared("es");
  CallLanguageState indic;
  indic.SetDeclared("hi");
  CallLanguageState undecided;
  const std::vector<int32_t> kNone;
  const std::vector<int32_t> kTo{kToEnglishPack};
  const std::vector<int32_t> kFrom{kFromEnglishPack};
  const std::vector<int32_t> kBoth{kToEnglishPack, kFromEnglishPack};
  for (const CallLanguageState* state : {&indic, &undecided}) {
    EXPECT_EQ(kNone, PacksForTranslation(*state, 0));
    EXPECT_EQ(kTo, PacksForTranslation(*state, 1));
    for (int target : {2, 3, 4}) {
      EXPECT_EQ(kBoth, PacksForTranslation(*state, target)) << target;
    }
  }
  EXPECT_EQ(kNone, PacksForTranslation(mac, 0));
  EXPECT_EQ(kNone, PacksForTranslation(mac, 1));
  for (int target : {2, 3, 4}) {
    EXPECT_EQ(kFrom, PacksForTranslation(mac, target)) << target;
  }
}

}  // namespace
}  // namespace welm_captions
