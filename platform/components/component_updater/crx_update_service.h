// Stand-in for the platform's CrxUpdateService: the component update service
// over an update client, with its periodic background check.
#ifndef COMPONENTS_COMPONENT_UPDATER_CRX_UPDATE_SERVICE_H_
#define COMPONENTS_COMPONENT_UPDATER_CRX_UPDATE_SERVICE_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/component_updater/component_updater_service.h"

namespace component_updater {

// Owned by the browser process; UI thread only.
class CrxUpdateService : public ComponentUpdateService, public OnDemandUpdater {
 public:
  // Period of the background check of every registered component.
  static constexpr base::TimeDelta kUpdateCheckPeriod = base::Hours(5);

  explicit CrxUpdateService(
      scoped_refptr<update_client::UpdateClient> update_client);
  CrxUpdateService(const CrxUpdateService&) = delete;
  CrxUpdateService& operator=(const CrxUpdateService&) = delete;
  ~CrxUpdateService() override;

  // ComponentUpdateService:
  bool RegisterComponent(const ComponentRegistration& component) override;
  bool UnregisterComponent(const std::string& id) override;
  std::vector<std::string> GetComponentIDs() const override;
  OnDemandUpdater& GetOnDemandUpdater() override;

  // OnDemandUpdater:
  void OnDemandUpdate(const std::string& id,
                      Priority priority,
                      update_client::Callback callback) override;

  bool IsTimerRunningForTesting() const { return timer_.IsRunning(); }
  const ComponentRegistration* GetRegistrationForTesting(
      const std::string& id) const;

 protected:
  // Ids whose unregistration waits for their running update to finish.
  std::vector<std::string> components_pending_unregistration_;

 private:
  void DoUnregisterComponent(const std::string& id);
  void OnTimer();
  void OnUpdateComplete(std::vector<std::string> ids,
                        update_client::Callback callback,
                        update_client::Error error);

  SEQUENCE_CHECKER(sequence_checker_);

  const scoped_refptr<update_client::UpdateClient> update_client_;
  std::map<std::string, ComponentRegistration> components_;
  std::vector<std::string> components_order_;
  // Update items: the ids with an update running.
  std::set<std::string> updating_;
  base::RepeatingTimer timer_;

  base::WeakPtrFactory<CrxUpdateService> weak_factory_{this};
};

}  // namespace component_updater

#endif  // COMPONENTS_COMPONENT_UPDATER_CRX_UPDATE_SERVICE_H_
