/*
 * Converts typed defaults to base::Value and passes them to RegisterPreference, which does the
 * checking and storing. The type of the converted value becomes the type of the preference, so the
 * method chosen here decides which getters and setters of PrefService will accept it.
 */
#include "components/prefs/pref_registry_simple.h"

#include "base/json/values_util.h"

PrefRegistrySimple::PrefRegistrySimple() = default;
PrefRegistrySimple::~PrefRegistrySimple() = default;

void PrefRegistrySimple::RegisterBooleanPref(std::string_view path,
                                             bool default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterIntegerPref(std::string_view path,
                                             int default_value,
                                             uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

// The type is DOUBLE even for a whole number such as 2.0, which is why PrefService has to convert
// integers given for such a preference.
void PrefRegistrySimple::RegisterDoublePref(std::string_view path,
                                            double default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

void PrefRegistrySimple::RegisterStringPref(std::string_view path,
                                            std::string_view default_value,
                                            uint32_t flags) {
  RegisterPreference(path, base::Value(default_value), flags);
}

// The preference's type is STRING; PrefService::GetFilePath converts the text back to a path.
void PrefRegistrySimple::RegisterFilePathPref(
    std::string_view path,
    const base::FilePath& default_value,
    uint32_t flags) {
  RegisterPreference(path, base::FilePathToValue(default_value), flags);
}

// The default is an empty list rather than NONE, which RegisterPreference would refuse.
void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          uint32_t flags) {
  RegisterPreference(path, base::Value(base::Value::Type::LIST), flags);
}

void PrefRegistrySimple::RegisterListPref(std::string_view path,
                                          base::Value::List default_value,
                                          uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

// As with lists, an empty dictionary supplies the type.
void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(base::Value::Type::DICT), flags);
}

void PrefRegistrySimple::RegisterDictionaryPref(std::string_view path,
                                                base::Value::Dict default_value,
                                                uint32_t flags) {
  RegisterPreference(path, base::Value(std::move(default_value)), flags);
}

// base::Value integers are int, too narrow for 5000000000, which is therefore kept as the string
// "5000000000".
void PrefRegistrySimple::RegisterInt64Pref(std::string_view path,
                                           int64_t default_value,
                                           uint32_t flags) {
  RegisterPreference(path, base::Int64ToValue(default_value), flags);
}

// The string holds microseconds since the Windows epoch, which PrefService::GetTime turns back
// into a base::Time.
void PrefRegistrySimple::RegisterTimePref(std::string_view path,
                                          base::Time default_value,
                                          uint32_t flags) {
  RegisterPreference(path, base::TimeToValue(default_value), flags);
}

// The string holds microseconds: a default of two seconds is stored as "2000000".
void PrefRegistrySimple::RegisterTimeDeltaPref(std::string_view path,
                                               base::TimeDelta default_value,
                                               uint32_t flags) {
  RegisterPreference(path, base::TimeDeltaToValue(default_value), flags);
}
