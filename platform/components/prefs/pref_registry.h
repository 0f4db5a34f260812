// Stand-in for the platform's PrefRegistry: which preferences exist, their
// defaults and flags.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/default_pref_store.h"

// Registration happens on the owning sequence, normally before the PrefService
// is created.
class PrefRegistry : public base::RefCounted<PrefRegistry> {
 public:
  enum PrefRegistrationFlags : uint32_t {
    NO_REGISTRATION_FLAGS = 0,
    // Changes may be lost in a crash (see
    // WriteablePrefStore::LOSSY_PREF_WRITE_FLAG).
    LOSSY_PREF = 1 << 8,
    PUBLIC = 1 << 9,
  };

  using const_iterator = DefaultPrefStore::const_iterator;

  PrefRegistry();
  PrefRegistry(const PrefRegistry&) = delete;
  PrefRegistry& operator=(const PrefRegistry&) = delete;

  // NO_REGISTRATION_FLAGS for unknown preferences.
  uint32_t GetRegistrationFlags(std::string_view pref_name) const;
  scoped_refptr<PrefStore> defaults();
  const_iterator begin() const;
  const_iterator end() const;

  // Changes the default of a registered preference; the value keeps its type.
  void SetDefaultPrefValue(std::string_view pref_name, base::Value value);

  // |default_value| fixes the preference's type; it must not be NONE. A second
  // registration of the same name is refused with an error.
  void RegisterPreference(std::string_view path,
                          base::Value default_value,
                          uint32_t flags);

 protected:
  friend class base::RefCounted<PrefRegistry>;
  virtual ~PrefRegistry();

  scoped_refptr<DefaultPrefStore> defaults_;
  std::map<std::string, uint32_t, std::less<>> registration_flags_;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_H_
