/*
 * Keeps a registry of components and runs their updates through an update client, on one sequence.
 * Updates start either from a repeating timer, which sends the idle components as one background
 * check, or from an on-demand request for a single id, and both paths end in OnUpdateComplete().
 * The set of updating ids ties them together: an id in it isn't sent again, and its unregistration
 * is queued until its update completes. The separate id list preserves registration order, which
 * the map, sorted by id, can't.
 */
#include "components/component_updater/crx_update_service.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace component_updater {

ComponentRegistration::ComponentRegistration() = default;
ComponentRegistration::ComponentRegistration(
    std::string app_id,
    std::string name,
    base::Version version,
    scoped_refptr<update_client::CrxInstaller> installer)
    : app_id(std::move(app_id)),
      name(std::move(name)),
      version(std::move(version)),
      installer(std::move(installer)) {}
ComponentRegistration::ComponentRegistration(const ComponentRegistration&) =
    default;
ComponentRegistration& ComponentRegistration::operator=(
    const ComponentRegistration&) = default;
ComponentRegistration::~ComponentRegistration() = default;

CrxUpdateService::CrxUpdateService(
    scoped_refptr<update_client::UpdateClient> update_client)
    : update_client_(std::move(update_client)) {}

CrxUpdateService::~CrxUpdateService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// Registering a known id replaces its data but keeps its place in the order and leaves the timer
// alone.
bool CrxUpdateService::RegisterComponent(
    const ComponentRegistration& component) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (component.app_id.empty() || !component.version.IsValid() ||
      !component.installer) {
    return false;
  }
  auto it = components_.find(component.app_id);
  if (it != components_.end()) {
    it->second = component;
    return true;
  }
  components_.emplace(component.app_id, component);
  components_order_.push_back(component.app_id);
  // Holds only when the registry was empty before, so later registrations don't restart the
  // period. The raw `this` can't outlive the service, because timer_ is a member and drops its
  // task when destroyed.
  if (components_.size() == 1) {
    timer_.Start(FROM_HERE, kUpdateCheckPeriod, this,
                 &CrxUpdateService::OnTimer);
  }
  return true;
}

// True means accepted, not finished: while the id is updating, it stays registered and
// OnUpdateComplete() removes it.
bool CrxUpdateService::UnregisterComponent(const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!components_.contains(id)) {
    return false;
  }
  if (updating_.contains(id)) {
    // Repeated requests during one update queue the id once.
    if (std::find(components_pending_unregistration_.begin(),
                  components_pending_unregistration_.end(),
                  id) == components_pending_unregistration_.end()) {
      components_pending_unregistration_.push_back(id);
    }
    return true;
  }
  DoUnregisterComponent(id);
  return true;
}

std::vector<std::string> CrxUpdateService::GetComponentIDs() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return components_order_;
}

OnDemandUpdater& CrxUpdateService::GetOnDemandUpdater() {
  return *this;
}

void CrxUpdateService::OnDemandUpdate(const std::string& id,
                                      Priority priority,
                                      update_client::Callback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<update_client::Error> refusal;
  if (!components_.contains(id)) {
    refusal = update_client::Error::INVALID_ARGUMENT;
  } else if (updating_.contains(id)) {
    refusal = update_client::Error::UPDATE_IN_PROGRESS;
  }
  // The refusal is posted, so the caller's callback doesn't run before OnDemandUpdate() returns.
  if (refusal) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), *refusal));
    return;
  }
  // Marked before the call, so that a completion arriving during Update() would still find the id
  // to erase.
  updating_.insert(id);
  update_client_->Update(
      {id}, priority == Priority::FOREGROUND,
      base::BindOnce(&CrxUpdateService::OnUpdateComplete,
                     weak_factory_.GetWeakPtr(), std::vector<std::string>{id},
                     std::move(callback)));
}

const ComponentRegistration* CrxUpdateService::GetRegistrationForTesting(
    const std::string& id) const {
  auto it = components_.find(id);
  return it == components_.end() ? nullptr : &it->second;
}

void CrxUpdateService::DoUnregisterComponent(const std::string& id) {
  auto it = components_.find(id);
  if (it == components_.end()) {
    return;
  }
  // Erasing the entry drops the registry's reference, so this one keeps the installer alive for
  // Uninstall(), which runs once the registry and timer are up to date.
  scoped_refptr<update_client::CrxInstaller> installer = it->second.installer;
  components_.erase(it);
  std::erase(components_order_, id);
  if (components_.empty()) {
    timer_.Stop();
  }
  installer->Uninstall();
}

void CrxUpdateService::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<std::string> ids;
  for (const std::string& id : components_order_) {
    if (!updating_.contains(id)) {
      ids.push_back(id);
    }
  }
  // With every component busy there is nothing to check, and the timer simply tries again next
  // period.
  if (ids.empty()) {
    return;
  }
  updating_.insert(ids.begin(), ids.end());
  update_client_->Update(ids, /*is_foreground=*/false,
                         base::BindOnce(&CrxUpdateService::OnUpdateComplete,
                                        weak_factory_.GetWeakPtr(), ids,
                                        update_client::Callback()));
}

// Bound through a weak pointer, so a completion after the service is gone does nothing.
void CrxUpdateService::OnUpdateComplete(std::vector<std::string> ids,
                                        update_client::Callback callback,
                                        update_client::Error error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const std::string& id : ids) {
    updating_.erase(id);
  }
  std::vector<std::string> pending;
  // The queue is emptied first because the loop puts back ids that another update still holds.
  std::swap(pending, components_pending_unregistration_);
  for (const std::string& id : pending) {
    if (updating_.contains(id)) {
      components_pending_unregistration_.push_back(id);
    } else {
      DoUnregisterComponent(id);
    }
  }
  // Runs last, so the callback sees the finished ids idle and their queued removals done.
  if (callback) {
    std::move(callback).Run(error);
  }
}

}  // namespace component_updater
