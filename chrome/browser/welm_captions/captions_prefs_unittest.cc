/*
 * Exercises the caption preferences against an in-memory PrefService, covering defaults,
 * validation, the split between run-only and stored choices, and the menu lists. Stored values are
 * set in two ways: through the setters, which validate, and directly with SetUserPref, which lets
 * a test plant a value the setters would refuse. Reads are then compared with the run-only flag on
 * and off to show which source answered. The remaining tests call the pure functions with tables
 * of inputs.
 */
#include "chrome/browser/welm_captions/captions_prefs.h"

#include <string>
#include <vector>

#include "base/values.h"
#include "chrome/browser/welm_captions/call_language_state.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

// The run-only record outlives a fixture, so it is cleared on both sides: before, against whatever
// ran earlier in the process, and after, so that later tests start with nothing held.
class CaptionsPrefsTest : public testing::Test {
 protected:
  CaptionsPrefsTest() {
    ResetCaptionRunOnlyPrefsForTesting();
    // Registration has to come before the test body, which reads and writes these paths at once.
    RegisterCaptionPrefs(local_state_.registry());
  }
  ~CaptionsPrefsTest() override { ResetCaptionRunOnlyPrefsForTesting(); }

  TestingPrefServiceSimple local_state_;
};

TEST_F(CaptionsPrefsTest, RegistersDefaultsWithoutFlags) {
  EXPECT_EQ("", local_state_.GetString(kCaptionShowInPref));
  EXPECT_EQ("en", local_state_.GetString(kCaptionTranslateToPref));
  EXPECT_TRUE(local_state_.GetBoolean(kCaptionShowButtonPref));
  for (const char* path :
       {kCaptionShowInPref, kCaptionTranslateToPref, kCaptionShowButtonPref}) {
    EXPECT_EQ(0u, local_state_.registry()->GetRegistrationFlags(path)) << path;
  }
  EXPECT_EQ("", GetCaptionShowIn(&local_state_, false));
  // Nothing is held for this run, so a run-only read also ends at the registered default.
  EXPECT_EQ("en", GetCaptionTranslateTo(&local_state_, true));
}

// The two lists overlap only in "hi", "ta" and "bn": "" and "latn" are valid only for show-in,
// "en" only for translation. The last rows show that case, region suffixes, extra letters and
// leading spaces all count against a match.
TEST_F(CaptionsPrefsTest, Validation) {
  struct Case {
    const char* value;
    bool show_in;
    bool translate_to;
  } const kCases[] = {
      {"", true, false},    {"latn", true, false},   {"hi", true, true},
      {"ta", true, true},   {"bn", true, true},      {"en", false, true},
      {"HI", false, false}, {"Latn", false, false},  {"hi-IN", false, false},
      {"gu", false, false}, {"latnx", false, false}, {" hi", false, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.show_in, IsValidShowIn(c.value)) << '"' << c.value << '"';
    EXPECT_EQ(c.translate_to, IsValidTranslateTo(c.value))
        << '"' << c.value << '"';
  }
}

TEST_F(CaptionsPrefsTest, InvalidStoredValuesReadAsDefaults) {
  for (const char* stored : {"HI", "hi-IN", "xx"}) {
    // Written past the setter, which would drop these values, so that the check on reading is what
    // gets tested.
    local_state_.SetUserPref(kCaptionShowInPref, base::Value(stored));
    EXPECT_EQ("", GetCaptionShowIn(&local_state_, false)) << stored;
    EXPECT_EQ("", GetCaptionShowIn(&local_state_, true)) << stored;
  }
  // "" and "latn" are valid show-in values, which shows that each getter uses its own validator.
  for (const char* stored : {"", "latn", "EN"}) {
    local_state_.SetUserPref(kCaptionTranslateToPref, base::Value(stored));
    EXPECT_EQ("en", GetCaptionTranslateTo(&local_state_, false)) << stored;
  }
  local_state_.SetUserPref(kCaptionShowInPref, base::Value("ta"));
  EXPECT_EQ("ta", GetCaptionShowIn(&local_state_, false));
}

TEST_F(CaptionsPrefsTest, InvalidWritesChangeNothing) {
  SetCaptionShowIn(&local_state_, "bn", false);
  SetCaptionShowIn(&local_state_, "gu", false);
  // The refused run-only write must leave the record unset; otherwise the run-only read below
  // would not fall through to the stored "bn".
  SetCaptionShowIn(&local_state_, "gu", true);
  EXPECT_EQ("bn", local_state_.GetString(kCaptionShowInPref));
  EXPECT_EQ("bn", GetCaptionShowIn(&local_state_, true));

  SetCaptionTranslateTo(&local_state_, "", false);
  SetCaptionTranslateTo(&local_state_, "latn", true);
  // Looks at the user value itself. GetString would return the default "en" whether or not
  // something had been written.
  EXPECT_EQ(nullptr, local_state_.GetUserPref(kCaptionTranslateToPref));
  EXPECT_EQ("en", GetCaptionTranslateTo(&local_state_, true));
}

TEST_F(CaptionsPrefsTest, RunOnlyShowInLeavesThePreferenceAlone) {
  local_state_.SetUserPref(kCaptionShowInPref, base::Value("hi"));
  SetCaptionShowIn(&local_state_, "latn", true);
  EXPECT_EQ("hi", local_state_.GetString(kCaptionShowInPref));
  EXPECT_EQ("latn", GetCaptionShowIn(&local_state_, true));
  EXPECT_EQ("hi", GetCaptionShowIn(&local_state_, false));

  // The empty value is a valid run-only choice, distinct from "none held".
  SetCaptionShowIn(&local_state_, "", true);
  EXPECT_EQ("", GetCaptionShowIn(&local_state_, true));
  EXPECT_EQ("hi", GetCaptionShowIn(&local_state_, false));
}

// The two stores are written in turn with different values, so each read shows its source: "ta"
// from the record, "hi" from the preference. A later normal write doesn't displace the run-only
// choice.
TEST_F(CaptionsPrefsTest, NormalWriteKeepsTheRunOnlyChoice) {
  SetCaptionTranslateTo(&local_state_, "ta", true);
  EXPECT_EQ(nullptr, local_state_.GetUserPref(kCaptionTranslateToPref));
  SetCaptionTranslateTo(&local_state_, "hi", false);
  EXPECT_EQ("ta", GetCaptionTranslateTo(&local_state_, true));
  EXPECT_EQ("hi", GetCaptionTranslateTo(&local_state_, false));
  EXPECT_EQ("hi", local_state_.GetString(kCaptionTranslateToPref));
}

TEST_F(CaptionsPrefsTest, RunOnlyValuesAreProcessWide) {
  SetCaptionShowIn(&local_state_, "bn", true);
  // A second service with nothing stored: a "bn" read through it can only come from the shared
  // record.
  TestingPrefServiceSimple other_local_state;
  RegisterCaptionPrefs(other_local_state.registry());
  EXPECT_EQ("bn", GetCaptionShowIn(&other_local_state, true));
  EXPECT_EQ("", GetCaptionShowIn(&other_local_state, false));
}

TEST_F(CaptionsPrefsTest, CaptionLanguageList) {
  EXPECT_EQ((std::vector<std::string>{"hi", "ta", "bn"}),
            CaptionLanguageList(false));
  // The order matters as well as the content, since the vectors are compared element by element.
  EXPECT_EQ((std::vector<std::string>{"hi", "ta", "bn", "en", "es", "fr", "de",
                                      "it", "pt", "ja", "ko", "zh", "yue"}),
            CaptionLanguageList(true));
}

TEST_F(CaptionsPrefsTest, ShowInChoices) {
  CallLanguageState state;
  state.mac_speech_available = true;

  state.SetDeclared("ta");
  EXPECT_EQ((std::vector<std::string>{"", "latn", "hi", "bn"}),
            ShowInChoices(state));

  // The expected list lacks "hi" rather than a value for "ur", so declaring "ur" must leave "hi"
  // as the state's language.
  state.SetDeclared("ur");
  EXPECT_EQ((std::vector<std::string>{"", "latn", "ta", "bn"}),
            ShowInChoices(state));

  state.SetDeclared("es");
  EXPECT_EQ(std::vector<std::string>{""}, ShowInChoices(state));

  // Without the operating system's speech, "es" is route 3: the full list.
  state.mac_speech_available = false;
  // Declared again after the flag has changed; the same "es" that gave a single choice above now
  // gives all five.
  state.SetDeclared("es");
  EXPECT_EQ((std::vector<std::string>{"", "latn", "hi", "ta", "bn"}),
            ShowInChoices(state));

  // With no language known, it is the "" entry that drops out.
  state.SetAutomatic("");
  EXPECT_EQ((std::vector<std::string>{"latn", "hi", "ta", "bn"}),
            ShowInChoices(state));
}

TEST_F(CaptionsPrefsTest, CaptionsPackMegabytesNeeded) {
  // Fixes the size that the expected 676 is worked out from, so a changed pack size stops the test
  // here instead of in the rows below.
  ASSERT_EQ(676'761'623, CaptionModelStore::PackSizeBytes(kCaptionsPack));
  // The first two rows meet every condition for a download. The others each fail at least one: the
  // captions pack is already listed, its state is neither absent nor failed, or language
  // identification isn't needed.
  struct Case {
    std::vector<int32_t> packs;
    int32_t state;
    int64_t megabytes;
  } const kCases[] = {
      {{kLanguageIdPack}, kPackAbsent, 676},
      {{kLanguageIdPack}, kPackFailed, 676},
      {{kLanguageIdPack, kCaptionsPack}, kPackAbsent, 0},
      {{kLanguageIdPack}, kPackReady, 0},
      {{kLanguageIdPack}, kPackDownloading, 0},
      {{kLanguageIdPack}, kPackNotScanned, 0},
      {{kToEnglishPack}, kPackFailed, 0},
      {{}, kPackAbsent, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.megabytes, CaptionsPackMegabytesNeeded(c.packs, c.state))
        << "packs " << c.packs.size() << " state " << c.state;
  }
}

TEST_F(CaptionsPrefsTest, TranslationTargetIndex) {
  struct Case {
    const char* value;
    int index;
  } const kCases[] = {
      {"", 0}, {"en", 1}, {"hi", 2}, {"ta", 3}, {"bn", 4}, {"xx", 1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.index, TranslationTargetIndex(c.value)) << c.value;
  }
}

}  // namespace
}  // namespace welm_captions
