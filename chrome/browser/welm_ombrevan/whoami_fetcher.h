// Asks the Ombrevan account service who is signed in on its web pages, with
// the profile's cookies, and reads the answer. Any failure reads as not signed
// in. UI thread.
#ifndef CHROME_BROWSER_WELM_OMBREVAN_WHOAMI_FETCHER_H_
#define CHROME_BROWSER_WELM_OMBREVAN_WHOAMI_FETCHER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "url/gurl.h"

class Profile;

struct WhoamiResult {
  bool signed_in = false;
  std::string identity_id;
  std::string name;
  std::string email;
};

inline constexpr size_t kWhoamiMaxBodySize = 65536;
inline constexpr base::TimeDelta kWhoamiTimeout = base::Seconds(10);

using WhoamiCallback = base::OnceCallback<void(WhoamiResult)>;

// Asks "/sessions/whoami" on `accounts_url`'s origin. The callback always
// runs, never inside this call.
void FetchWhoami(Profile* profile,
                 const GURL& accounts_url,
                 WhoamiCallback callback);

// The empty result unless `body` is a JSON object naming an active identity.
WhoamiResult ParseWhoamiReply(std::string_view body);

#endif  // CHROME_BROWSER_WELM_OMBREVAN_WHOAMI_FETCHER_H_
