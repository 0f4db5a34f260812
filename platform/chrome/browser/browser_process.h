// Stand-in for the platform's browser process object: process-wide services of the browser.
#ifndef CHROME_BROWSER_BROWSER_PROCESS_H_
#define CHROME_BROWSER_BROWSER_PROCESS_H_

#include "base/memory/scoped_refptr.h"

class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace network {
class SharedURLLoaderFactory;
}

class BrowserProcess {
 public:
  BrowserProcess() = default;
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;
  virtual ~BrowserProcess() = default;

  virtual PrefService* local_state() = 0;
  virtual scoped_refptr<network::SharedURLLoaderFactory> shared_url_loader_factory() = 0;
  virtual const char* GetApplicationLocale() = 0;
  // The browser's component update service, made on first use; null where the
  // browser has none (tests).
  virtual component_updater::ComponentUpdateService* component_updater() { return nullptr; }
};

// Set for the lifetime of the browser; null before start-up and after shutdown.
extern BrowserProcess* g_browser_process;

#endif  // CHROME_BROWSER_BROWSER_PROCESS_H_
