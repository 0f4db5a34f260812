// Stand-in for the platform's WriteablePrefStore: a PrefStore whose values can
// be changed.
#ifndef COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_
#define COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/values.h"
#include "components/prefs/pref_store.h"

class WriteablePrefStore : public PrefStore {
 public:
  enum PrefWriteFlags : uint32_t {
    DEFAULT_PREF_WRITE_FLAGS = 0,
    // The change may be lost in a crash: it is written with the next regular
    // write or at the next explicit commit, never on its own.
    LOSSY_PREF_WRITE_FLAG = 1 << 1,
  };

  WriteablePrefStore() = default;

  // Observers hear of a set or removal only when the stored value really
  // changed.
  virtual void SetValue(const std::string& key,
                        base::Value value,
                        uint32_t flags) = 0;
  virtual void RemoveValue(std::string_view key, uint32_t flags) = 0;
  // A mutable value owned by the store; call ReportValueChanged after changing
  // it.
  virtual bool GetMutableValue(std::string_view key, base::Value** result) = 0;
  virtual void ReportValueChanged(const std::string& key, uint32_t flags) = 0;
  // As SetValue, without telling the observers.
  virtual void SetValueSilently(const std::string& key,
                                base::Value value,
                                uint32_t flags) = 0;
  // Removes every key starting with |prefix|, without telling the observers.
  virtual void RemoveValuesByPrefixSilently(const std::string& prefix) = 0;

 protected:
  ~WriteablePrefStore() override = default;
};

#endif  // COMPONENTS_PREFS_WRITEABLE_PREF_STORE_H_
