/*
 * Records each preference's default in a DefaultPrefStore and its nonzero flags in a side map. The
 * type of the default becomes the type of the preference: RegisterPreference fixes it, and
 * SetDefaultPrefValue can change just the value. Rejected calls are logged and leave the registry
 * as it was.
 */
#include "components/prefs/pref_registry.h"

#include "base/check.h"
#include "base/logging.h"

PrefRegistry::PrefRegistry()
    : defaults_(base::MakeRefCounted<DefaultPrefStore>()) {}

PrefRegistry::~PrefRegistry() = default;

uint32_t PrefRegistry::GetRegistrationFlags(std::string_view pref_name) const {
  const auto it = registration_flags_.find(pref_name);
  return it == registration_flags_.end() ? NO_REGISTRATION_FLAGS : it->second;
}

scoped_refptr<PrefStore> PrefRegistry::defaults() {
  return defaults_;
}

PrefRegistry::const_iterator PrefRegistry::begin() const {
  return defaults_->begin();
}

PrefRegistry::const_iterator PrefRegistry::end() const {
  return defaults_->end();
}

void PrefRegistry::SetDefaultPrefValue(std::string_view pref_name,
                                       base::Value value) {
  const base::Value* current = nullptr;
  if (!defaults_->GetValue(pref_name, &current)) {
    LOG(ERROR) << "Setting default for unregistered pref: " << pref_name;
    return;
  }
  // The match is exact: integer 2 is refused for a double preference, although PrefService
  // converts it when setting a user value.
  if (current->type() != value.type()) {
    LOG(ERROR) << "Wrong type for new default of " << pref_name << ": "
               << value.type() << " instead of " << current->type();
    return;
  }
  defaults_->ReplaceDefaultValue(pref_name, std::move(value));
}

void PrefRegistry::RegisterPreference(std::string_view path,
                                      base::Value default_value,
                                      uint32_t flags) {
  if (default_value.is_none()) {
    LOG(ERROR) << "Trying to register pref " << path
               << " without a typed default";
    return;
  }
  // The null result pointer asks for existence only.
  if (defaults_->GetValue(path, nullptr)) {
    LOG(ERROR) << "Trying to register a previously registered pref: " << path;
    return;
  }
  defaults_->SetDefaultValue(path, std::move(default_value));
  // Zero needs no entry, because GetRegistrationFlags returns NO_REGISTRATION_FLAGS for names it
  // does not find.
  if (flags != NO_REGISTRATION_FLAGS) {
    registration_flags_.emplace(std::string(path), flags);
  }
}
