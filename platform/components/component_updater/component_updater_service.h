// Stand-in for the platform's component update service: the registry of
// updatable components and their on-demand updates.
#ifndef COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
#define COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/version.h"
#include "components/update_client/update_client.h"

namespace component_updater {

struct ComponentRegistration {
  ComponentRegistration();
  ComponentRegistration(std::string app_id,
                        std::string name,
                        base::Version version,
                        scoped_refptr<update_client::CrxInstaller> installer);
  ComponentRegistration(const ComponentRegistration&);
  ComponentRegistration& operator=(const ComponentRegistration&);
  ~ComponentRegistration();

  std::string app_id;
  std::string name;
  base::Version version;
  scoped_refptr<update_client::CrxInstaller> installer;
};

class OnDemandUpdater {
 public:
  enum class Priority { BACKGROUND = 0, FOREGROUND = 1 };

  virtual ~OnDemandUpdater() = default;

  // Checks |id| for an update now; |callback| receives the outcome on the
  // caller's sequence.
  virtual void OnDemandUpdate(const std::string& id,
                              Priority priority,
                              update_client::Callback callback) = 0;
};

// Lives on the UI thread, owned by the browser process.
class ComponentUpdateService {
 public:
  virtual ~ComponentUpdateService() = default;

  // True when |component| is now registered (added, or its record replaced).
  virtual bool RegisterComponent(const ComponentRegistration& component) = 0;
  // False when |id| is not registered. An unregistration asked for while the
  // component is being updated is carried out when that update has finished.
  virtual bool UnregisterComponent(const std::string& id) = 0;
  // Registered ids, in registration order.
  virtual std::vector<std::string> GetComponentIDs() const = 0;
  virtual OnDemandUpdater& GetOnDemandUpdater() = 0;
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_COMPONENT_UPDATER_SERVICE_H_
