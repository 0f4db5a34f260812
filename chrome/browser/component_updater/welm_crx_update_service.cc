/*
 * Narrows component registration to the Widevine CDM and leaves the rest to the base service. A
 * registration passes a completeness check, then an id check, and then drops any pending removal
 * of that id before the base class takes it.
 */
#include "chrome/browser/component_updater/welm_crx_update_service.h"

#include <string_view>

#include "base/logging.h"
#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"

namespace component_updater {

bool WelmCrxUpdateService::RegisterComponent(
    const ComponentRegistration& component) {
  if (component.app_id.empty() || !component.version.IsValid() ||
      !component.installer) {
    return false;
  }
  // Whole ids are compared by content, so another case or one extra character is refused.
  if (component.app_id != std::string_view(kWidevineCdmComponentId)) {
    VLOG(1) << "Component not allowed in Welm: " << component.app_id;
    return false;
  }
  // Otherwise an unregistration deferred behind a running update would undo
  // this registration.
  std::erase(components_pending_unregistration_, component.app_id);
  return CrxUpdateService::RegisterComponent(component);
}

std::unique_ptr<ComponentUpdateService> WelmComponentUpdateServiceFactory(
    scoped_refptr<update_client::UpdateClient> update_client) {
  return std::make_unique<WelmCrxUpdateService>(std::move(update_client));
}

}  // namespace component_updater
