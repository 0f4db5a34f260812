#include "chrome/browser/welm_adblock/welm_adblock_main_extra_parts.h"

#include "base/functional/bind.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"

namespace welm_adblock {

void WelmAdblockMainExtraParts::PostProfileInit(Profile* profile,
                                                bool is_initial_profile) {
  MigrateFromUblock(profile);
}

void WelmAdblockMainExtraParts::PostBrowserStart() {
  // The updater is known before the first load ends, so that the load starts
  // it.
  RegisterWelmAdblockListUpdater(base::BindRepeating(&AnyProfileBlocksAds));
  // The first call loads the engine; the blocking hooks find it ready.
  WelmAdblockService::GetInstance();
}

}  // namespace welm_adblock
