// Stand-in for the platform's ValueMapPrefStore: a writeable store held in
// memory (policy values, command-line values, tests).
#ifndef COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
#define COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_

#include "components/prefs/in_memory_pref_store.h"
#include "components/prefs/writeable_pref_store.h"

class ValueMapPrefStore : public InMemoryPrefStore<WriteablePrefStore> {
 public:
  ValueMapPrefStore();

 protected:
  ~ValueMapPrefStore() override;

  void NotifyInitializationCompleted();
};

#endif  // COMPONENTS_PREFS_VALUE_MAP_PREF_STORE_H_
