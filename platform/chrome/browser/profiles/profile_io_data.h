// Stand-in for the platform's ProfileIOData: which URL schemes the browser
// itself handles.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_IO_DATA_H_
#define CHROME_BROWSER_PROFILES_PROFILE_IO_DATA_H_

#include <string_view>

class ProfileIOData {
 public:
  // |scheme| must be in lower case.
  static bool IsHandledProtocol(std::string_view scheme);
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_IO_DATA_H_
