/*
 * Lets a caller edit a copy of a preference and writes it back on destruction. The first access
 * makes two copies of the starting value, one to edit and one to compare against.
 */
#include "components/prefs/scoped_user_pref_update.h"

#include "base/check.h"
#include "base/logging.h"
#include "components/prefs/pref_service.h"

ScopedUserPrefUpdateBase::ScopedUserPrefUpdateBase(PrefService* service,
                                                   std::string_view path,
                                                   base::Value::Type type)
    : service_(service), path_(path), type_(type) {
  DCHECK(service_);
}

ScopedUserPrefUpdateBase::~ScopedUserPrefUpdateBase() {
  // |value_| is unset if nobody asked for the value, so such an update writes nothing.
  if (value_ && *value_ != *original_) {
    service_->SetUserPrefValue(path_, std::move(*value_));
  }
}

base::Value* ScopedUserPrefUpdateBase::GetValueOfType() {
  if (!value_) {
    const PrefService::Preference* pref = service_->FindPreference(path_);
    const base::Value* start = nullptr;
    if (pref && pref->GetType() == type_) {
      start = service_->GetUserPrefValue(path_);
      if (!start) {
        start = service_->GetDefaultPrefValue(path_);
      }
    } else {
      LOG(ERROR) << "Trying to update pref " << path_
                 << " that is unregistered or not a " << type_;
    }
    // With no starting value, or after the error above, the caller still gets an empty value of
    // the requested type.
    original_ = start ? start->Clone() : base::Value(type_);
    value_ = original_->Clone();
  }
  return &*value_;
}
