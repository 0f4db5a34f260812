#include "framework/welm_browser_hooks.h"

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "components/prefs/pref_registry_simple.h"

namespace welm {

chrome::BrowserHooks MakeBrowserHooks() {
  chrome::BrowserHooks hooks;
  hooks.register_local_state = base::BindRepeating([](PrefRegistrySimple* registry) {});
  hooks.register_profile_prefs = base::BindRepeating([](PrefRegistrySimple* registry) {});
  return hooks;
}

}  // namespace welm
