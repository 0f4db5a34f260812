// The ad blocker's start-up steps: every profile, as it finishes loading, gets
// the one-time migration of the earlier blocker extension's state; once the
// browser has started, the ad-block service loads its engine. Owned by the
// browser's main parts; UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_MAIN_EXTRA_PARTS_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_MAIN_EXTRA_PARTS_H_

#include "chrome/browser/chrome_browser_main_extra_parts.h"

namespace welm_adblock {

class WelmAdblockMainExtraParts : public ChromeBrowserMainExtraParts {
 public:
  void PostProfileInit(Profile* profile, bool is_initial_profile) override;
  void PostBrowserStart() override;
};

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_MAIN_EXTRA_PARTS_H_
