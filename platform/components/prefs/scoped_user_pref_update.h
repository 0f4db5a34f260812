// Stand-in for the platform's ScopedDictPrefUpdate/ScopedListPrefUpdate: edit a
// dictionary or list preference in place; the change is stored (and observers
// told) when the update goes away.
#ifndef COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
#define COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/memory/raw_ptr.h"
#include "base/values.h"

class PrefService;

// Edits a copy of the user value (the default when there is none); nothing is
// written unless the copy differs from where it started, so an update that
// changes nothing notifies nobody. Reads of the preference through the service
// see the edit only once the update is gone.
class ScopedUserPrefUpdateBase {
 public:
  ScopedUserPrefUpdateBase(const ScopedUserPrefUpdateBase&) = delete;
  ScopedUserPrefUpdateBase& operator=(const ScopedUserPrefUpdateBase&) = delete;

 protected:
  ScopedUserPrefUpdateBase(PrefService* service,
                           std::string_view path,
                           base::Value::Type type);
  ~ScopedUserPrefUpdateBase();

  base::Value* GetValueOfType();

 private:
  const raw_ptr<PrefService> service_;
  const std::string path_;
  const base::Value::Type type_;
  std::optional<base::Value> original_;
  std::optional<base::Value> value_;
};

class ScopedDictPrefUpdate : public ScopedUserPrefUpdateBase {
 public:
  ScopedDictPrefUpdate(PrefService* service, std::string_view path)
      : ScopedUserPrefUpdateBase(service, path, base::Value::Type::DICT) {}

  base::Value::Dict& Get() { return GetValueOfType()->GetDict(); }
  base::Value::Dict& operator*() { return Get(); }
  base::Value::Dict* operator->() { return &Get(); }
};

class ScopedListPrefUpdate : public ScopedUserPrefUpdateBase {
 public:
  ScopedListPrefUpdate(PrefService* service, std::string_view path)
      : ScopedUserPrefUpdateBase(service, path, base::Value::Type::LIST) {}

  base::Value::List& Get() { return GetValueOfType()->GetList(); }
  base::Value::List& operator*() { return Get(); }
  base::Value::List* operator->() { return &Get(); }
};

#endif  // COMPONENTS_PREFS_SCOPED_USER_PREF_UPDATE_H_
