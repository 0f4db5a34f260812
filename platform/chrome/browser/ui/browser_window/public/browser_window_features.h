// Stand-in for the platform's BrowserWindowFeatures: the per-window features
// a browser window owns (here its toasts).
#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_WINDOW_FEATURES_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_WINDOW_FEATURES_H_

#include <memory>

class Browser;
class ToastController;
class ToastService;

// Owned by its Browser; UI thread.
class BrowserWindowFeatures {
 public:
  BrowserWindowFeatures();
  BrowserWindowFeatures(const BrowserWindowFeatures&) = delete;
  BrowserWindowFeatures& operator=(const BrowserWindowFeatures&) = delete;
  ~BrowserWindowFeatures();

  // Makes the features of `browser`: toasts for normal windows only.
  void Init(Browser* browser);
  // Destroys the features while the browser is still whole.
  void TearDown();

  // Null where the window shows no toasts.
  ToastService* toast_service() { return toast_service_.get(); }
  ToastController* toast_controller();

 private:
  std::unique_ptr<ToastService> toast_service_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_PUBLIC_BROWSER_WINDOW_FEATURES_H_
