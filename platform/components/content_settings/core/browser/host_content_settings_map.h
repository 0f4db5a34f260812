// Stand-in for the platform's HostContentSettingsMap: one profile's content
// settings, a default per setting type and per-site exceptions. Held in memory
// (the platform keeps it in the profile's preferences). Used on the UI thread;
// shared by reference with whoever reads settings.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_

#include <map>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_pattern.h"

class GURL;

class HostContentSettingsMap
    : public base::RefCountedThreadSafe<HostContentSettingsMap> {
 public:
  // With every type at its registered initial default.
  HostContentSettingsMap();
  HostContentSettingsMap(const HostContentSettingsMap&) = delete;
  HostContentSettingsMap& operator=(const HostContentSettingsMap&) = delete;

  ContentSetting GetDefaultContentSetting(ContentSettingsType type) const;
  // CONTENT_SETTING_DEFAULT restores the registered initial default.
  void SetDefaultContentSetting(ContentSettingsType type,
                                ContentSetting setting);

  // The value that applies to the pair of URLs: the most specific matching
  // exception, else the default. An integer ContentSetting, or whatever
  // SetWebsiteSettingCustomScope stored.
  base::Value GetWebsiteSetting(const GURL& primary_url,
                                const GURL& secondary_url,
                                ContentSettingsType type) const;
  ContentSetting GetContentSetting(const GURL& primary_url,
                                   const GURL& secondary_url,
                                   ContentSettingsType type) const;

  // Wildcard primary and secondary patterns set the default.
  // CONTENT_SETTING_DEFAULT removes the exception.
  void SetContentSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType type,
      ContentSetting setting,
      const content_settings::ContentSettingConstraints& constraints =
          content_settings::ContentSettingConstraints());
  void SetWebsiteSettingCustomScope(
      const ContentSettingsPattern& primary_pattern,
      const ContentSettingsPattern& secondary_pattern,
      ContentSettingsType type,
      base::Value value,
      const content_settings::ContentSettingConstraints& constraints =
          content_settings::ContentSettingConstraints());
  // An exception for the primary URL's site, any secondary site.
  void SetContentSettingDefaultScope(const GURL& primary_url,
                                     const GURL& secondary_url,
                                     ContentSettingsType type,
                                     ContentSetting setting);

  // When the default of `type` was last set; null when never.
  base::Time GetDefaultLastModified(ContentSettingsType type) const;

 private:
  friend class base::RefCountedThreadSafe<HostContentSettingsMap>;
  ~HostContentSettingsMap();

  struct Rule {
    ContentSettingsPattern primary;
    ContentSettingsPattern secondary;
    ContentSettingsType type;
    base::Value value;
  };
  struct Default {
    ContentSetting setting;
    base::Time last_modified;
  };

  SEQUENCE_CHECKER(sequence_checker_);
  std::map<ContentSettingsType, Default> defaults_;
  std::vector<Rule> rules_;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_BROWSER_HOST_CONTENT_SETTINGS_MAP_H_
