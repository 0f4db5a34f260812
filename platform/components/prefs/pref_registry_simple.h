// Stand-in for the platform's PrefRegistrySimple: typed registration helpers.
#ifndef COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
#define COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_registry.h"

// 64-bit integers, times and file paths are stored as strings, as on the
// platform.
class PrefRegistrySimple : public PrefRegistry {
 public:
  // Create it with base::MakeRefCounted, as it is reference-counted through PrefRegistry.
  PrefRegistrySimple();
  PrefRegistrySimple(const PrefRegistrySimple&) = delete;
  PrefRegistrySimple& operator=(const PrefRegistrySimple&) = delete;

  // For this and the methods below, |path| must not be registered yet, and |flags| combines
  // PrefRegistrationFlags values. LOSSY_PREF makes PrefService pass the lossy flag with its
  // writes.
  void RegisterBooleanPref(std::string_view path,
                           bool default_value,
                           uint32_t flags = 0);
  // PrefService::GetDouble can read such a preference too: 3 comes back as 3.0. The reverse,
  // GetInteger on a double preference, is refused.
  void RegisterIntegerPref(std::string_view path,
                           int default_value,
                           uint32_t flags = 0);
  void RegisterDoublePref(std::string_view path,
                          double default_value,
                          uint32_t flags = 0);
  void RegisterStringPref(std::string_view path,
                          std::string_view default_value,
                          uint32_t flags = 0);
  // A later SetDefaultPrefValue needs a string here, made with base::FilePathToValue.
  void RegisterFilePathPref(std::string_view path,
                            const base::FilePath& default_value,
                            uint32_t flags = 0);
  void RegisterListPref(std::string_view path, uint32_t flags = 0);
  void RegisterListPref(std::string_view path,
                        base::Value::List default_value,
                        uint32_t flags = 0);
  void RegisterDictionaryPref(std::string_view path, uint32_t flags = 0);
  void RegisterDictionaryPref(std::string_view path,
                              base::Value::Dict default_value,
                              uint32_t flags = 0);
  // Read it with GetInt64; GetInteger refuses it, since the stored type is STRING.
  void RegisterInt64Pref(std::string_view path,
                         int64_t default_value,
                         uint32_t flags = 0);
  void RegisterTimePref(std::string_view path,
                        base::Time default_value,
                        uint32_t flags = 0);
  void RegisterTimeDeltaPref(std::string_view path,
                             base::TimeDelta default_value,
                             uint32_t flags = 0);

 protected:
  // Protected, because the last reference deletes the object through PrefRegistry's virtual
  // destructor.
  ~PrefRegistrySimple() override;
};

#endif  // COMPONENTS_PREFS_PREF_REGISTRY_SIMPLE_H_
