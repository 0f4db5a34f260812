// Stand-in for the platform's ui::ScopedClipboardWriter: gathers what is
// written and puts it on the clipboard when it goes out of scope.
#ifndef UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_
#define UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_

#include <memory>
#include <optional>
#include <string>

#include "ui/base/clipboard/clipboard_buffer.h"
#include "ui/base/clipboard/data_transfer_endpoint.h"

namespace ui {

class ScopedClipboardWriter {
 public:
  explicit ScopedClipboardWriter(
      ClipboardBuffer buffer,
      std::unique_ptr<DataTransferEndpoint> src = nullptr);
  ScopedClipboardWriter(const ScopedClipboardWriter&) = delete;
  ScopedClipboardWriter& operator=(const ScopedClipboardWriter&) = delete;
  ~ScopedClipboardWriter();

  void WriteText(const std::u16string& text);
  // Drops what was written so far; nothing reaches the clipboard.
  void Reset();

 private:
  const ClipboardBuffer buffer_;
  std::optional<std::u16string> text_;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_SCOPED_CLIPBOARD_WRITER_H_
