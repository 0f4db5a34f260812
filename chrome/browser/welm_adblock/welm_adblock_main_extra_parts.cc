#include "chrome/browser/welm_adblock/welm_adblock_main_extra_parts.h"

#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"

namespace welm_adblock {

void WelmAdblockMainExtraParts::PostProfileInit(Profile* profile,
                                                bool is_initial_profile) {
  MigrateFromUblock(profile);
}

void WelmAdblockMainExtraParts::PostBrowserStart() {
  // The first call loads the engine (and, after the first load, starts the
  // list updater); the blocking hooks find it ready.
  WelmAdblockService::GetInstance();
}

}  // namespace welm_adblock
