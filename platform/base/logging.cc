/*
 * Gathers a message in a temporary's stream and emits it when the temporary is destroyed at the
 * end of the log statement. The destructor offers the text to the installed handler, then writes
 * it to stderr unless it was consumed or filtered out, and aborts on a fatal severity. The levels
 * are atomics, while the handler is guarded by a mutex.
 */
#include "base/logging.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace logging {
namespace {

std::atomic<int> g_vlog_level{0};
std::atomic<int> g_min_log_level{LOGGING_INFO};

std::mutex& HandlerLock() {
  static std::mutex lock;
  return lock;
}

// Allocated once and never deleted, so logging during shutdown still finds it. Callers hold
// HandlerLock.
LogMessageHandler& Handler() {
  static LogMessageHandler* handler = new LogMessageHandler();
  return *handler;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGGING_INFO:
      return "INFO";
    case LOGGING_WARNING:
      return "WARNING";
    case LOGGING_ERROR:
      return "ERROR";
    case LOGGING_FATAL:
      return "FATAL";
    default:
      // VLOG passes its level negated, so VLOG(2) arrives as -2 and is named here.
      return "VERBOSE";
  }
}

}  // namespace

void SetVlogLevel(int level) {
  g_vlog_level.store(level);
}
int GetVlogLevel() {
  return g_vlog_level.load();
}
bool VlogIsOn(int level) {
  return level <= g_vlog_level.load();
}
void SetMinLogLevel(LogSeverity level) {
  g_min_log_level.store(level);
}

void SetLogMessageHandler(LogMessageHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  // An empty handler, such as nullptr, turns capturing off.
  Handler() = std::move(handler);
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {}

LogMessage::~LogMessage() {
  const std::string message = stream_.str();
  bool consumed = false;
  {
    // The handler runs with the lock held, so it must not log or install another handler itself.
    std::lock_guard<std::mutex> guard(HandlerLock());
    if (Handler()) {
      consumed = Handler()(severity_, message);
    }
  }
  // Negative severities bypass the minimum, since VLOG has already compared their level with the
  // verbosity.
  if (!consumed && (severity_ >= g_min_log_level.load() || severity_ < 0)) {
    const char* base = std::strrchr(file_, '/');
    std::fprintf(stderr, "[%s:%s(%d)] %s\n", SeverityName(severity_),
                 base ? base + 1 : file_, line_, message.c_str());
  }
  // A fatal message aborts even when the handler consumed it.
  if (severity_ == LOGGING_FATAL) {
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace logging
