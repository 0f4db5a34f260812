/*
 * Tests the settings page as a whole on a test WebUI: first the handlers and strings that building
 * it leaves behind, then messages sent with the arguments the page's script would give, with the
 * replies read from the WebUI's recorded calls. The fixture's base class prepares the preferences,
 * the resource pack and the profile before the page object is built. The last test feeds odd
 * arguments to the messages through the fuzz target's body.
 */
#include "chrome/browser/ui/webui/settings/settings_ui.h"

#include <memory>
#include <random>
#include <string>

#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/webui/settings/captions_settings_handler.h"
#include "chrome/browser/ui/webui/settings/ombrevan_account_handler.h"
#include "chrome/browser/ui/webui/settings/settings_ui_test_util.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "chrome/browser/ui/webui/settings/fuzz/settings_messages_fuzzer_body.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"

namespace settings {
namespace {

class SettingsUITest : public SettingsPageTest {
 protected:
  SettingsUITest()
      : settings_ui_(std::make_unique<SettingsUI>(profile(), &web_ui_)) {}
  // The page object goes first, then queued tasks are run while web_ui_ and the handlers it owns
  // are still alive; members are destroyed only after this body ends.
  ~SettingsUITest() override {
    settings_ui_.reset();
    env_.RunUntilIdle();
  }

  const base::Value::Dict& Strings() const {
    return settings_ui_->html_source().GetLocalizedStrings();
  }

  // Declared before settings_ui_, whose constructor adds handlers to it at once, so it has to be
  // built first.
  content::TestWebUI web_ui_;
  std::unique_ptr<SettingsUI> settings_ui_;
};

TEST_F(SettingsUITest, CarriesTheAccountAndCaptionsHandlers) {
  const auto& handlers = *web_ui_.GetHandlersForTesting();
  ASSERT_EQ(handlers.size(), 2u);
  EXPECT_NE(dynamic_cast<OmbrevanAccountHandler*>(handlers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CaptionsSettingsHandler*>(handlers[1].get()), nullptr);
  EXPECT_EQ(settings_ui_->html_source().GetSource(), "settings");
}

TEST_F(SettingsUITest, BuildsTheWelmStringsFromTheResourcePack) {
  // 9 of the servers section, 70 of live captions, 13 of the account.
  EXPECT_EQ(Strings().size(), 92u);
  for (const auto [name, value] : Strings()) {
    ASSERT_TRUE(value.is_string()) << name;
    EXPECT_FALSE(value.GetString().empty()) << name << " has no text";
  }
  struct Case {
    const char* name;
    int message;
  } plain[] = {
      {"welmConnectsTitle", 6462},     {"welmSearch", 6403},
      {"welmLiveCaptionsApple", 6450}, {"welmPageTranslationDesc", 2127},
      {"welmOmbrevanSignIn", 6473},    {"welmOmbrevanStaging", 6485},
  };
  for (const Case& c : plain) {
    ASSERT_TRUE(Strings().FindString(c.name)) << c.name;
    EXPECT_EQ(*Strings().FindString(c.name),
              l10n_util::GetStringUTF8(c.message))
        << c.name;
  }
  // The filled-in texts carry what was put into them.
  EXPECT_EQ(*Strings().FindString("welmLiveCaptionsFirstTime"),
            l10n_util::GetStringFUTF8(6443, u"770", u"240"));
  EXPECT_NE(
      Strings().FindString("welmConnectsCaptions")->find("models.welm.app"),
      std::string::npos);
}

TEST_F(SettingsUITest, ThePagesRequestsReachTheirHandlersAndAreAnswered) {
  struct Case {
    const char* message;
    const char* key;
  } cases[] = {
      {"getOmbrevanAccount", "state"},
      {"getWelmCaptionModels", "models"},
      {"getWelmCaptionChoices", "translateTo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Without this, call_data()[0] would be the reply to an earlier case. Queued tasks are not run
    // before the reply is read, so a handler has to answer within the call.
    web_ui_.ClearTrackedCalls();
    const std::string callback_id = std::string(c.message) + "_1";
    web_ui_.ProcessWebUIMessage(GURL(), c.message,
                                base::Value::List().Append(callback_id));
    ASSERT_FALSE(web_ui_.call_data().empty());
    const content::TestWebUI::CallData& reply = *web_ui_.call_data()[0];
    EXPECT_EQ(reply.function_name(), "cr.webUIResponse");
    // The arguments are the callback id, the success flag and the payload: getOmbrevanAccount
    // comes back as getOmbrevanAccount_1, true and a dictionary with a "state" key.
    EXPECT_EQ(*reply.arg1(), callback_id);
    EXPECT_EQ(*reply.arg2(), true);
    ASSERT_TRUE(reply.arg3() && reply.arg3()->is_dict());
    EXPECT_TRUE(reply.arg3()->GetDict().Find(c.key));
  }
}

TEST_F(SettingsUITest, ThePagesChoicesReachLocalState) {
  PrefService* local_state = g_browser_process->local_state();
  // The preference has to start as true, or finding false below would prove nothing.
  ASSERT_TRUE(local_state->GetBoolean(welm_captions::kCaptionShowButtonPref));
  web_ui_.ProcessWebUIMessage(GURL(), "setWelmCaptionShowButton",
                              base::Value::List().Append(false));
  EXPECT_FALSE(local_state->GetBoolean(welm_captions::kCaptionShowButtonPref));
  // No promise was asked for, so nothing is answered.
  EXPECT_TRUE(web_ui_.call_data().empty());
}

// The fuzz target's body over the page's messages with arguments of every
// shape: each request is answered once with its callback id, and nothing
// else is answered.
TEST_F(SettingsUITest, FuzzBodyKeepsPromisesOnEveryArgumentShape) {
  const char* const kArguments[] = {
      "",          "[]",          "[\"cb\"]",      "\"cb\"",     "[1]",
      "[null]",    "[true]",      "[false, 1]",  "[\"\"]",     "[{}]",
      "[[\"cb\"]]",  "[\"cb\", 2]",   "[\"lid\"]",     "[\"c\"]",    "[\"always\"]",
      "[\"hi\"]",    "[\"\\u0000\"]", "[1e308]",     "[-1]",     "{\"a\": 1}",
      "[\"it2_indic_en\", true]",
  };
  // The seed is fixed so that a failing input comes up again on the next run.
  std::mt19937 random(41);
  for (int message = 0; message < 16; ++message) {
    for (const char* arguments : kArguments) {
      // One byte for the message, then the argument text. Message 0 is a NUL byte, which is why
      // the string is built from a count and a character. With 21 argument texts the two loops try
      // 16 * 21 = 336 inputs.
      std::string input = std::string(1, static_cast<char>(message)) + arguments;
      ASSERT_TRUE(SettingsMessageKeepsPromises(&web_ui_, input)) << input;
      env_.RunUntilIdle();
    }
  }
  for (int i = 0; i < 300; ++i) {
    std::string input(1, static_cast<char>(random()));
    input += kArguments[random() % std::size(kArguments)];
    // Puts one extra character at a position from 1 to size(), so the message byte stays first and
    // adding at the end is possible. With an empty argument text the size is 1 and so is the
    // position. The literal has seven characters; index 7 picks its closing NUL.
    input.insert(1 + random() % input.size(), 1, "[],\"0tn"[random() % 8]);
    ASSERT_TRUE(SettingsMessageKeepsPromises(&web_ui_, input)) << input;
    env_.RunUntilIdle();
  }
}

}  // namespace
}  // namespace settings
