/*
 * Tells observers of an in-memory store that its values are ready, always reporting success.
 */
#include "components/prefs/value_map_pref_store.h"

ValueMapPrefStore::ValueMapPrefStore() = default;
ValueMapPrefStore::~ValueMapPrefStore() = default;

void ValueMapPrefStore::NotifyInitializationCompleted() {
  for (PrefStore::Observer& observer : observers()) {
    observer.OnInitializationCompleted(true);
  }
}
