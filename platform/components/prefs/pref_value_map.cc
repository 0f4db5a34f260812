/*
 * Keeps preference values in a sorted map under their full dotted keys. Lookups report presence
 * through the return value and hand out pointers into the map, while the mutators return whether
 * anything changed, so a caller can tell when there is news to pass on.
 */
#include "components/prefs/pref_value_map.h"

PrefValueMap::PrefValueMap() = default;
PrefValueMap::~PrefValueMap() = default;

bool PrefValueMap::GetValue(std::string_view key,
                            const base::Value** value) const {
  const auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  // A null |value| turns the call into a plain presence test.
  if (value) {
    *value = &it->second;
  }
  return true;
}

bool PrefValueMap::GetValue(std::string_view key, base::Value** value) {
  const auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  if (value) {
    *value = &it->second;
  }
  return true;
}

bool PrefValueMap::SetValue(std::string_view key, base::Value value) {
  const auto it = prefs_.find(key);
  if (it != prefs_.end()) {
    // Storing an equal value counts as no change.
    if (it->second == value) {
      return false;
    }
    it->second = std::move(value);
    return true;
  }
  prefs_.emplace(std::string(key), std::move(value));
  return true;
}

bool PrefValueMap::RemoveValue(std::string_view key) {
  const auto it = prefs_.find(key);
  if (it == prefs_.end()) {
    return false;
  }
  prefs_.erase(it);
  return true;
}

void PrefValueMap::Clear() {
  prefs_.clear();
}

base::Value::Dict PrefValueMap::AsDict() const {
  base::Value::Dict dict;
  for (const auto& [key, value] : prefs_) {
    // Keys "a.b" = 1 and "a.c" = 2 come out as {a: {b: 1, c: 2}}.
    dict.SetByDottedPath(key, value.Clone());
  }
  return dict;
}
