/*
 * Owns one specification per toast id and lends out plain pointers to them, which stay valid as
 * long as the registry, since entries are not removed or replaced.
 */
#include "chrome/browser/ui/toasts/api/toast_registry.h"

#include <utility>

#include "base/check.h"

ToastRegistry::ToastRegistry() = default;
ToastRegistry::~ToastRegistry() = default;

void ToastRegistry::RegisterToast(
    ToastId id,
    std::unique_ptr<ToastSpecification> specification) {
  CHECK(specification);
  // emplace keeps an existing entry and returns false for a duplicate id, which the CHECK below
  // turns into a crash.
  const bool inserted =
      specifications_.emplace(id, std::move(specification)).second;
  CHECK(inserted) << "toast registered twice: " << GetToastName(id);
}

const ToastSpecification* ToastRegistry::GetToastSpecification(
    ToastId id) const {
  auto it = specifications_.find(id);
  return it == specifications_.end() ? nullptr : it->second.get();
}
