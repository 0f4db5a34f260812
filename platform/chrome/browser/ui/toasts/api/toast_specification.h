// Stand-in for the platform's ToastSpecification: what one kind of toast
// shows (icon, body text, an optional action button, an optional close
// button), built once and kept by the toast registry.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_

#include <memory>
#include <optional>

#include "base/functional/callback.h"

class Browser;

class ToastSpecification {
 public:
  // Run with the window whose toast's action button was pressed.
  using ActionCallback = base::RepeatingCallback<void(Browser*)>;

  class Builder {
   public:
    // `icon_id` is the icon's resource id (the stand-in draws no icons);
    // `body_string_id` the message id of the body text.
    Builder(int icon_id, int body_string_id);
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& AddCloseButton();
    Builder& AddActionButton(int action_button_string_id,
                             ActionCallback callback);
    std::unique_ptr<ToastSpecification> Build();

   private:
    std::unique_ptr<ToastSpecification> specification_;
  };

  ToastSpecification(const ToastSpecification&) = delete;
  ToastSpecification& operator=(const ToastSpecification&) = delete;
  ~ToastSpecification();

  int icon_id() const { return icon_id_; }
  int body_string_id() const { return body_string_id_; }
  bool has_close_button() const { return has_close_button_; }
  std::optional<int> action_button_string_id() const {
    return action_button_string_id_;
  }
  const ActionCallback& action_callback() const { return action_callback_; }

 private:
  ToastSpecification(int icon_id, int body_string_id);

  const int icon_id_;
  const int body_string_id_;
  bool has_close_button_ = false;
  std::optional<int> action_button_string_id_;
  ActionCallback action_callback_;
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_SPECIFICATION_H_
