// Stand-in for the platform's TestingBrowserProcess: a browser process for
// tests, with an in-memory local state, the URL-loader factory it is given (or
// none) and the "en" locale. Tests install it as g_browser_process.
#ifndef CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
#define CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_

#include <utility>

#include "chrome/browser/browser_process.h"
#include "components/prefs/testing_pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

class TestingBrowserProcess : public BrowserProcess {
 public:
  explicit TestingBrowserProcess(
      scoped_refptr<network::SharedURLLoaderFactory> factory = nullptr)
      : factory_(std::move(factory)) {}

  TestingPrefServiceSimple* testing_local_state() { return &local_state_; }

  // BrowserProcess:
  PrefService* local_state() override { return &local_state_; }
  scoped_refptr<network::SharedURLLoaderFactory> shared_url_loader_factory()
      override {
    return factory_;
  }
  const char* GetApplicationLocale() override { return "en"; }

 private:
  TestingPrefServiceSimple local_state_;
  scoped_refptr<network::SharedURLLoaderFactory> factory_;
};

#endif  // CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
