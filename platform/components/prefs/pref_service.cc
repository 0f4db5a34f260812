/*
 * Combines up to four stores into one effective value per preference, taking the first usable
 * value from managed, user, recommended and default in that order. Reads go through
 * FindPreference, which knows the registered type, and then GetEffectiveValue; writes are
 * type-checked and go to the user store alone. Each store has a StoreObserver that reports changes
 * to OnStoreValueChanged, which tells the preference's observers unless a higher store hides the
 * change. Preferences must be registered before they are read or written; otherwise the call logs
 * an error and yields an empty value or does nothing.
 */
#include "components/prefs/pref_service.h"

#include <utility>

#include "base/check.h"
#include "base/json/values_util.h"
#include "base/logging.h"
#include "components/prefs/json_pref_store.h"

namespace {

bool TypeMatches(const base::Value& value, base::Value::Type type) {
  // An integer is a valid double: a hand-edited "2" for a double preference
  // means 2.0.
  return value.type() == type ||
         (type == base::Value::Type::DOUBLE && value.is_int());
}

const base::Value& EmptyValueOfType(base::Value::Type type) {
  // Indexed by the numeric value of Type, so the entries must stay in the order of that enum. They
  // are never deleted, which keeps references returned by GetString, GetDict and GetList valid for
  // the life of the process.
  static const base::Value* const kValues[] = {
      new base::Value(base::Value::Type::NONE),
      new base::Value(base::Value::Type::BOOLEAN),
      new base::Value(base::Value::Type::INTEGER),
      new base::Value(base::Value::Type::DOUBLE),
      new base::Value(base::Value::Type::STRING),
      new base::Value(base::Value::Type::BINARY),
      new base::Value(base::Value::Type::DICT),
      new base::Value(base::Value::Type::LIST),
  };
  return *kValues[static_cast<size_t>(type)];
}

}  // namespace

// Tells the service which of its stores a change came from.
class PrefService::StoreObserver : public PrefStore::Observer {
 public:
  StoreObserver(PrefService* service, PrefStore* store, Source source)
      : service_(service), store_(store), source_(source) {
    // Registration lasts as long as this object, so the store must outlive it; ~PrefService sees
    // to that by clearing store_observers_ first.
    store_->AddObserver(this);
  }
  StoreObserver(const StoreObserver&) = delete;
  StoreObserver& operator=(const StoreObserver&) = delete;
  ~StoreObserver() override { store_->RemoveObserver(this); }

  void OnPrefValueChanged(const std::string& key) override {
    service_->OnStoreValueChanged(source_, key);
  }
  // |succeeded| is ignored, because JsonPrefStore passes true even after a read error; the service
  // asks GetReadError instead. The other stores have no part in the service's initialization
  // status.
  void OnInitializationCompleted(bool succeeded) override {
    if (source_ == Source::kUser) {
      service_->OnUserStoreInitialized();
    }
  }

 private:
  const raw_ptr<PrefService> service_;
  const raw_ptr<PrefStore> store_;
  const Source source_;
};

// Preference
// ------------------------------------------------------------------------------------

PrefService::Preference::Preference(const PrefService* service,
                                    std::string name,
                                    base::Value::Type type)
    : name_(std::move(name)),
      type_(type),
      registration_flags_(service->pref_registry_->GetRegistrationFlags(name_)),
      pref_service_(service) {}

// GetEffectiveValue needs somewhere to put the source, which is of no interest here.
const base::Value* PrefService::Preference::GetValue() const {
  Source source;
  return pref_service_->GetEffectiveValue(name_, type_, &source);
}

const base::Value* PrefService::Preference::GetRecommendedValue() const {
  return pref_service_->GetValueFromSource(name_, type_, Source::kRecommended);
}

// A managed value of the wrong type does not count, since GetEffectiveValue passes over it. The
// preference then remains modifiable by the user.
bool PrefService::Preference::IsManaged() const {
  Source source;
  pref_service_->GetEffectiveValue(name_, type_, &source);
  return source == Source::kManaged;
}

bool PrefService::Preference::IsRecommended() const {
  Source source;
  pref_service_->GetEffectiveValue(name_, type_, &source);
  return source == Source::kRecommended;
}

// Looks at the user store alone, so this is true even while a managed value hides the user's.
// IsUserControlled is false in that case.
bool PrefService::Preference::HasUserSetting() const {
  return pref_service_->GetValueFromSource(name_, type_, Source::kUser) !=
         nullptr;
}

bool PrefService::Preference::IsUserControlled() const {
  Source source;
  pref_service_->GetEffectiveValue(name_, type_, &source);
  return source == Source::kUser;
}

// Asks where the value comes from, not what it is: a user value equal to the default makes this
// false.
bool PrefService::Preference::IsDefaultValue() const {
  Source source;
  pref_service_->GetEffectiveValue(name_, type_, &source);
  return source == Source::kDefault;
}

bool PrefService::Preference::IsUserModifiable() const {
  return !IsManaged();
}

// PrefService
// -----------------------------------------------------------------------------------

PrefService::PrefService(scoped_refptr<PrefRegistry> pref_registry,
                         scoped_refptr<PersistentPrefStore> user_prefs,
                         scoped_refptr<PrefStore> managed_prefs,
                         scoped_refptr<PrefStore> recommended_prefs,
                         ReadErrorCallback read_error_callback,
                         bool async)
    : pref_registry_(std::move(pref_registry)),
      default_pref_store_(pref_registry_->defaults()),
      user_pref_store_(std::move(user_prefs)),
      managed_pref_store_(std::move(managed_prefs)),
      recommended_pref_store_(std::move(recommended_prefs)),
      read_error_callback_(std::move(read_error_callback)) {
  // The user store is required, while the managed and recommended stores may be null and then get
  // no observer.
  DCHECK(user_pref_store_);
  if (managed_pref_store_) {
    store_observers_.push_back(std::make_unique<StoreObserver>(
        this, managed_pref_store_.get(), Source::kManaged));
  }
  store_observers_.push_back(std::make_unique<StoreObserver>(
      this, user_pref_store_.get(), Source::kUser));
  if (recommended_pref_store_) {
    store_observers_.push_back(std::make_unique<StoreObserver>(
        this, recommended_pref_store_.get(), Source::kRecommended));
  }
  store_observers_.push_back(std::make_unique<StoreObserver>(
      this, default_pref_store_.get(), Source::kDefault));
  // Comes last, because a synchronous read announces completion during this call and the user
  // store's observer must be in place to hear it.
  InitFromStorage(async);
}

// Builds a JsonPrefStore with its own file sequence; the parameters not given here take their
// defaults.
PrefService::PrefService(scoped_refptr<PrefRegistry> pref_registry,
                         const base::FilePath& user_prefs_file,
                         scoped_refptr<PrefStore> managed_prefs)
    : PrefService(std::move(pref_registry),
                  base::MakeRefCounted<JsonPrefStore>(user_prefs_file),
                  std::move(managed_prefs)) {}

PrefService::~PrefService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Unregisters from the stores while they are still held. Releasing the last reference to a
  // JsonPrefStore afterwards commits its pending changes.
  store_observers_.clear();
}

void PrefService::InitFromStorage(bool async) {
  // A store that was loaded before it was handed over is not read again; GetInitializationStatus
  // still tells how that read went.
  if (user_pref_store_->IsInitializationComplete()) {
    return;
  }
  if (async) {
    // Adapts the callback to the delegate interface. It holds its own copy of the callback, so it
    // does not depend on the service once created.
    class ReadErrorHandler : public PersistentPrefStore::ReadErrorDelegate {
     public:
      explicit ReadErrorHandler(ReadErrorCallback callback)
          : callback_(std::move(callback)) {}
      void OnError(PersistentPrefStore::PrefReadError error) override {
        if (callback_) {
          callback_.Run(error);
        }
      }

     private:
      ReadErrorCallback callback_;
    };
    // The store takes ownership of the handler. Until the read finishes, the status is WAITING and
    // getters see no user values from the file.
    user_pref_store_->ReadPrefsAsync(
        new ReadErrorHandler(read_error_callback_));
    return;
  }
  // The store has already announced completion when ReadPrefs returns, so here the error callback
  // comes after the init notification, whereas the asynchronous path reports the error first. It
  // runs inside the constructor.
  const PersistentPrefStore::PrefReadError error =
      user_pref_store_->ReadPrefs();
  if (error != PersistentPrefStore::PREF_READ_ERROR_NONE &&
      read_error_callback_) {
    read_error_callback_.Run(error);
  }
}

// Preference objects are made on first use and kept in prefs_map_. A name not found there is
// looked up in the default store, so a preference registered after the service was created is
// found as well. Null means unregistered, which callers must handle.
const PrefService::Preference* PrefService::FindPreference(
    std::string_view pref_name) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const auto it = prefs_map_.find(pref_name);
  if (it != prefs_map_.end()) {
    return &it->second;
  }
  const base::Value* default_value = nullptr;
  if (!default_pref_store_->GetValue(pref_name, &default_value)) {
    return nullptr;
  }
  // The default's type is fixed here for good, which works because the registry refuses a new
  // default of another type.
  const auto [inserted, unused] = prefs_map_.emplace(
      std::string(pref_name),
      Preference(this, std::string(pref_name), default_value->type()));
  return &inserted->second;
}

bool PrefService::IsManagedPreference(std::string_view pref_name) const {
  const Preference* pref = FindPreference(pref_name);
  return pref && pref->IsManaged();
}

bool PrefService::IsUserModifiablePreference(std::string_view pref_name) const {
  const Preference* pref = FindPreference(pref_name);
  return pref && pref->IsUserModifiable();
}

// True when a store other than the default one supplies the value, even if that value equals the
// default. Unregistered names give false.
bool PrefService::HasPrefPath(std::string_view path) const {
  const Preference* pref = FindPreference(path);
  return pref && !pref->IsDefaultValue();
}

// Returns null if the store is absent, has no such key or holds a value of the wrong type. The
// result points into the store, so it must not be kept across changes.
const base::Value* PrefService::GetValueFromSource(std::string_view path,
                                                   base::Value::Type type,
                                                   Source source) const {
  const PrefStore* store = nullptr;
  switch (source) {
    case Source::kManaged:
      store = managed_pref_store_.get();
      break;
    case Source::kUser:
      store = user_pref_store_.get();
      break;
    case Source::kRecommended:
      store = recommended_pref_store_.get();
      break;
    case Source::kDefault:
      store = default_pref_store_.get();
      break;
    case Source::kNone:
      break;
  }
  const base::Value* value = nullptr;
  if (!store || !store->GetValue(path, &value)) {
    return nullptr;
  }
  // Files can be edited by hand, so stored types are not taken for granted. A mismatch counts as
  // no value, letting GetEffectiveValue go on to the next store.
  if (!TypeMatches(*value, type)) {
    LOG(WARNING) << "Expected type for " << path << " is " << type
                 << " but got " << value->type() << "; the value is ignored";
    return nullptr;
  }
  return value;
}

// The order of the list is the order of precedence. If an integer preference has the string "7" in
// the managed store, 5 in the user store and 1 as default, the managed value is skipped, 5 is
// returned and |source| becomes kUser.
const base::Value* PrefService::GetEffectiveValue(std::string_view path,
                                                  base::Value::Type type,
                                                  Source* source) const {
  for (Source candidate : {Source::kManaged, Source::kUser,
                           Source::kRecommended, Source::kDefault}) {
    if (const base::Value* value = GetValueFromSource(path, type, candidate)) {
      *source = candidate;
      return value;
    }
  }
  *source = Source::kNone;
  return nullptr;
}

// Common path of the typed getters. Null stands for an unregistered name or a type that does not
// fit, and each getter turns it into an empty value of its own type.
const base::Value* PrefService::GetPreferenceValueChecked(
    std::string_view path,
    base::Value::Type type) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Preference* pref = FindPreference(path);
  if (!pref) {
    LOG(ERROR) << "Trying to read an unregistered pref: " << path;
    return nullptr;
  }
  // Integer preferences may be read as doubles, since base::Value::GetDouble converts an integer.
  // The opposite would lose the fraction and is refused.
  const bool compatible = pref->GetType() == type ||
                          (type == base::Value::Type::DOUBLE &&
                           pref->GetType() == base::Value::Type::INTEGER);
  if (!compatible) {
    LOG(ERROR) << "Pref " << path << " is of type " << pref->GetType()
               << ", read as " << type;
    return nullptr;
  }
  return pref->GetValue();
}

bool PrefService::GetBoolean(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::BOOLEAN);
  return value && value->GetBool();
}

int PrefService::GetInteger(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::INTEGER);
  return value ? value->GetInt() : 0;
}

double PrefService::GetDouble(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::DOUBLE);
  return value ? value->GetDouble() : 0.0;
}

// The reference leads into a store or to the shared empty string. Copy the text if it has to
// outlast a change of the preference.
const std::string& PrefService::GetString(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::STRING);
  return (value ? *value : EmptyValueOfType(base::Value::Type::STRING))
      .GetString();
}

// Text that does not convert to a path gives an empty path rather than the default.
base::FilePath PrefService::GetFilePath(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::STRING);
  return value ? base::ValueToFilePath(*value).value_or(base::FilePath())
               : base::FilePath();
}

const base::Value& PrefService::GetValue(std::string_view path) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Preference* pref = FindPreference(path);
  if (!pref) {
    LOG(ERROR) << "Trying to read an unregistered pref: " << path;
    return EmptyValueOfType(base::Value::Type::NONE);
  }
  // Dereferenced without a check: a registered preference has at least its default, whose type
  // matches by construction. Unlike the typed getters, this returns the value as stored, so a
  // double preference may yield an integer.
  return *pref->GetValue();
}

// As with GetString, the reference must not be kept across changes; copy with Clone to modify the
// contents.
const base::Value::Dict& PrefService::GetDict(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::DICT);
  return (value ? *value : EmptyValueOfType(base::Value::Type::DICT)).GetDict();
}

const base::Value::List& PrefService::GetList(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::LIST);
  return (value ? *value : EmptyValueOfType(base::Value::Type::LIST)).GetList();
}

// The number is stored as text. A user value of "12" gives 12, while "abc" passes the type check
// as a string but does not parse and gives 0, not the default.
int64_t PrefService::GetInt64(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::STRING);
  return value ? base::ValueToInt64(*value).value_or(0) : 0;
}

// Text that does not parse gives a null base::Time.
base::Time PrefService::GetTime(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::STRING);
  return value ? base::ValueToTime(*value).value_or(base::Time())
               : base::Time();
}

base::TimeDelta PrefService::GetTimeDelta(std::string_view path) const {
  const base::Value* value =
      GetPreferenceValueChecked(path, base::Value::Type::STRING);
  return value ? base::ValueToTimeDelta(*value).value_or(base::TimeDelta())
               : base::TimeDelta();
}

// Goes straight to the default store, ignoring the others. An unregistered name gives null without
// an error in the log.
const base::Value* PrefService::GetDefaultPrefValue(
    std::string_view path) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Value* value = nullptr;
  return default_pref_store_->GetValue(path, &value) ? value : nullptr;
}

// Null also when the user has set nothing or the stored value has the wrong type. A managed value
// does not hide the result.
const base::Value* PrefService::GetUserPrefValue(std::string_view path) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Preference* pref = FindPreference(path);
  if (!pref) {
    LOG(ERROR) << "Trying to get an unregistered pref: " << path;
    return nullptr;
  }
  return GetValueFromSource(path, pref->GetType(), Source::kUser);
}

void PrefService::Set(std::string_view path, const base::Value& value) {
  SetUserPrefValue(path, value.Clone());
}

// All setters end here. The write goes to the user store even if the preference is managed; the
// value is then kept but has no effect until the managed one is gone.
void PrefService::SetUserPrefValue(std::string_view path,
                                   base::Value new_value) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Preference* pref = FindPreference(path);
  if (!pref) {
    LOG(ERROR) << "Trying to write an unregistered pref: " << path;
    return;
  }
  // Keeps the stored type equal to the registered one: 2 set on a double preference is stored as
  // 2.0 and passes the check below.
  if (pref->GetType() == base::Value::Type::DOUBLE && new_value.is_int()) {
    new_value = base::Value(new_value.GetDouble());
  }
  if (pref->GetType() != new_value.type()) {
    LOG(ERROR) << "Trying to set pref " << path << " of type "
               << pref->GetType() << " to value of type " << new_value.type();
    return;
  }
  // With a JsonPrefStore, a changed value comes back through StoreObserver before this call
  // returns, so observers run inside the setter.
  user_pref_store_->SetValue(std::string(path), std::move(new_value),
                             GetWriteFlags(path));
}

void PrefService::SetBoolean(std::string_view path, bool value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetInteger(std::string_view path, int value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetDouble(std::string_view path, double value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetString(std::string_view path, std::string_view value) {
  SetUserPrefValue(path, base::Value(value));
}

void PrefService::SetFilePath(std::string_view path,
                              const base::FilePath& value) {
  SetUserPrefValue(path, base::FilePathToValue(value));
}

void PrefService::SetDict(std::string_view path, base::Value::Dict dict) {
  SetUserPrefValue(path, base::Value(std::move(dict)));
}

void PrefService::SetList(std::string_view path, base::Value::List list) {
  SetUserPrefValue(path, base::Value(std::move(list)));
}

void PrefService::SetInt64(std::string_view path, int64_t value) {
  SetUserPrefValue(path, base::Int64ToValue(value));
}

void PrefService::SetTime(std::string_view path, base::Time value) {
  SetUserPrefValue(path, base::TimeToValue(value));
}

void PrefService::SetTimeDelta(std::string_view path, base::TimeDelta value) {
  SetUserPrefValue(path, base::TimeDeltaToValue(value));
}

// Removes just the user's value, after which the recommended or default one shows through.
// Observers hear of it through the store, if there was a value to remove.
void PrefService::ClearPref(std::string_view path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!FindPreference(path)) {
    LOG(ERROR) << "Trying to clear an unregistered pref: " << path;
    return;
  }
  user_pref_store_->RemoveValue(path, GetWriteFlags(path));
}

void PrefService::CommitPendingWrite(
    base::OnceClosure reply_callback,
    base::OnceClosure synchronous_done_callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_pref_store_->CommitPendingWrite(std::move(reply_callback),
                                       std::move(synchronous_done_callback));
}

void PrefService::SchedulePendingLossyWrites() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  user_pref_store_->SchedulePendingLossyWrites();
}

bool PrefService::ReadOnly() const {
  return user_pref_store_->ReadOnly();
}

// Derived from the user store on each call, with nothing cached in the service. A missing file is
// the normal first start and not an error.
PrefService::PrefInitializationStatus PrefService::GetInitializationStatus()
    const {
  if (!user_pref_store_->IsInitializationComplete()) {
    return INITIALIZATION_STATUS_WAITING;
  }
  switch (user_pref_store_->GetReadError()) {
    case PersistentPrefStore::PREF_READ_ERROR_NONE:
      return INITIALIZATION_STATUS_SUCCESS;
    case PersistentPrefStore::PREF_READ_ERROR_NO_FILE:
      return INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE;
    // Includes corrupt files, even though the store then starts empty and remains usable.
    default:
      return INITIALIZATION_STATUS_ERROR;
  }
}

// The callback runs exactly once per successful wait: later from OnUserStoreInitialized if loading
// is still going on, or otherwise within this call. Callers must be ready for both.
void PrefService::AddPrefInitObserver(base::OnceCallback<void(bool)> callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const PrefInitializationStatus status = GetInitializationStatus();
  if (status == INITIALIZATION_STATUS_WAITING) {
    init_observers_.push_back(std::move(callback));
    return;
  }
  // A newly created store counts as success.
  std::move(callback).Run(status != INITIALIZATION_STATUS_ERROR);
}

void PrefService::AddPrefObserver(std::string_view path, PrefObserver* obs) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = pref_observers_.find(path);
  if (it == pref_observers_.end()) {
    // The list is held by pointer, so its address does not depend on how the map stores its
    // entries.
    it =
        pref_observers_
            .emplace(
                std::string(path),
                std::make_unique<base::ObserverList<PrefObserver>::Unchecked>())
            .first;
  }
  it->second->AddObserver(obs);
}

void PrefService::RemovePrefObserver(std::string_view path, PrefObserver* obs) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Lists stay once made: one may be mid-notification.
  const auto it = pref_observers_.find(path);
  if (it != pref_observers_.end()) {
    it->second->RemoveObserver(obs);
  }
}

// Translates the registration flag into the store's write flag; the two enums are separate and
// their bits must not be passed across directly.
uint32_t PrefService::GetWriteFlags(std::string_view path) const {
  uint32_t write_flags = WriteablePrefStore::DEFAULT_PREF_WRITE_FLAGS;
  if (pref_registry_->GetRegistrationFlags(path) & PrefRegistry::LOSSY_PREF) {
    write_flags |= WriteablePrefStore::LOSSY_PREF_WRITE_FLAG;
  }
  return write_flags;
}

// Names in the file that no one has registered are ignored. For the others the effective value is
// worked out again after the change to see which store is now in control.
void PrefService::OnStoreValueChanged(Source source, const std::string& key) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Preference* pref = FindPreference(key);
  if (!pref) {
    return;
  }
  // A store below the one in control cannot change the effective value.
  Source controlling;
  GetEffectiveValue(key, pref->GetType(), &controlling);
  // Relies on Source listing the stores from highest to lowest precedence. A user change under a
  // managed value has kManaged < kUser and stops here. When a user value is removed, control
  // passes to a lower store, the comparison is false and observers are told.
  if (controlling < source) {
    return;
  }
  FireObservers(key);
}

// Observers get just the name, so they read the new value from the service, which already reflects
// the change.
void PrefService::FireObservers(const std::string& path) {
  const auto it = pref_observers_.find(path);
  if (it == pref_observers_.end()) {
    return;
  }
  for (PrefObserver& observer : *it->second) {
    observer.OnPreferenceChanged(this, path);
  }
}

void PrefService::OnUserStoreInitialized() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool succeeded =
      GetInitializationStatus() != INITIALIZATION_STATUS_ERROR;
  std::vector<base::OnceCallback<void(bool)>> observers;
  // The list is emptied before any callback runs. A callback that calls AddPrefInitObserver finds
  // loading complete and is served at once, so it does not alter the vector being walked.
  observers.swap(init_observers_);
  for (auto& callback : observers) {
    std::move(callback).Run(succeeded);
  }
}
