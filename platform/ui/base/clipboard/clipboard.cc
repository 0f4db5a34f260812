/*
 * Keeps the text of each buffer in one map and a count of its changes in another, inside a single
 * Clipboard made on first request. Text arrives through ScopedClipboardWriter, which holds it
 * until its destructor passes it to Clipboard::WriteText. Nothing here takes a lock.
 */
#include "ui/base/clipboard/clipboard.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/base/clipboard/data_transfer_endpoint.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"

namespace ui {
namespace {

// Returns a reference to the pointer so that callers can set it as well as read it.
Clipboard*& ClipboardInstance() {
  static Clipboard* clipboard = nullptr;
  return clipboard;
}

}  // namespace

Clipboard::Clipboard() = default;
Clipboard::~Clipboard() = default;

// static
Clipboard* Clipboard::GetForCurrentThread() {
  Clipboard*& clipboard = ClipboardInstance();
  if (!clipboard) {
    clipboard = new Clipboard();
  }
  return clipboard;
}

// static
void Clipboard::DestroyClipboardForCurrentThread() {
  Clipboard*& clipboard = ClipboardInstance();
  // The change counts go too and start again from 0; pointers handed out earlier are dangling
  // after this.
  delete clipboard;
  clipboard = nullptr;
}

void Clipboard::ReadText(ClipboardBuffer buffer,
                         const DataTransferEndpoint* data_dst,
                         std::u16string* result) const {
  const auto it = text_.find(buffer);
  *result = it == text_.end() ? std::u16string() : it->second;
}

void Clipboard::ReadAsciiText(ClipboardBuffer buffer,
                              const DataTransferEndpoint* data_dst,
                              std::string* result) const {
  std::u16string text;
  ReadText(buffer, data_dst, &text);
  *result = base::UTF16ToUTF8(text);
}

uint64_t Clipboard::GetSequenceNumber(ClipboardBuffer buffer) const {
  // Counted per buffer: a write to kCopyPaste leaves the number of kSelection as it was.
  const auto it = sequence_numbers_.find(buffer);
  return it == sequence_numbers_.end() ? 0 : it->second;
}

void Clipboard::Clear(ClipboardBuffer buffer) {
  text_.erase(buffer);
  // Clearing counts as a change even when the buffer held nothing.
  ++sequence_numbers_[buffer];
}

void Clipboard::WriteText(ClipboardBuffer buffer, const std::u16string& text) {
  text_[buffer] = text;
  ++sequence_numbers_[buffer];
}

ScopedClipboardWriter::ScopedClipboardWriter(
    ClipboardBuffer buffer,
    std::unique_ptr<DataTransferEndpoint> src)
    : buffer_(buffer) {}

ScopedClipboardWriter::~ScopedClipboardWriter() {
  // Unset means nothing was written or Reset() was called; an empty string that was written still
  // replaces the buffer's text.
  if (text_) {
    Clipboard::GetForCurrentThread()->WriteText(buffer_, *text_);
  }
}

void ScopedClipboardWriter::WriteText(const std::u16string& text) {
  // A later call replaces the earlier text rather than adding to it.
  text_ = text;
}

void ScopedClipboardWriter::Reset() {
  text_.reset();
}

}  // namespace ui
