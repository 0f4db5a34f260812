// Stand-in for the platform's DefaultPrefStore: the registered default of every
// preference.
#ifndef COMPONENTS_PREFS_DEFAULT_PREF_STORE_H_
#define COMPONENTS_PREFS_DEFAULT_PREF_STORE_H_

#include <string>
#include <string_view>

#include "base/observer_list.h"
#include "components/prefs/pref_store.h"
#include "components/prefs/pref_value_map.h"

class DefaultPrefStore : public PrefStore {
 public:
  using const_iterator = PrefValueMap::const_iterator;

  DefaultPrefStore();

  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;
  void AddObserver(PrefStore::Observer* observer) override;
  void RemoveObserver(PrefStore::Observer* observer) override;
  bool HasObservers() const override;

  // Adds a default for a key that has none yet.
  void SetDefaultValue(std::string_view key, base::Value value);
  // Changes an existing default (of the same type) and tells the observers.
  void ReplaceDefaultValue(std::string_view key, base::Value value);

  const_iterator begin() const { return prefs_.begin(); }
  const_iterator end() const { return prefs_.end(); }

 private:
  ~DefaultPrefStore() override;

  PrefValueMap prefs_;
  base::ObserverList<PrefStore::Observer, true>::Unchecked observers_;
};

#endif  // COMPONENTS_PREFS_DEFAULT_PREF_STORE_H_
