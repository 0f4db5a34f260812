// Stand-in for the platform's chrome switches used by the launcher.
#ifndef CHROME_COMMON_CHROME_SWITCHES_H_
#define CHROME_COMMON_CHROME_SWITCHES_H_

namespace switches {

inline constexpr char kUserDataDir[] = "user-data-dir";
inline constexpr char kIncognito[] = "incognito";

}  // namespace switches

#endif  // CHROME_COMMON_CHROME_SWITCHES_H_
