// Part of the prefs stand-in: the in-memory value map and observers that the
// memory-backed stores (ValueMapPrefStore, TestingPrefStore) share, over the
// store interface each of them implements.
#ifndef COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
#define COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/observer_list.h"
#include "base/strings/string_util.h"
#include "components/prefs/pref_store.h"
#include "components/prefs/pref_value_map.h"

// `Base` is WriteablePrefStore or one of its subclasses.
template <typename Base>
class InMemoryPrefStore : public Base {
 public:
  // PrefStore:
  bool GetValue(std::string_view key,
                const base::Value** value) const override {
    return prefs_.GetValue(key, value);
  }
  base::Value::Dict GetValues() const override { return prefs_.AsDict(); }
  void AddObserver(PrefStore::Observer* observer) override {
    observers_.AddObserver(observer);
  }
  void RemoveObserver(PrefStore::Observer* observer) override {
    observers_.RemoveObserver(observer);
  }
  bool HasObservers() const override { return !observers_.empty(); }

  // WriteablePrefStore:
  void SetValue(const std::string& key,
                base::Value value,
                uint32_t flags) override {
    // The map's return value decides whether observers are told; the flags are only passed along.
    if (prefs_.SetValue(key, std::move(value))) {
      ReportValueChanged(key, flags);
    }
  }
  void RemoveValue(std::string_view key, uint32_t flags) override {
    if (prefs_.RemoveValue(key)) {
      ReportValueChanged(std::string(key), flags);
    }
  }
  // An edit made through the returned pointer bypasses SetValue(), so observers hear nothing until
  // the caller reports it with ReportValueChanged().
  bool GetMutableValue(std::string_view key, base::Value** value) override {
    return prefs_.GetValue(key, value);
  }
  // Notifies without comparing values and ignores the flags. SetValue() and RemoveValue() go
  // through this virtual method, so overriding it in a subclass changes their notices as well.
  void ReportValueChanged(const std::string& key, uint32_t flags) override {
    for (PrefStore::Observer& observer : observers_) {
      observer.OnPrefValueChanged(key);
    }
  }
  void SetValueSilently(const std::string& key,
                        base::Value value,
                        uint32_t flags) override {
    // The result is dropped on purpose: a silent write notifies nobody, even if the value changed.
    prefs_.SetValue(key, std::move(value));
  }
  void RemoveValuesByPrefixSilently(const std::string& prefix) override {
    // Keys are collected first because removing entries during the walk could invalidate its
    // iterator. They are copied, since a removal destroys the map's own key. With the prefix "a."
    // and the keys "a.x", "a.y" and "b", the first two are removed. An empty prefix matches every
    // key.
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

 protected:
  ~InMemoryPrefStore() override = default;

  // Lets subclasses send notices of their own while the list itself stays private.
  base::ObserverList<PrefStore::Observer, true>::Unchecked& observers() {
    return observers_;
  }

 private:
  PrefValueMap prefs_;
  // Unchecked means the list holds plain pointers, so an observer has to remove itself before it
  // is destroyed. The true argument asks the list to check that it is empty when it is destroyed.
  base::ObserverList<PrefStore::Observer, true>::Unchecked observers_;
};

#endif  // COMPONENTS_PREFS_IN_MEMORY_PREF_STORE_H_
