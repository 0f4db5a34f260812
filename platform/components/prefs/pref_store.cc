/*
 * Defaults for a store that tracks no observers and loads nothing.
 */
#include "components/prefs/pref_store.h"

bool PrefStore::HasObservers() const {
  return false;
}

bool PrefStore::IsInitializationComplete() const {
  return true;
}
