#include "components/prefs/testing_pref_store.h"

#include <memory>
#include <vector>

#include "base/strings/string_util.h"

TestingPrefStore::TestingPrefStore() = default;
TestingPrefStore::~TestingPrefStore() = default;

bool TestingPrefStore::GetValue(std::string_view key,
                                const base::Value** result) const {
  return prefs_.GetValue(key, result);
}

base::Value::Dict TestingPrefStore::GetValues() const {
  return prefs_.AsDict();
}

void TestingPrefStore::AddObserver(PrefStore::Observer* observer) {
  observers_.AddObserver(observer);
}

void TestingPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool TestingPrefStore::HasObservers() const {
  return !observers_.empty();
}

bool TestingPrefStore::IsInitializationComplete() const {
  return true;
}

void TestingPrefStore::SetValue(const std::string& key,
                                base::Value value,
                                uint32_t flags) {
  if (prefs_.SetValue(key, std::move(value))) {
    ReportValueChanged(key, flags);
  }
}

void TestingPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (prefs_.RemoveValue(key)) {
    ReportValueChanged(std::string(key), flags);
  }
}

bool TestingPrefStore::GetMutableValue(std::string_view key,
                                       base::Value** result) {
  return prefs_.GetValue(key, result);
}

void TestingPrefStore::ReportValueChanged(const std::string& key,
                                          uint32_t flags) {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

void TestingPrefStore::SetValueSilently(const std::string& key,
                                        base::Value value,
                                        uint32_t flags) {
  prefs_.SetValue(key, std::move(value));
}

void TestingPrefStore::RemoveValuesByPrefixSilently(const std::string& prefix) {
  std::vector<std::string> doomed;
  for (const auto& [key, value] : prefs_) {
    if (base::StartsWith(key, prefix)) {
      doomed.push_back(key);
    }
  }
  for (const std::string& key : doomed) {
    prefs_.RemoveValue(key);
  }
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
  std::unique_ptr<ReadErrorDelegate> owned(error_delegate);
}
