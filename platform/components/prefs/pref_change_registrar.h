// Stand-in for the platform's PrefChangeRegistrar: callbacks for changes of a
// set of preferences, removed together when the registrar goes away.
#ifndef COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
#define COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_

#include <map>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "components/prefs/pref_observer.h"

class PrefService;

// Lives on the PrefService's sequence and must not outlive the service.
class PrefChangeRegistrar final : public PrefObserver {
 public:
  using NamedChangeCallback = base::RepeatingCallback<void(const std::string&)>;

  PrefChangeRegistrar();
  PrefChangeRegistrar(const PrefChangeRegistrar&) = delete;
  PrefChangeRegistrar& operator=(const PrefChangeRegistrar&) = delete;
  ~PrefChangeRegistrar() override;

  // Once, before Add.
  void Init(PrefService* service);
  // Removes everything and forgets the service.
  void Reset();

  // One callback per preference; adding a second for the same path is refused
  // with an error.
  void Add(std::string_view path, const base::RepeatingClosure& obs);
  void Add(std::string_view path, const NamedChangeCallback& obs);
  void Remove(std::string_view path);
  void RemoveAll();

  bool IsEmpty() const;
  bool IsObserved(std::string_view pref);
  PrefService* prefs() { return service_; }
  const PrefService* prefs() const { return service_; }

 private:
  // PrefObserver:
  void OnPreferenceChanged(PrefService* service,
                           const std::string& pref_name) override;

  std::map<std::string, NamedChangeCallback, std::less<>> observers_;
  raw_ptr<PrefService> service_ = nullptr;
};

#endif  // COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
