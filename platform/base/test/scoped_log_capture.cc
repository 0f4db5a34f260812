/*
 * Records log messages by installing a handler that appends each one to a list guarded by a mutex.
 * The logging thread writes through OnMessage(), while the test reads through queries that take
 * the same mutex. A process-wide flag keeps captures from overlapping, since they would share the
 * one handler slot.
 */
#include "base/test/scoped_log_capture.h"

#include <atomic>

#include "base/check.h"

namespace base::test {
namespace {

std::atomic<bool> g_capture_alive{false};

}  // namespace

ScopedLogCapture::ScopedLogCapture(Stderr stderr_mode)
    : stderr_mode_(stderr_mode) {
  // exchange() returns the previous value, so a second live capture fails here before it can
  // replace the first one's handler.
  CHECK(!g_capture_alive.exchange(true))
      << "Only one ScopedLogCapture may be alive at a time";
  logging::SetLogMessageHandler(
      [this](logging::LogSeverity severity, const std::string& message) {
        return OnMessage(severity, message);
      });
}

ScopedLogCapture::~ScopedLogCapture() {
  // Waits for a handler call in progress on another thread: logging holds its
  // lock around it.
  logging::SetLogMessageHandler(nullptr);
  // Cleared last, so that a new capture can't install its handler before this one has removed its
  // own.
  g_capture_alive.store(false);
}

bool ScopedLogCapture::OnMessage(logging::LogSeverity severity,
                                 const std::string& message) {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.push_back({severity, message, PlatformThread::CurrentId()});
  // True keeps the message off stderr.
  return stderr_mode_ == Stderr::kSuppress;
}

bool ScopedLogCapture::Contains(std::string_view substring) const {
  // Takes no lock itself: Count() locks the mutex, which is not recursive.
  return Count(substring) > 0;
}

bool ScopedLogCapture::Contains(logging::LogSeverity severity,
                                std::string_view substring) const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const Entry& entry : entries_) {
    if (entry.severity == severity &&
        entry.message.find(substring) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Counts messages, not occurrences: a message holding the substring twice adds 1.
size_t ScopedLogCapture::Count(std::string_view substring) const {
  std::lock_guard<std::mutex> guard(lock_);
  size_t count = 0;
  for (const Entry& entry : entries_) {
    if (entry.message.find(substring) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

std::vector<std::string> ScopedLogCapture::Messages() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> messages;
  messages.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    messages.push_back(entry.message);
  }
  return messages;
}

std::vector<ScopedLogCapture::Entry> ScopedLogCapture::Entries() const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_;
}

void ScopedLogCapture::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
}

}  // namespace base::test
