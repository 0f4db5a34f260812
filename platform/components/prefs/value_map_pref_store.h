// Stand-in for the platform's ValueMapPrefStore: a writeable store held in
// memory (policy values, command-line values, tests).
#ifndef COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
#define COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

#include <string>
#include <string_view>

#include "base/observer_list.h"
#include "components/prefs/pref_value_map.h"
#include "components/prefs/writeable_pref_store.h"

class ValueMapPrefStore : public WriteablePrefStore {
 public:
  ValueMapPrefStore();

  // PrefStore:
  bool GetValue(std::string_view key, const base::Value** value) const override;
  base::Value::Dict GetValues() const override;
  void AddObserver(PrefStore::Observer* observer) override;
  void RemoveObserver(PrefStore::Observer* observer) override;
  bool HasObservers() const override;

  // WriteablePrefStore:
  void SetValue(const std::string& key,
                base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  bool GetMutableValue(std::string_view key, base::Value** value) override;
  void ReportValueChanged(const std::string& key, uint32_t flags) override;
  void SetValueSilently(const std::string& key,
                        base::Value value,
                        uint32_t flags) override;
  void RemoveValuesByPrefixSilently(const std::string& prefix) override;

 protected:
  ~ValueMapPrefStore() override;

  void NotifyInitializationCompleted();

 private:
  PrefValueMap prefs_;
  base::ObserverList<PrefStore::Observer, true>::Unchecked observers_;
};

#endif  // COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
