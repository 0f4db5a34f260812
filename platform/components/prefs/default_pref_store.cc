/*
 * Holds default values in a PrefValueMap and forwards reads to it. Setting a first default is
 * silent, while replacing one notifies the observers.
 */
#include "components/prefs/default_pref_store.h"

#include "base/check.h"

DefaultPrefStore::DefaultPrefStore() = default;
DefaultPrefStore::~DefaultPrefStore() = default;

bool DefaultPrefStore::GetValue(std::string_view key,
                                const base::Value** result) const {
  return prefs_.GetValue(key, result);
}

base::Value::Dict DefaultPrefStore::GetValues() const {
  return prefs_.AsDict();
}

void DefaultPrefStore::AddObserver(PrefStore::Observer* observer) {
  observers_.AddObserver(observer);
}

void DefaultPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool DefaultPrefStore::HasObservers() const {
  return !observers_.empty();
}

void DefaultPrefStore::SetDefaultValue(std::string_view key,
                                       base::Value value) {
  // A null result pointer asks only whether the key has a value. Registering a key twice trips
  // this check in builds with DCHECKs on.
  DCHECK(!GetValue(key, nullptr)) << key;
  prefs_.SetValue(key, std::move(value));
}

void DefaultPrefStore::ReplaceDefaultValue(std::string_view key,
                                           base::Value value) {
  const base::Value* old_value = nullptr;
  GetValue(key, &old_value);
  // A replacement must keep the type, so code that reads the preference by type continues to work.
  DCHECK(old_value && old_value->type() == value.type()) << key;
  // Observers hear of the replacement only if the map's SetValue() returns true.
  if (prefs_.SetValue(key, std::move(value))) {
    const std::string name(key);
    for (PrefStore::Observer& observer : observers_) {
      observer.OnPrefValueChanged(name);
    }
  }
}
