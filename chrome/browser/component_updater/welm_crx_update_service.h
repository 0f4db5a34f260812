// The component update service of Welm: the platform's CrxUpdateService with a
// guard on registration that admits the Widevine CDM component only. Owned by
// the browser process; UI thread only.
#ifndef CHROME_BROWSER_COMPONENT_UPDATER_WELM_CRX_UPDATE_SERVICE_H_
#define CHROME_BROWSER_COMPONENT_UPDATER_WELM_CRX_UPDATE_SERVICE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "components/component_updater/crx_update_service.h"

namespace component_updater {

class WelmCrxUpdateService : public CrxUpdateService {
 public:
  using CrxUpdateService::CrxUpdateService;

  // ComponentUpdateService:
  bool RegisterComponent(const ComponentRegistration& component) override;
};

// What the browser process creates in place of the platform's service.
std::unique_ptr<ComponentUpdateService> WelmComponentUpdateServiceFactory(
    scoped_refptr<update_client::UpdateClient> update_client);

}  // namespace component_updater

#endif  // CHROME_BROWSER_COMPONENT_UPDATER_WELM_CRX_UPDATE_SERVICE_H_
