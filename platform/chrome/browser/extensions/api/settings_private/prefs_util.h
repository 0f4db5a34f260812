// Stand-in for the platform's settings-private preference access: the
// allow-list of preferences that the settings pages may read and write, each
// with its type, and reading and writing them in the profile's preferences or,
// for browser-wide ones, in local state. UI thread.
#ifndef CHROME_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_
#define CHROME_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_

#include <map>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/values.h"

class PrefService;
class Profile;

namespace extensions {

namespace settings_api {
enum class PrefType { kBoolean, kNumber, kString, kList, kDictionary };
}  // namespace settings_api

class PrefsUtil {
 public:
  using TypedPrefMap = std::map<std::string, settings_api::PrefType>;

  enum class SetPrefResult {
    SUCCESS,
    PREF_NOT_MODIFIABLE,
    PREF_NOT_FOUND,
    PREF_TYPE_MISMATCH,
  };

  explicit PrefsUtil(Profile* profile);
  PrefsUtil(const PrefsUtil&) = delete;
  PrefsUtil& operator=(const PrefsUtil&) = delete;
  ~PrefsUtil();

  static const TypedPrefMap& GetAllowlistedKeys();

  // What the page receives: "key", "type" (the type's name) and "value"; none
  // for a preference off the list or not registered.
  std::optional<base::Value::Dict> GetPref(const std::string& name);
  SetPrefResult SetPref(const std::string& name, const base::Value& value);

 private:
  PrefService* FindServiceForPref(const std::string& name);

  const raw_ptr<Profile> profile_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_SETTINGS_PRIVATE_PREFS_UTIL_H_
