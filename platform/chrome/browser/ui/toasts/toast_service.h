// Stand-in for the platform's ToastService: a browser window's toast registry,
// filled with every toast when the window is made, and its toast controller.
#ifndef CHROME_BROWSER_UI_TOASTS_TOAST_SERVICE_H_
#define CHROME_BROWSER_UI_TOASTS_TOAST_SERVICE_H_

#include <memory>

class Browser;
class ToastController;
class ToastRegistry;

// Owned by the window's features; UI thread.
class ToastService {
 public:
  explicit ToastService(Browser* browser);
  ToastService(const ToastService&) = delete;
  ToastService& operator=(const ToastService&) = delete;
  ~ToastService();

  ToastRegistry* toast_registry() { return toast_registry_.get(); }
  ToastController* toast_controller() { return toast_controller_.get(); }

 private:
  void RegisterToasts();

  std::unique_ptr<ToastRegistry> toast_registry_;
  std::unique_ptr<ToastController> toast_controller_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_TOAST_SERVICE_H_
