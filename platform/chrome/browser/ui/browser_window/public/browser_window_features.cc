/*
 * Holds a window's toast service between Init and TearDown; toast_controller forwards to it and
 * gives null whenever there is none.
 */
#include "chrome/browser/ui/browser_window/public/browser_window_features.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/toasts/toast_service.h"

// Defined here because deleting the service needs the complete ToastService type.
BrowserWindowFeatures::BrowserWindowFeatures() = default;
BrowserWindowFeatures::~BrowserWindowFeatures() = default;

void BrowserWindowFeatures::Init(Browser* browser) {
  if (browser->is_type_normal()) {
    toast_service_ = std::make_unique<ToastService>(browser);
  }
}

void BrowserWindowFeatures::TearDown() {
  toast_service_.reset();
}

ToastController* BrowserWindowFeatures::toast_controller() {
  return toast_service_ ? toast_service_->toast_controller() : nullptr;
}
