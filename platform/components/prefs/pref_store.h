// Stand-in for the platform's PrefStore: a source of preference values,
// observed for changes.
#ifndef COMPONENTS_PREFS_PREF_STORE_H_
#define COMPONENTS_PREFS_PREF_STORE_H_

#include <string>
#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/values.h"

// Keys are dotted paths ("welm.captions.show_in"). Lives on one sequence.
class PrefStore : public base::RefCounted<PrefStore> {
 public:
  class Observer {
   public:
    // The value of |key| changed (was set, changed or removed).
    virtual void OnPrefValueChanged(const std::string& key) {}
    // The store finished reading its values (|succeeded| false when it could
    // not be used).
    virtual void OnInitializationCompleted(bool succeeded) {}

   protected:
    virtual ~Observer() = default;
  };

  PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  virtual void AddObserver(Observer* observer) {}
  virtual void RemoveObserver(Observer* observer) {}
  virtual bool HasObservers() const;
  virtual bool IsInitializationComplete() const;

  // Points |*result| at the value of |key| (owned by the store) and returns
  // true when present.
  virtual bool GetValue(std::string_view key,
                        const base::Value** result) const = 0;
  // Every value, nested by the dots of their keys.
  virtual base::Value::Dict GetValues() const = 0;

 protected:
  friend class base::RefCounted<PrefStore>;
  virtual ~PrefStore() = default;
};

#endif  // COMPONENTS_PREFS_PREF_STORE_H_
