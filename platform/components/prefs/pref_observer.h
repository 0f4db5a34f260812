// Stand-in for the platform's PrefObserver: told when a preference's effective
// value changes.
#ifndef COMPONENTS_PREFS_PREF_OBSERVER_H_
#define COMPONENTS_PREFS_PREF_OBSERVER_H_

#include <string>

class PrefService;

class PrefObserver {
 public:
  virtual void OnPreferenceChanged(PrefService* service,
                                   const std::string& pref_name) = 0;

 protected:
  virtual ~PrefObserver() = default;
};

#endif  // COMPONENTS_PREFS_PREF_OBSERVER_H_
