/*
 * Assembles a toast's specification in steps: the Builder creates the object at once, each Add
 * call writes into it and returns the Builder for chaining, and Build hands the object to the
 * caller.
 */
#include "chrome/browser/ui/toasts/api/toast_specification.h"

#include <utility>

#include "base/check.h"

// Plain new is used because the constructor is private, out of reach of std::make_unique.
ToastSpecification::Builder::Builder(int icon_id, int body_string_id)
    : specification_(new ToastSpecification(icon_id, body_string_id)) {}

ToastSpecification::Builder::~Builder() = default;

ToastSpecification::Builder& ToastSpecification::Builder::AddCloseButton() {
  specification_->has_close_button_ = true;
  return *this;
}

ToastSpecification::Builder& ToastSpecification::Builder::AddActionButton(
    int action_button_string_id,
    ActionCallback callback) {
  CHECK(!callback.is_null());
  specification_->action_button_string_id_ = action_button_string_id;
  specification_->action_callback_ = std::move(callback);
  return *this;
}

std::unique_ptr<ToastSpecification> ToastSpecification::Builder::Build() {
  // Leaves the builder empty, so Build comes last and one builder yields one specification.
  return std::move(specification_);
}

ToastSpecification::ToastSpecification(int icon_id, int body_string_id)
    : icon_id_(icon_id), body_string_id_(body_string_id) {}

ToastSpecification::~ToastSpecification() = default;
