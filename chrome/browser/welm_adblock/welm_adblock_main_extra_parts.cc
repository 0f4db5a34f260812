#include "chrome/browser/welm_adblock/welm_adblock_main_extra_parts.h"

#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"

namespace welm_adblock {

void WelmAdblockMainExtraParts::PostProfileInit(Profile* profile,
                                                bool is_initial_profile) {
  MigrateFromUblock(profile);
}

}  // namespace welm_adblock
