// Test support: records every log message while alive, so tests can assert log
// lines.
#ifndef BASE_TEST_SCOPED_LOG_CAPTURE_H_
#define BASE_TEST_SCOPED_LOG_CAPTURE_H_

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "base/threading/platform_thread.h"

namespace base::test {

// Installs itself as the process's log message handler; messages from any
// thread are recorded. Only one capture may be alive at a time.
class ScopedLogCapture {
 public:
  struct Entry {
    logging::LogSeverity severity;
    std::string message;
    // The thread that logged it.
    PlatformThreadId thread;
  };

  enum class Stderr {
    // Captured messages are not printed (the default: tests that expect errors
    // stay quiet).
    kSuppress,
    // Captured messages are printed as usual too.
    kKeep,
  };

  explicit ScopedLogCapture(Stderr stderr_mode = Stderr::kSuppress);
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  ~ScopedLogCapture();

  // Whether any message contains |substring| (at |severity|, for the second
  // form).
  bool Contains(std::string_view substring) const;
  bool Contains(logging::LogSeverity severity,
                std::string_view substring) const;
  // How many messages contain |substring|.
  size_t Count(std::string_view substring) const;

  std::vector<std::string> Messages() const;
  std::vector<Entry> Entries() const;
  void Clear();

 private:
  bool OnMessage(logging::LogSeverity severity, const std::string& message);

  const Stderr stderr_mode_;
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_LOG_CAPTURE_H_
