// Stand-in for the platform's TestingPrefStore: an in-memory persistent store
// for tests.
#ifndef COMPONENTS_PREFS_TESTING_PREF_STORE_H_
#define COMPONENTS_PREFS_TESTING_PREF_STORE_H_

#include "components/prefs/in_memory_pref_store.h"
#include "components/prefs/persistent_pref_store.h"

// Initialized from the start; "commits" complete at once.
class TestingPrefStore : public InMemoryPrefStore<PersistentPrefStore> {
 public:
  TestingPrefStore();
  TestingPrefStore(const TestingPrefStore&) = delete;
  TestingPrefStore& operator=(const TestingPrefStore&) = delete;

  // PrefStore:
  bool IsInitializationComplete() const override;

  // PersistentPrefStore:
  bool ReadOnly() const override;
  PrefReadError GetReadError() const override;
  PrefReadError ReadPrefs() override;
  void ReadPrefsAsync(ReadErrorDelegate* error_delegate) override;
  void SchedulePendingLossyWrites() override {}

 protected:
  ~TestingPrefStore() override;
};

#endif  // COMPONENTS_PREFS_TESTING_PREF_STORE_H_
