// Stand-in for the platform's
// components/content_settings/core/common/content_settings.h and
// content_settings_types.h: the values a content setting takes and the setting
// types used here.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_

#include "base/time/time.h"

enum ContentSetting {
  CONTENT_SETTING_DEFAULT = 0,
  CONTENT_SETTING_ALLOW = 1,
  CONTENT_SETTING_BLOCK = 2,
  CONTENT_SETTING_ASK = 3,
};

enum class ContentSettingsType {
  // Registered under the name "subresource-filter"; block by default.
  ADS,
};

namespace content_settings {

// How a setting was made; the stand-in keeps only when.
class ContentSettingConstraints {
 public:
  explicit ContentSettingConstraints(base::Time now = base::Time::Now())
      : created_at_(now) {}
  base::Time created_at() const { return created_at_; }

 private:
  base::Time created_at_;
};

}  // namespace content_settings

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_H_
