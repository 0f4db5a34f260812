// Stand-in for the platform's ui::Clipboard: the process's clipboard, kept in
// memory (headless there is no system clipboard), plain text only. UI thread
// only.
#ifndef UI_BASE_CLIPBOARD_CLIPBOARD_H_
#define UI_BASE_CLIPBOARD_CLIPBOARD_H_

#include <cstdint>
#include <map>
#include <string>

#include "ui/base/clipboard/clipboard_buffer.h"

namespace ui {

class DataTransferEndpoint;

class Clipboard {
 public:
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  static Clipboard* GetForCurrentThread();
  // Empties every buffer (tests start from a clean clipboard).
  static void DestroyClipboardForCurrentThread();

  void ReadText(ClipboardBuffer buffer,
                const DataTransferEndpoint* data_dst,
                std::u16string* result) const;
  void ReadAsciiText(ClipboardBuffer buffer,
                     const DataTransferEndpoint* data_dst,
                     std::string* result) const;
  // Grows with every write to any buffer.
  uint64_t GetSequenceNumber(ClipboardBuffer buffer) const;
  void Clear(ClipboardBuffer buffer);

 private:
  friend class ScopedClipboardWriter;

  Clipboard();
  ~Clipboard();

  void WriteText(ClipboardBuffer buffer, const std::u16string& text);

  std::map<ClipboardBuffer, std::u16string> text_;
  std::map<ClipboardBuffer, uint64_t> sequence_numbers_;
};

}  // namespace ui

#endif  // UI_BASE_CLIPBOARD_CLIPBOARD_H_
