// Stand-in for the platform's logging: LOG, VLOG with a verbosity switch, and a capture for tests.
#ifndef BASE_LOGGING_H_
#define BASE_LOGGING_H_

#include <functional>
#include <sstream>
#include <string>

namespace logging {

using LogSeverity = int;
inline constexpr LogSeverity LOGGING_VERBOSE = -1;
inline constexpr LogSeverity LOGGING_INFO = 0;
inline constexpr LogSeverity LOGGING_WARNING = 1;
inline constexpr LogSeverity LOGGING_ERROR = 2;
inline constexpr LogSeverity LOGGING_FATAL = 3;

// Verbosity of VLOG; set from the "v" switch (or directly by tests).
void SetVlogLevel(int level);
int GetVlogLevel();
bool VlogIsOn(int level);

// Minimum severity written to stderr (captured messages are seen regardless).
void SetMinLogLevel(LogSeverity level);

// Receives every message (severity, message text without file/line prefix). Returns true when the
// message is consumed and must not reach stderr. Used by the test log capture.
using LogMessageHandler = std::function<bool(LogSeverity severity, const std::string& message)>;
void SetLogMessageHandler(LogMessageHandler handler);

class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Swallows the stream expression of a disabled log statement.
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

}  // namespace logging

#define WELM_LOG_SEVERITY_INFO ::logging::LOGGING_INFO
#define WELM_LOG_SEVERITY_WARNING ::logging::LOGGING_WARNING
#define WELM_LOG_SEVERITY_ERROR ::logging::LOGGING_ERROR
#define WELM_LOG_SEVERITY_FATAL ::logging::LOGGING_FATAL
#define WELM_LOG_SEVERITY_DFATAL ::logging::LOGGING_ERROR

#define LOG(severity) \
  ::logging::LogMessage(__FILE__, __LINE__, WELM_LOG_SEVERITY_##severity).stream()
#define LOG_IF(severity, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & LOG(severity)
#define VLOG_IS_ON(level) ::logging::VlogIsOn(level)
#define VLOG(level)                                                        \
  !VLOG_IS_ON(level) ? (void)0                                             \
                     : ::logging::LogMessageVoidify() &                    \
                           ::logging::LogMessage(__FILE__, __LINE__,       \
                                                 -(level)).stream()
#define DVLOG(level) VLOG(level)
#define DLOG(severity) LOG(severity)
#define PLOG(severity) LOG(severity) << "(errno " << errno << ") "

#endif  // BASE_LOGGING_H_
