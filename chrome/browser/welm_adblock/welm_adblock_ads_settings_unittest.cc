/*
 * Exercises the ads content setting from two sides: the one-time migration that may set a
 * profile's default, and the checks that read the setting back. The fixture's tests add profiles
 * with in-memory preferences to a local ProfileManager, run the migration or change the setting
 * through the profile's HostContentSettingsMap, and compare the outcome. An untouched profile
 * reads as block, so an allow result shows that something changed the setting. One test stands
 * outside the fixture because it needs a process without a profile manager.
 */
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"

#include <memory>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/welm_adblock/welm_adblock_main_extra_parts.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

class AdsSettingsTest : public ::testing::Test {
 protected:
  // The manager was handed bare pointers, so each profile is taken out of it before the vector
  // frees the object. The services kept for a profile are shut down while that profile is still
  // alive.
  ~AdsSettingsTest() override {
    for (auto& profile : profiles_) {
      manager_.RemoveProfile(profile.get());
      ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
    }
  }

  // A loaded profile whose extension preferences hold `extension_entry` for the
  // earlier blocker (none when it is a none value).
  Profile* AddProfile(base::Value extension_entry = base::Value()) {
    auto prefs = std::make_unique<TestingPrefServiceSimple>();
    RegisterAdsSettingsProfilePrefs(prefs->registry());
    prefs->registry()->RegisterDictionaryPref("extensions.settings");
    // With no entry, the preference stays at its registered default and holds no extension at all.
    if (!extension_entry.is_none()) {
      base::Value::Dict settings;
      settings.Set(kEarlierBlockerExtensionId, std::move(extension_entry));
      // A second extension that does have a disable reason. If the migration looked at entries
      // other than the earlier blocker's, cases such as the mask of 0 would wrongly come out as
      // allow.
      settings.Set("someotherextensionidaaaaaaaaaaaa",
                   base::Value::Dict().Set("disable_reasons", 1));
      prefs->SetUserPref("extensions.settings",
                         base::Value(std::move(settings)));
    }
    // The size is read before the new element goes in, so the first profile gets "/profile0" and
    // the second "/profile1".
    profiles_.push_back(std::make_unique<Profile>(
        base::FilePath("/profile" + std::to_string(profiles_.size())),
        std::move(prefs), nullptr));
    manager_.AddProfile(profiles_.back().get());
    // The vector owns the profiles through unique_ptr, so this pointer stays valid when a later
    // AddProfile makes the vector grow.
    return profiles_.back().get();
  }
  static HostContentSettingsMap* Map(Profile* profile) {
    return HostContentSettingsMapFactory::GetForProfile(profile);
  }
  static ContentSetting Default(Profile* profile) {
    return Map(profile)->GetDefaultContentSetting(ContentSettingsType::ADS);
  }
  // Wraps a value as {"disable_reasons": value}, the shape of one extension's entry. The value may
  // be an integer mask, a list or something malformed.
  static base::Value Reasons(base::Value reasons) {
    return base::Value(
        base::Value::Dict().Set("disable_reasons", std::move(reasons)));
  }

  // With mock time the clock moves only when the environment advances it, so a time stamp can be
  // compared with the current time for exact equality. As the first member it is destroyed last,
  // after the manager and the profiles.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ProfileManager manager_;
  std::vector<std::unique_ptr<Profile>> profiles_;
};

// The migration switches to allow only when the entry holds a non-zero mask or a non-empty list. A
// missing, empty or wrongly typed value leaves the default at block.
TEST_F(AdsSettingsTest, MigrationFollowsTheEarlierBlockersState) {
  struct Case {
    const char* name;
    base::Value entry;
    ContentSetting expected;
  };
  Case cases[] = {
      {"no extension entry", base::Value(), CONTENT_SETTING_BLOCK},
      {"entry without reasons", base::Value(base::Value::Dict()),
       CONTENT_SETTING_BLOCK},
      {"mask of 0", Reasons(base::Value(0)), CONTENT_SETTING_BLOCK},
      {"empty list", Reasons(base::Value(base::Value::List())),
       CONTENT_SETTING_BLOCK},
      {"reasons of another type", Reasons(base::Value("1")),
       CONTENT_SETTING_BLOCK},
      {"entry not a dictionary", base::Value(true), CONTENT_SETTING_BLOCK},
      {"mask of 1", Reasons(base::Value(1)), CONTENT_SETTING_ALLOW},
      {"list of one reason",
       Reasons(base::Value(base::Value::List().Append(1))),
       CONTENT_SETTING_ALLOW},
  };
  // The loop variable is a non-const reference because base::Value can only be moved, and the
  // entry is moved out of the case.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile* profile = AddProfile(std::move(c.entry));
    MigrateFromUblock(profile);
    // The mark is expected in every case, including those with nothing to carry over, since it is
    // what stops a later run.
    EXPECT_TRUE(profile->GetPrefs()->GetBoolean(kMigratedFromUblockPref));
    EXPECT_EQ(Default(profile), c.expected);
  }
}

TEST_F(AdsSettingsTest, MigrationAllowsByDefaultStampedNowAndRunsOnlyOnce) {
  Profile* profile =
      AddProfile(Reasons(base::Value(base::Value::List().Append(1))));
  MigrateFromUblock(profile);
  EXPECT_EQ(Default(profile), CONTENT_SETTING_ALLOW);
  // Exact equality holds because no mock time passes between the migration and this line.
  EXPECT_EQ(Map(profile)->GetDefaultLastModified(ContentSettingsType::ADS),
            base::Time::Now());

  // The user turns blocking back on; a second run must not undo that even
  // though the extension still reads as disabled.
  Map(profile)->SetDefaultContentSetting(ContentSettingsType::ADS,
                                         CONTENT_SETTING_BLOCK);
  MigrateFromUblock(profile);
  EXPECT_EQ(Default(profile), CONTENT_SETTING_BLOCK);

  // Nor does a profile first migrated with nothing to carry over pick the state
  // up later.
  Profile* fresh = AddProfile();
  MigrateFromUblock(fresh);
  base::Value::Dict settings;
  settings.Set(kEarlierBlockerExtensionId, Reasons(base::Value(4)));
  // The mask of 4 is non-zero, like the masks of 1 and 2 that lead to allow in other tests. The
  // block result below therefore comes from the mark left by the first run, not from the value.
  fresh->GetPrefs()->SetUserPrefValue("extensions.settings",
                                      base::Value(std::move(settings)));
  MigrateFromUblock(fresh);
  EXPECT_EQ(Default(fresh), CONTENT_SETTING_BLOCK);
}

// Goes through the startup hook instead of calling the migration directly. The two calls differ in
// their boolean argument, and the profile must be migrated with either value.
TEST_F(AdsSettingsTest, EveryProfileIsMigratedAsItFinishesLoading) {
  WelmAdblockMainExtraParts parts;
  Profile* first = AddProfile(Reasons(base::Value(2)));
  Profile* second = AddProfile();
  parts.PostProfileInit(first, true);
  parts.PostProfileInit(second, false);
  EXPECT_EQ(Default(first), CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(second->GetPrefs()->GetBoolean(kMigratedFromUblockPref));
  EXPECT_EQ(Default(second), CONTENT_SETTING_BLOCK);
}

TEST_F(AdsSettingsTest, AnyProfileBlocksAdsCountsOnlyProfileDefaults) {
  Profile* first = AddProfile();
  Profile* second = AddProfile();
  // Neither profile has had its setting touched, so the built-in default alone counts as blocking.
  EXPECT_TRUE(AnyProfileBlocksAds());

  Map(first)->SetDefaultContentSetting(ContentSettingsType::ADS,
                                       CONTENT_SETTING_ALLOW);
  // One blocking profile is enough: the first now allows ads, but the second still blocks them.
  EXPECT_TRUE(AnyProfileBlocksAds());
  Map(second)->SetDefaultContentSetting(ContentSettingsType::ADS,
                                        CONTENT_SETTING_ALLOW);
  EXPECT_FALSE(AnyProfileBlocksAds());

  // A blocking site exception in an allowing profile does not count.
  Map(second)->SetContentSettingDefaultScope(GURL("https://ads.example/"),
                                             GURL(), ContentSettingsType::ADS,
                                             CONTENT_SETTING_BLOCK);
  EXPECT_FALSE(AnyProfileBlocksAds());
}

// A plain TEST rather than the fixture, whose manager_ member would bring a profile manager into
// being. The assertion guards that precondition, since a manager left over from elsewhere would
// make the result meaningless.
TEST(AdsSettingsNoManagerTest, WithoutAProfileManagerNothingBlocks) {
  ASSERT_EQ(ProfileManager::Get(), nullptr);
  EXPECT_FALSE(AnyProfileBlocksAds());
}

TEST_F(AdsSettingsTest, IsAdsAllowedForUrl) {
  Profile* profile = AddProfile();
  HostContentSettingsMap* map = Map(profile);
  map->SetContentSettingDefaultScope(GURL("https://allowed.example/"), GURL(),
                                     ContentSettingsType::ADS,
                                     CONTENT_SETTING_ALLOW);
  // Stores the string "allow" where a content setting is expected. The check for odd.example below
  // must not take such a value for permission.
  map->SetWebsiteSettingCustomScope(
      ContentSettingsPattern::FromString("[*.]odd.example"),
      ContentSettingsPattern::Wildcard(), ContentSettingsType::ADS,
      base::Value("allow"));
  const auto origin = [](const char* url) {
    return url::Origin::Create(GURL(url));
  };
  EXPECT_TRUE(IsAdsAllowedForUrl(map, origin("https://allowed.example")));
  // The exception was set for https on the bare host, yet it also covers a subdomain, plain http
  // and another port.
  EXPECT_TRUE(
      IsAdsAllowedForUrl(map, origin("http://www.allowed.example:8080")));
  EXPECT_FALSE(IsAdsAllowedForUrl(map, origin("https://other.example")));
  EXPECT_FALSE(IsAdsAllowedForUrl(map, origin("https://odd.example")));
  EXPECT_FALSE(IsAdsAllowedForUrl(map, url::Origin()));
  EXPECT_FALSE(IsAdsAllowedForUrl(map, std::nullopt));
  EXPECT_FALSE(IsAdsAllowedForUrl(nullptr, origin("https://allowed.example")));

  // From here on the default is allow, so a false result can only come from the check of the
  // origin or URL itself.
  map->SetDefaultContentSetting(ContentSettingsType::ADS,
                                CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(IsAdsAllowedForUrl(map, origin("https://other.example")));
  // Allowing everywhere does not reach a sandboxed frame's opaque origin.
  EXPECT_FALSE(IsAdsAllowedForUrl(map, url::Origin()));
  // Nor the URL that stands for none.
  EXPECT_FALSE(IsAdsAllowedForOriginUrl(map, GURL()));
  EXPECT_TRUE(
      IsAdsAllowedForOriginUrl(map, origin("https://other.example").GetURL()));
}

}  // namespace
}  // namespace welm_adblock
