// Stand-in for the platform's PrefService: typed access to preferences, whose
// effective value comes from the first store that has one: managed (policy),
// then user, then recommended, then the registered default.
#ifndef COMPONENTS_PREFS_PREF_SERVICE_H_
#define COMPONENTS_PREFS_PREF_SERVICE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_observer.h"
#include "components/prefs/pref_registry.h"
#include "components/prefs/pref_store.h"

// Owned by whoever holds the preferences (the browser process for local state,
// the profile for profile preferences); lives on their sequence (the UI
// thread). Observers hear of a preference only when its effective value may
// have changed: a change in a store below the one in control (a user value
// under a managed one) is not reported, nor a set to the value already stored.
class PrefService {
 public:
  enum PrefInitializationStatus {
    INITIALIZATION_STATUS_WAITING,
    INITIALIZATION_STATUS_SUCCESS,
    INITIALIZATION_STATUS_CREATED_NEW_PREF_STORE,
    INITIALIZATION_STATUS_ERROR,
  };

  // The stores in order of precedence.
  enum class Source { kManaged, kUser, kRecommended, kDefault, kNone };

  // A registered preference; obtained from FindPreference and valid as long as
  // the service.
  class Preference {
   public:
    Preference(const PrefService* service,
               std::string name,
               base::Value::Type type);

    const std::string& name() const { return name_; }
    base::Value::Type GetType() const { return type_; }
    // The effective value; never null for a registered preference.
    const base::Value* GetValue() const;
    const base::Value* GetRecommendedValue() const;
    bool IsManaged() const;
    bool IsRecommended() const;
    bool HasUserSetting() const;
    // The effective value is the user's.
    bool IsUserControlled() const;
    bool IsDefaultValue() const;
    // Nothing above the user store (policy) fixes the value.
    bool IsUserModifiable() const;
    bool IsManagedByCustodian() const { return false; }
    bool IsExtensionControlled() const { return false; }
    uint32_t registration_flags() const { return registration_flags_; }

   private:
    const std::string name_;
    const base::Value::Type type_;
    const uint32_t registration_flags_;
    const raw_ptr<const PrefService> pref_service_;
  };

  using ReadErrorCallback =
      base::RepeatingCallback<void(PersistentPrefStore::PrefReadError)>;

  // Reads |user_prefs| now unless it is already initialized (or, with |async|,
  // starts reading it). |managed_prefs| and |recommended_prefs| may be null.
  PrefService(scoped_refptr<PrefRegistry> pref_registry,
              scoped_refptr<PersistentPrefStore> user_prefs,
              scoped_refptr<PrefStore> managed_prefs = nullptr,
              scoped_refptr<PrefStore> recommended_prefs = nullptr,
              ReadErrorCallback read_error_callback = ReadErrorCallback(),
              bool async = false);
  // User preferences in the JSON file |user_prefs_file|, read now.
  PrefService(scoped_refptr<PrefRegistry> pref_registry,
              const base::FilePath& user_prefs_file,
              scoped_refptr<PrefStore> managed_prefs = nullptr);
  PrefService(const PrefService&) = delete;
  PrefService& operator=(const PrefService&) = delete;
  virtual ~PrefService();

  // Null for preferences that were never registered.
  const Preference* FindPreference(std::string_view pref_name) const;
  bool IsManagedPreference(std::string_view pref_name) const;
  bool IsUserModifiablePreference(std::string_view pref_name) const;
  // Whether the effective value is other than the default.
  bool HasPrefPath(std::string_view path) const;

  // Reading an unregistered or mistyped preference is a programming error: it
  // is logged and gives the type's zero value.
  bool GetBoolean(std::string_view path) const;
  int GetInteger(std::string_view path) const;
  double GetDouble(std::string_view path) const;
  const std::string& GetString(std::string_view path) const;
  base::FilePath GetFilePath(std::string_view path) const;
  const base::Value& GetValue(std::string_view path) const;
  const base::Value::Dict& GetDict(std::string_view path) const;
  const base::Value::List& GetList(std::string_view path) const;
  int64_t GetInt64(std::string_view path) const;
  base::Time GetTime(std::string_view path) const;
  base::TimeDelta GetTimeDelta(std::string_view path) const;
  // The registered default, or null.
  const base::Value* GetDefaultPrefValue(std::string_view path) const;
  // The user store's value, or null.
  const base::Value* GetUserPrefValue(std::string_view path) const;

  // Writes a user value. Values of another type than the registered one are
  // refused with an error.
  void Set(std::string_view path, const base::Value& value);
  void SetUserPrefValue(std::string_view path, base::Value new_value);
  void SetBoolean(std::string_view path, bool value);
  void SetInteger(std::string_view path, int value);
  void SetDouble(std::string_view path, double value);
  void SetString(std::string_view path, std::string_view value);
  void SetFilePath(std::string_view path, const base::FilePath& value);
  void SetDict(std::string_view path, base::Value::Dict dict);
  void SetList(std::string_view path, base::Value::List list);
  void SetInt64(std::string_view path, int64_t value);
  void SetTime(std::string_view path, base::Time value);
  void SetTimeDelta(std::string_view path, base::TimeDelta value);
  // Removes the user value, so that a lower store or the default shows through.
  void ClearPref(std::string_view path);

  // Writes pending user values now; |reply_callback| runs on this sequence once
  // they are on disk.
  void CommitPendingWrite(
      base::OnceClosure reply_callback = base::OnceClosure(),
      base::OnceClosure synchronous_done_callback = base::OnceClosure());
  void SchedulePendingLossyWrites();
  bool ReadOnly() const;
  PrefInitializationStatus GetInitializationStatus() const;
  // Runs |callback| with whether initialization succeeded, once it has
  // completed.
  void AddPrefInitObserver(base::OnceCallback<void(bool)> callback);

  // |obs| hears of every change of |path|'s effective value; remove it before
  // it is destroyed.
  void AddPrefObserver(std::string_view path, PrefObserver* obs);
  void RemovePrefObserver(std::string_view path, PrefObserver* obs);

  PrefRegistry* DeprecatedGetPrefRegistry() { return pref_registry_.get(); }
  PersistentPrefStore* user_pref_store() { return user_pref_store_.get(); }

 private:
  friend class Preference;
  friend class ScopedUserPrefUpdateBase;

  class StoreObserver;

  void OnStoreValueChanged(Source source, const std::string& key);
  void OnUserStoreInitialized();

  // The effective value of a registered preference and where it comes from.
  const base::Value* GetEffectiveValue(std::string_view path,
                                       base::Value::Type type,
                                       Source* source) const;
  const base::Value* GetValueFromSource(std::string_view path,
                                        base::Value::Type type,
                                        Source source) const;
  const base::Value* GetPreferenceValueChecked(std::string_view path,
                                               base::Value::Type type) const;
  uint32_t GetWriteFlags(std::string_view path) const;
  void FireObservers(const std::string& path);
  void InitFromStorage(bool async);

  const scoped_refptr<PrefRegistry> pref_registry_;
  const scoped_refptr<PrefStore> default_pref_store_;
  const scoped_refptr<PersistentPrefStore> user_pref_store_;
  const scoped_refptr<PrefStore> managed_pref_store_;
  const scoped_refptr<PrefStore> recommended_pref_store_;
  ReadErrorCallback read_error_callback_;
  std::vector<std::unique_ptr<StoreObserver>> store_observers_;
  std::vector<base::OnceCallback<void(bool)>> init_observers_;
  std::map<std::string,
           std::unique_ptr<base::ObserverList<PrefObserver>::Unchecked>,
           std::less<>>
      pref_observers_;
  mutable std::map<std::string, Preference, std::less<>> prefs_map_;

  SEQUENCE_CHECKER(sequence_checker_);
};

#endif  // COMPONENTS_PREFS_PREF_SERVICE_H_
