#include "components/prefs/value_map_pref_store.h"

#include <vector>

#include "base/strings/string_util.h"

ValueMapPrefStore::ValueMapPrefStore() = default;
ValueMapPrefStore::~ValueMapPrefStore() = default;

bool ValueMapPrefStore::GetValue(std::string_view key,
                                 const base::Value** value) const {
  return prefs_.GetValue(key, value);
}

base::Value::Dict ValueMapPrefStore::GetValues() const {
  return prefs_.AsDict();
}

void ValueMapPrefStore::AddObserver(PrefStore::Observer* observer) {
  observers_.AddObserver(observer);
}

void ValueMapPrefStore::RemoveObserver(PrefStore::Observer* observer) {
  observers_.RemoveObserver(observer);
}

bool ValueMapPrefStore::HasObservers() const {
  return !observers_.empty();
}

void ValueMapPrefStore::SetValue(const std::string& key,
                                 base::Value value,
                                 uint32_t flags) {
  if (prefs_.SetValue(key, std::move(value))) {
    ReportValueChanged(key, flags);
  }
}

void ValueMapPrefStore::RemoveValue(std::string_view key, uint32_t flags) {
  if (prefs_.RemoveValue(key)) {
    ReportValueChanged(std::string(key), flags);
  }
}

bool ValueMapPrefStore::GetMutableValue(std::string_view key,
                                        base::Value** value) {
  return prefs_.GetValue(key, value);
}

void ValueMapPrefStore::ReportValueChanged(const std::string& key,
                                           uint32_t flags) {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnPrefValueChanged(key);
  }
}

void ValueMapPrefStore::SetValueSilently(const std::string& key,
                                         base::Value value,
                                         uint32_t flags) {
  prefs_.SetValue(key, std::move(value));
}

void ValueMapPrefStore::RemoveValuesByPrefixSilently(
    const std::string& prefix) {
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

void ValueMapPrefStore::NotifyInitializationCompleted() {
  for (PrefStore::Observer& observer : observers_) {
    observer.OnInitializationCompleted(true);
  }
}
