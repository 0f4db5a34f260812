#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/version.h"
#include "components/component_updater/component_updater_service.h"

namespace component_updater {

namespace {

class WidevineCdmInstaller : public update_client::CrxInstaller {
 private:
  ~WidevineCdmInstaller() override = default;
};

void DoRegister(ComponentUpdateService* cus, base::OnceClosure callback) {
  // No installed copy in this stand-in: the platform registers such a component
  // at version 0.
  cus->RegisterComponent(ComponentRegistration(
      kWidevineCdmComponentId, "Widevine Content Decryption Module",
      base::Version("0.0.0.0"), base::MakeRefCounted<WidevineCdmInstaller>()));
  // The callback is optional: the header defaults it to a null closure, and running a null
  // OnceClosure crashes.
  if (callback) {
    std::move(callback).Run();
  }
}

}  // namespace

void RegisterWidevineCdmComponent(ComponentUpdateService* cus,
                                  base::OnceClosure callback) {
  // Posting means that |callback| cannot run before this function returns.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DoRegister, cus, std::move(callback)));
}

}  // namespace component_updater
