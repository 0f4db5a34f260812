// Stand-in for the platform's ToastRegistry: the specification of every toast
// id, registered at start-up. UI thread.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_REGISTRY_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_REGISTRY_H_

#include <map>
#include <memory>

#include "chrome/browser/ui/toasts/api/toast_id.h"
#include "chrome/browser/ui/toasts/api/toast_specification.h"

class ToastRegistry {
 public:
  ToastRegistry();
  ToastRegistry(const ToastRegistry&) = delete;
  ToastRegistry& operator=(const ToastRegistry&) = delete;
  ~ToastRegistry();

  // Each id is registered once.
  void RegisterToast(ToastId id,
                     std::unique_ptr<ToastSpecification> specification);
  // Null for an id never registered.
  const ToastSpecification* GetToastSpecification(ToastId id) const;
  bool IsEmpty() const { return specifications_.empty(); }

 private:
  std::map<ToastId, std::unique_ptr<ToastSpecification>> specifications_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_REGISTRY_H_
