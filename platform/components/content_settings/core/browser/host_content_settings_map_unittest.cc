/*
 * Tests how the settings map picks between defaults and site rules, and how patterns match URLs.
 * The map tests write through the public setters and read back the resolved setting, while the
 * pattern test runs a table of pattern and URL pairs.
 */
#include "components/content_settings/core/browser/host_content_settings_map.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

TEST(HostContentSettingsMapTest, AdsBlockByDefaultAndSiteExceptionsWin) {
  auto map = base::MakeRefCounted<HostContentSettingsMap>();
  const GURL site("https://news.example.com/a");
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map->GetContentSetting(site, site, ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);

  // The rule made from this URL is "[*.]example.com", so it covers news.example.com as well.
  map->SetContentSettingDefaultScope(GURL("https://example.com/"), GURL(),
                                     ContentSettingsType::ADS,
                                     CONTENT_SETTING_ALLOW);
  EXPECT_EQ(map->GetContentSetting(site, site, ContentSettingsType::ADS),
            CONTENT_SETTING_ALLOW);
  // Ends in the same letters as example.com but without a dot before them, so the rule must not
  // apply and the default answers.
  const GURL other("https://notexample.com/");
  EXPECT_EQ(map->GetContentSetting(other, other, ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);

  // Both rules now match the site; the longer pattern decides.
  map->SetContentSettingCustomScope(
      ContentSettingsPattern::FromString("[*.]news.example.com"),
      ContentSettingsPattern::Wildcard(), ContentSettingsType::ADS,
      CONTENT_SETTING_BLOCK);
  EXPECT_EQ(map->GetContentSetting(site, site, ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);

  // DEFAULT removes just the narrower rule, which uncovers the ALLOW of example.com rather than
  // the type's default.
  map->SetContentSettingCustomScope(
      ContentSettingsPattern::FromString("[*.]news.example.com"),
      ContentSettingsPattern::Wildcard(), ContentSettingsType::ADS,
      CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(map->GetContentSetting(site, site, ContentSettingsType::ADS),
            CONTENT_SETTING_ALLOW);
}

// The explicit time of 1000 seconds must survive, not the moment of the call. Restoring DEFAULT
// then brings back the built-in BLOCK.
TEST(HostContentSettingsMapTest, WildcardPairSetsTheDefaultWithItsTime) {
  auto map = base::MakeRefCounted<HostContentSettingsMap>();
  const base::Time when = base::Time::FromSecondsSinceUnixEpoch(1000);
  map->SetContentSettingCustomScope(
      ContentSettingsPattern::Wildcard(), ContentSettingsPattern::Wildcard(),
      ContentSettingsType::ADS, CONTENT_SETTING_ALLOW,
      content_settings::ContentSettingConstraints(when));
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::ADS),
            CONTENT_SETTING_ALLOW);
  EXPECT_EQ(map->GetDefaultLastModified(ContentSettingsType::ADS), when);
  map->SetDefaultContentSetting(ContentSettingsType::ADS,
                                CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(map->GetDefaultContentSetting(ContentSettingsType::ADS),
            CONTENT_SETTING_BLOCK);
}

// The cases pair each rule with its near miss: a subdomain at any depth against a mere suffix, and
// an exact host against another scheme or a subdomain.
TEST(ContentSettingsPatternTest, Matching) {
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  } cases[] = {
      {"*", "https://any.org/", true},
      {"[*.]a.com", "http://a.com/", true},
      {"[*.]a.com", "https://x.y.a.com/", true},
      {"[*.]a.com", "https://ba.com/", false},
      {"https://a.com", "https://a.com/x", true},
      {"https://a.com", "http://a.com/", false},
      {"https://a.com", "https://b.a.com/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ContentSettingsPattern::FromString(c.pattern).Matches(GURL(c.url)),
        c.matches)
        << c.pattern << " " << c.url;
  }
  // A path isn't part of a pattern, so the slash makes the text invalid.
  EXPECT_FALSE(ContentSettingsPattern::FromString("a.com/path").IsValid());
}

}  // namespace
