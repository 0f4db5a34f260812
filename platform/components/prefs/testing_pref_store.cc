/*
 * Answers the persistence questions for a store with nothing to load: it is ready, writable and
 * free of read errors from the start.
 */
#include "components/prefs/testing_pref_store.h"

#include <memory>

TestingPrefStore::TestingPrefStore() = default;
TestingPrefStore::~TestingPrefStore() = default;

bool TestingPrefStore::IsInitializationComplete() const {
  return true;
}

bool TestingPrefStore::ReadOnly() const {
  return false;
}

PersistentPrefStore::PrefReadError TestingPrefStore::GetReadError() const {
  return PREF_READ_ERROR_NONE;
}

PersistentPrefStore::PrefReadError TestingPrefStore::ReadPrefs() {
  return PREF_READ_ERROR_NONE;
}

void TestingPrefStore::ReadPrefsAsync(ReadErrorDelegate* error_delegate) {
  // Takes ownership and deletes the delegate uncalled, since no read can fail.
  std::unique_ptr<ReadErrorDelegate> owned(error_delegate);
}
