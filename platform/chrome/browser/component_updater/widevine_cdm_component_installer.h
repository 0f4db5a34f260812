// Stand-in for the platform's Widevine CDM component installer registration.
#ifndef CHROME_BROWSER_COMPONENT_UPDATER_WIDEVINE_CDM_COMPONENT_INSTALLER_H_
#define CHROME_BROWSER_COMPONENT_UPDATER_WIDEVINE_CDM_COMPONENT_INSTALLER_H_

#include "base/functional/callback.h"

namespace component_updater {

class ComponentUpdateService;

// The public id of the Widevine CDM component.
inline constexpr char kWidevineCdmComponentId[] =
    "oimompecagnajdejgnnjijobebaeigek";

// Registers the Widevine installer with |cus|. As on the platform, registration
// is asynchronous: it first looks for an installed version and then registers
// on the calling sequence, after which |callback| runs. |cus| must outlive the
// registration.
void RegisterWidevineCdmComponent(
    ComponentUpdateService* cus,
    base::OnceClosure callback = base::OnceClosure());

}  // namespace component_updater

#endif  // CHROME_BROWSER_COMPONENT_UPDATER_WIDEVINE_CDM_COMPONENT_INSTALLER_H_
