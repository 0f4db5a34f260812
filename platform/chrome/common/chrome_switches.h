// Stand-in for the platform's chrome switches used by the launcher.
#ifndef CHROME_COMMON_CHROME_SWITCHES_H_
#define CHROME_COMMON_CHROME_SWITCHES_H_

namespace switches {

inline constexpr char kUserDataDir[] = "user-data-dir";
inline constexpr char kIncognito[] = "incognito";
// When the toolbar shows the profile (avatar) button, and its values.
inline constexpr char kShowAvatarButton[] = "show-avatar-button";
inline constexpr char kShowAvatarButtonAlways[] = "always";
inline constexpr char kShowAvatarButtonIncognitoAndGuest[] = "incognito-and-guest";
inline constexpr char kShowAvatarButtonNever[] = "never";

}  // namespace switches

#endif  // CHROME_COMMON_CHROME_SWITCHES_H_
