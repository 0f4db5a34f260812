// Stand-in for the platform's TestingPrefStore: an in-memory persistent store
// for tests.
#ifndef COMPONENTS_PREFS_TESTING_PREF_STORE_H_
#define COMPONENTS_PREFS_TESTING_PREF_STORE_H_

#include <string>
#include <string_view>

#include "base/observer_list.h"
#include "components/prefs/persistent_pref_store.h"
#include "components/prefs/pref_value_map.h"

// Initialized from the start; "commits" complete at once.
class TestingPrefStore : public PersistentPrefStore {
 public:
  TestingPrefStore();
  TestingPrefStore(const TestingPrefStore&) = delete;
  TestingPrefStore& operator=(const TestingPrefStore&) = delete;

  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** result) const override;
  base::Value::Dict GetValues() const override;
  void AddObserver(PrefStore::Observer* observer) override;
  void RemoveObserver(PrefStore::Observer* observer) override;
  bool HasObservers() const override;
  bool IsInitializationComplete() const override;

  // WriteablePrefStore:
  void SetValue(const std::string& key,
                base::Value value,
                uint32_t flags) override;
  void RemoveValue(std::string_view key, uint32_t flags) override;
  bool GetMutableValue(std::string_view key, base::Value** result) override;
  void ReportValueChanged(const std::string& key, uint32_t flags) override;
  void SetValueSilently(const std::string& key,
                        base::Value value,
                        uint32_t flags) override;
  void RemoveValuesByPrefixSilently(const std::string& prefix) override;

  // PersistentPrefStore:
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void ReadPrefsAsync(ReadErrorDelegate* error_delegate) override;
  void SchedulePendingLossyWrites() override {}

  int committed_writes() const { return committed_writes_; }

 protected:
  ~TestingPrefStore() override;

 private:
  PrefValueMap prefs_;
  base::ObserverList<PrefStore::Observer, true>::Unchecked observers_;
  int committed_writes_ = 0;
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_STORE_H_
