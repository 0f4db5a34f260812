// Stand-in for the platform's PrefValueMap: preference values by their full
// key.
#ifndef COMPONENTS_PREFS_PREF_VALUE_MAP_H_
#define COMPONENTS_PREFS_PREF_VALUE_MAP_H_

#include <map>
#include <string>
#include <string_view>

#include "base/values.h"

class PrefValueMap {
 public:
  using Map = std::map<std::string, base::Value, std::less<>>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;

  PrefValueMap();
  PrefValueMap(const PrefValueMap&) = delete;
  PrefValueMap& operator=(const PrefValueMap&) = delete;
  ~PrefValueMap();

  bool GetValue(std::string_view key, const base::Value** value) const;
  bool GetValue(std::string_view key, base::Value** value);
  // These return whether the map changed.
  bool SetValue(std::string_view key, base::Value value);
  bool RemoveValue(std::string_view key);
  void Clear();

  bool empty() const { return prefs_.empty(); }
  size_t size() const { return prefs_.size(); }
  iterator begin() { return prefs_.begin(); }
  iterator end() { return prefs_.end(); }
  const_iterator begin() const { return prefs_.begin(); }
  const_iterator end() const { return prefs_.end(); }

  // Nested by the dots of the keys.
  base::Value::Dict AsDict() const;

 private:
  Map prefs_;
};

#endif  // COMPONENTS_PREFS_PREF_VALUE_MAP_H_
