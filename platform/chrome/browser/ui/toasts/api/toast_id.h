// Stand-in for the platform's ToastId: the toasts a browser window can show,
// each registered once with the toast registry.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_

#include <string_view>

enum class ToastId : int {
  kLinkCopied = 0,
  kImageCopied = 1,
  kLinkToHighlightCopied = 2,
  kAddedToReadingList = 3,
  kWelmSwitchedToOpenTab = 61,
};

// The id's name without its "k", for logs.
std::string_view GetToastName(ToastId toast_id);

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_
