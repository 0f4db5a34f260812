/*
 * Stores a default per setting type and a list of pattern rules, and resolves a pair of URLs to a
 * value. A lookup scans the rules for the most specific match and falls back to the type's
 * default, which is the built-in one until another is set. Writes for specific sites end in
 * SetWebsiteSettingCustomScope(), which keeps at most one rule per type and pattern pair, while a
 * wildcard pair given to SetContentSettingCustomScope() changes the default instead.
 */
#include "components/content_settings/core/browser/host_content_settings_map.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "url/gurl.h"

namespace {

ContentSetting InitialDefault(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::ADS:
      return CONTENT_SETTING_BLOCK;
  }
  return CONTENT_SETTING_BLOCK;
}

}  // namespace

HostContentSettingsMap::HostContentSettingsMap() = default;
HostContentSettingsMap::~HostContentSettingsMap() = default;

ContentSetting HostContentSettingsMap::GetDefaultContentSetting(
    ContentSettingsType type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = defaults_.find(type);
  return it == defaults_.end() ? InitialDefault(type) : it->second.setting;
}

void HostContentSettingsMap::SetDefaultContentSetting(ContentSettingsType type,
                                                      ContentSetting setting) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The built-in value is stored in place of DEFAULT, so lookups needn't resolve it again. The
  // entry remains, and so does its modification time.
  if (setting == CONTENT_SETTING_DEFAULT)
    setting = InitialDefault(type);
  defaults_[type] = {setting, base::Time::Now()};
}

base::Value HostContentSettingsMap::GetWebsiteSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Rule* best = nullptr;
  for (const Rule& rule : rules_) {
    if (rule.type != type || !rule.primary.Matches(primary_url) ||
        !rule.secondary.Matches(secondary_url)) {
      continue;
    }
    // A longer host is more specific; among equals the later rule wins.
    if (!best ||
        rule.primary.ToString().size() >= best->primary.ToString().size())
      best = &rule;
  }
  if (best)
    return best->value.Clone();
  // The enum is stored as an integer, which is what GetContentSetting() expects to read back.
  return base::Value(GetDefaultContentSetting(type));
}

// A stored value that isn't an integer has no meaning as a ContentSetting and reads as DEFAULT.
ContentSetting HostContentSettingsMap::GetContentSetting(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType type) const {
  base::Value value = GetWebsiteSetting(primary_url, secondary_url, type);
  if (!value.is_int())
    return CONTENT_SETTING_DEFAULT;
  return static_cast<ContentSetting>(value.GetInt());
}

void HostContentSettingsMap::SetContentSettingCustomScope(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType type,
    ContentSetting setting,
    const content_settings::ContentSettingConstraints& constraints) {
  if (primary_pattern.MatchesAllHosts() &&
      secondary_pattern.MatchesAllHosts()) {
    SetDefaultContentSetting(type, setting);
    // Must follow the call above, which stamps the current time; the constraints' creation time
    // replaces it.
    defaults_[type].last_modified = constraints.created_at();
    return;
  }
  // DEFAULT becomes an empty value, which the callee takes as a request to remove the rule.
  SetWebsiteSettingCustomScope(
      primary_pattern, secondary_pattern, type,
      setting == CONTENT_SETTING_DEFAULT ? base::Value() : base::Value(setting),
      constraints);
}

void HostContentSettingsMap::SetWebsiteSettingCustomScope(
    const ContentSettingsPattern& primary_pattern,
    const ContentSettingsPattern& secondary_pattern,
    ContentSettingsType type,
    base::Value value,
    const content_settings::ContentSettingConstraints& constraints) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!primary_pattern.IsValid() || !secondary_pattern.IsValid())
    return;
  // The old rule goes even when a new one follows, so a rewritten rule moves to the end and wins
  // ties against older ones.
  std::erase_if(rules_, [&](const Rule& rule) {
    return rule.type == type && rule.primary == primary_pattern &&
           rule.secondary == secondary_pattern;
  });
  if (!value.is_none())
    rules_.push_back(
        {primary_pattern, secondary_pattern, type, std::move(value)});
}

// A primary URL that is invalid or has no host yields an invalid pattern, and the call then
// changes nothing.
void HostContentSettingsMap::SetContentSettingDefaultScope(
    const GURL& primary_url,
    const GURL& secondary_url,
    ContentSettingsType type,
    ContentSetting setting) {
  SetContentSettingCustomScope(ContentSettingsPattern::FromURL(primary_url),
                               ContentSettingsPattern::Wildcard(), type,
                               setting);
}

base::Time HostContentSettingsMap::GetDefaultLastModified(
    ContentSettingsType type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = defaults_.find(type);
  return it == defaults_.end() ? base::Time() : it->second.last_modified;
}
