/*
 * Gives a browser window its own toast registry and controller. The registry is filled before the
 * controller is made and, being declared first, is destroyed after it, as the controller keeps a
 * pointer to it.
 */
#include "chrome/browser/ui/toasts/toast_service.h"

#include "chrome/browser/ui/toasts/api/toast_registry.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/welm_switch_to_open_tab.h"

ToastService::ToastService(Browser* browser)
    : toast_registry_(std::make_unique<ToastRegistry>()) {
  RegisterToasts();
  toast_controller_ =
      std::make_unique<ToastController>(browser, toast_registry_.get());
}

ToastService::~ToastService() = default;

void ToastService::RegisterToasts() {
  // Welm's toasts.
  RegisterSwitchedToOpenTabToast(toast_registry_.get());
}
