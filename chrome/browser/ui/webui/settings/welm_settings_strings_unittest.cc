/*
 * Checks each of the three string groups by itself, on a data source that holds nothing else. Two
 * kinds of check work together: names are compared with what the pack gives for their ids, which
 * tests the mapping, and selected texts are compared with literal English, which tests the
 * wording, the hosts and the sizes. A count at the end of each test catches a string that was
 * added without being listed. No profile, WebUI or handler is made.
 */
#include "chrome/browser/ui/webui/settings/welm_settings_strings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chrome/browser/ui/webui/settings/welm_settings_string_resources.h"
#include "content/public/browser/web_ui_data_source.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"

namespace settings {
namespace {

using Row = std::pair<std::string, int>;

class WelmSettingsStringsTest : public testing::Test {
 protected:
  WelmSettingsStringsTest()
      : source_(content::WebUIDataSource::Create("settings")) {
    // The pack outlives the fixture, so the first test fills it and later ones find the texts
    // there. It has to be filled before a test adds strings, since those are looked up by id.
    AddWelmSettingsStringResources();
  }

  const base::Value::Dict& strings() const {
    return source_->GetLocalizedStrings();
  }

  // Each name holds its message's text, which the pack has.
  void ExpectPlainStrings(const std::vector<Row>& rows) {
    // A failed ASSERT leaves only this helper: the rows after it are skipped, but the calling test
    // goes on. The pack is asked first, so that a missing message can be told from a name tied to
    // the wrong id.
    for (const auto& [name, id] : rows) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(l10n_util::HasLocalizedStringResource(id)) << id;
      const std::string* text = strings().FindString(name);
      ASSERT_TRUE(text);
      EXPECT_FALSE(text->empty());
      EXPECT_EQ(*text, l10n_util::GetStringUTF8(id)) << id;
    }
  }

  std::unique_ptr<content::WebUIDataSource> source_;
};

TEST_F(WelmSettingsStringsTest, ConnectsListEachFeaturesHosts) {
  AddWelmConnectsStrings(source_.get());
  // The whole text is written out, since a comparison through the message id alone could not show
  // a wrong or missing host. The account row is joined from three sources: the issuer's host, the
  // accounts host and the picture hosts.
  const std::pair<const char*, const char*> expected[] = {
      {"welmConnectsVindrel",
       "Vindrel search and its suggestions: vindrel.com, suggest.vindrel.com"},
      {"welmConnectsStore",
       "The extension store and extension updates: chromewebstore.google.com, "
       "clients2.google.com, clients2.googleusercontent.com"},
      {"welmConnectsAdblockLists",
       "Ad-block filter list updates: lists.getwelma.com"},
      {"welmConnectsWidevine",
       "The Widevine module for protected video, when it is on: "
       "update.googleapis.com, edgedl.me.gvt1.com"},
      {"welmConnectsCaptions",
       "Caption and translation model downloads: models.welm.app"},
      {"welmConnectsOmbrevan",
       "Ombrevan sign-in and your account picture: auth.ombrevan.com, "
       "accounts.ombrevan.com, img1-4.ombrevanusercontent.com"},
      {"welmConnectsTitle", "What Welm connects to"},
  };
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(name);
    // FindString gives null for a name that is not there, so the test has to stop before the
    // dereference.
    ASSERT_TRUE(strings().FindString(name));
    EXPECT_EQ(*strings().FindString(name), text);
  }
  ExpectPlainStrings({{"welmConnectsTitle", 6462},
                      {"welmConnectsIntro", 6463},
                      {"welmConnectsAppleLanguages", 6488}});
  // Six rows with hosts and three plain texts.
  EXPECT_EQ(strings().size(), 9u);
}

TEST_F(WelmSettingsStringsTest, LiveCaptionsStrings) {
  AddWelmLiveCaptionsStrings(source_.get());
  // The names stand in the order of the ids built below. The two lists are matched by position, so
  // a new name has to go in at the place of its id.
  const char* const kNames[] = {"welmSearch",
                                "welmPrivacy",
                                "welmLook",
                                "welmExtensions",
                                "welmPasswords",
                                "welmDownloads",
                                "welmLanguages",
                                "welmAdvanced",
                                "welmHomeLead",
                                "welmHomeRest",
                                "welmStatusAdsBlocked",
                                "welmStatusAdsNotBlocked",
                                "welmStatusLookSystem",
                                "welmStatusLookLight",
                                "welmStatusLookDark",
                                "welmStatusNoExtensions",
                                "welmStatusOneExtension",
                                "welmStatusExtensions",
                                "welmStatusPasswords",
                                "welmStatusAdvanced",
                                "welmBlockAds",
                                "welmBlockAdsDesc",
                                "welmClearData",
                                "welmClearDataDesc",
                                "welmSearchSuggestions",
                                "welmSitePermissions",
                                "welmSitePermissionsDesc",
                                "welmHeaderSearch",
                                "welmHeaderPrivacy",
                                "welmHeaderLookSystem",
                                "welmHeaderLookLight",
                                "welmHeaderLookDark",
                                "welmHeaderPasswords",
                                "welmHeaderDownloads",
                                "welmHeaderAdvanced",
                                "welmLiveCaptionsTitle",
                                "welmLiveCaptionsRowSublabel",
                                "welmLiveCaptionsIntro",
                                "welmLiveCaptionsCaptions",
                                "welmLiveCaptionsCaptionsDetail",
                                "welmLiveCaptionsToEnglish",
                                "welmLiveCaptionsToEnglishDetail",
                                "welmLiveCaptionsFromEnglish",
                                "welmLiveCaptionsFromEnglishDetail",
                                "welmLiveCaptionsLanguageId",
                                "welmLiveCaptionsApple",
                                "welmLiveCaptionsLanguageIdDetail",
                                "welmLiveCaptionsDownload",
                                "welmLiveCaptionsRemove",
                                "welmLiveCaptionsCancel",
                                "welmLiveCaptionsInUse",
                                "welmLiveCaptionsFailed",
                                "welmLiveCaptionsShowButton",
                                "welmLiveCaptionsShowButtonSub",
                                "welmLiveCaptionsShowIn",
                                "welmLiveCaptionsTranslateTo",
                                "welmLiveCaptionsProgress",
                                "welmLiveCaptionsUsed",
                                "welmCaptionsOwnScript",
                                "welmCaptionsEnglishLetters",
                                "welmCaptionsDevanagari",
                                "welmCaptionsTamilScript",
                                "welmCaptionsBengaliScript",
                                "welmCaptionsEnglish",
                                "welmCaptionsHindi",
                                "welmCaptionsTamil",
                                "welmCaptionsBengali",
                                "welmPageTranslation",
                                "welmPageTranslationDesc"};
  // 6403 on, past the first-time text's 6443, with language detection's
  // detail and the operating system's note trading places.
  std::vector<int> ids;
  // The range has 59 ids; without 6443 it leaves 58, at positions 0 to 57.
  for (int id = 6403; id <= 6461; ++id) {
    if (id != 6443) {
      ids.push_back(id);
    }
  }
  // With 6443 left out, 6444 is at position 40, so 6449 is at 45 and 6450 at 46. The names have
  // welmLiveCaptionsApple before the detail text, and the swap brings 6450 to 45 to match.
  std::swap(ids[45], ids[46]);
  // In the order of the names: the scripts and English, the three Indian languages, then page
  // translation. These 11 bring the list to 69 ids.
  for (int id :
       {2080, 2081, 2082, 2083, 2084, 2086, 2074, 2075, 2076, 2126, 2127}) {
    ids.push_back(id);
  }
  // A mismatch has to stop the test here, because the loop below indexes kNames up to the size of
  // ids.
  ASSERT_EQ(ids.size(), std::size(kNames));
  std::vector<Row> rows;
  for (size_t i = 0; i < ids.size(); ++i) {
    rows.emplace_back(kNames[i], ids[i]);
  }
  EXPECT_EQ(rows[45], Row("welmLiveCaptionsApple", 6450));
  ExpectPlainStrings(rows);

  // The built-in packs: language detection with captions round to 770 MB,
  // translation to English to 240 MB.
  ASSERT_TRUE(strings().FindString("welmLiveCaptionsFirstTime"));
  // 770 stands for a sum of 765000000 to 774999999 bytes and 240 for 235000000 to 244999999, so a
  // pack can change a little in size without changing this text.
  EXPECT_EQ(*strings().FindString("welmLiveCaptionsFirstTime"),
            "The first captions need about 770 MB of models, and translation "
            "into English about 240 MB more.");
  EXPECT_EQ(*strings().FindString("welmCaptionsHindi"), "Hindi");
  // The markers are still there because this text is added unformatted, unlike the first-time text
  // above.
  EXPECT_EQ(*strings().FindString("welmLiveCaptionsProgress"), "$1 of $2 MB");
  EXPECT_EQ(strings().size(), 70u);
}

TEST_F(WelmSettingsStringsTest, OmbrevanAccountStrings) {
  AddWelmOmbrevanAccountStrings(source_.get());
  const char* const kNames[] = {
      "welmOmbrevanSignIn",          "welmOmbrevanSignInDesc",
      "welmOmbrevanSignInButton",    "welmOmbrevanSignInAgain",
      "welmOmbrevanSignInAgainDesc", "welmOmbrevanAccountFallback",
      "welmOmbrevanChangePhoto",     "welmOmbrevanSignOut",
      "welmOmbrevanSignOutTitle",    "welmOmbrevanSignOutBody",
      "welmOmbrevanSignOutWelmOnly", "welmOmbrevanSignOutEverywhere",
      "welmOmbrevanStaging"};
  std::vector<Row> rows;
  for (size_t i = 0; i < std::size(kNames); ++i) {
    // The ids follow the names without a gap: position 0 is 6473 and position 12 is 6485. A name
    // put in the middle would shift the id expected for those after it.
    rows.emplace_back(kNames[i], 6473 + static_cast<int>(i));
  }
  ExpectPlainStrings(rows);
  // The rows above take both sides from the pack and would not notice a changed wording; this
  // literal does, for one text.
  EXPECT_EQ(*strings().FindString("welmOmbrevanSignOutEverywhere"),
            "Sign out everywhere");
  EXPECT_EQ(strings().size(), 13u);
}

}  // namespace
}  // namespace settings
