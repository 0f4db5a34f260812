/*
 * Maps a toast id to a fixed name for log and CHECK messages; the views point at string literals,
 * so they stay valid for the whole run.
 */
#include "chrome/browser/ui/toasts/api/toast_id.h"

std::string_view GetToastName(ToastId toast_id) {
  switch (toast_id) {
    case ToastId::kLinkCopied:
      return "LinkCopied";
    case ToastId::kImageCopied:
      return "ImageCopied";
    case ToastId::kLinkToHighlightCopied:
      return "LinkToHighlightCopied";
    case ToastId::kAddedToReadingList:
      return "AddedToReadingList";
    case ToastId::kWelmSwitchedToOpenTab:
      return "WelmSwitchedToOpenTab";
  }
  return "Unknown";
}
