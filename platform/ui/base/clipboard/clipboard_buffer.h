// Stand-in for the platform's ui::ClipboardBuffer.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_

namespace ui {

enum class ClipboardBuffer {
  kCopyPaste,
  kSelection,
  kDrag,
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_BUFFER_H_
