/*
 * Maps preference names to callbacks and registers itself with the PrefService under each name;
 * the service calls OnPreferenceChanged, which runs the matching callback. observers_ mirrors
 * those registrations, so Add and Remove change both sides together. Init must come before Add,
 * and the service must still be alive when registrations are removed.
 */
#include "components/prefs/pref_change_registrar.h"

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"

PrefChangeRegistrar::PrefChangeRegistrar() = default;

PrefChangeRegistrar::~PrefChangeRegistrar() {
  RemoveAll();
}

void PrefChangeRegistrar::Init(PrefService* service) {
  DCHECK(IsEmpty() || service_ == service);
  service_ = service;
}

void PrefChangeRegistrar::Reset() {
  // Must come before service_ is cleared, as unregistering goes through it.
  RemoveAll();
  service_ = nullptr;
}

// Wraps the closure in a callback that drops the name; the checks are left to the other overload.
void PrefChangeRegistrar::Add(std::string_view path,
                              const base::RepeatingClosure& obs) {
  Add(path, base::BindRepeating([](const base::RepeatingClosure& closure,
                                   const std::string&) { closure.Run(); },
                                obs));
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const NamedChangeCallback& obs) {
  if (!service_) {
    LOG(ERROR) << "PrefChangeRegistrar::Add before Init: " << path;
    return;
  }
  if (IsObserved(path)) {
    LOG(ERROR) << "Already registered for " << path;
    return;
  }
  observers_.emplace(std::string(path), obs);
  service_->AddPrefObserver(path, this);
}

void PrefChangeRegistrar::Remove(std::string_view path) {
  const auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  service_->RemovePrefObserver(path, this);
  observers_.erase(it);
}

// With no entries service_ is not touched, so destruction before Init or after Reset works.
void PrefChangeRegistrar::RemoveAll() {
  for (const auto& [path, callback] : observers_) {
    service_->RemovePrefObserver(path, this);
  }
  observers_.clear();
}

bool PrefChangeRegistrar::IsEmpty() const {
  return observers_.empty();
}

bool PrefChangeRegistrar::IsObserved(std::string_view pref) {
  return observers_.find(pref) != observers_.end();
}

void PrefChangeRegistrar::OnPreferenceChanged(PrefService* service,
                                              const std::string& pref_name) {
  const auto it = observers_.find(pref_name);
  if (it == observers_.end()) {
    return;
  }
  // The callback may remove itself: run a copy.
  NamedChangeCallback callback = it->second;
  callback.Run(pref_name);
}
