/*
 * Formats printf-style arguments into a std::string, with each entry point ending in
 * StringAppendV, which measures before it writes.
 */
#include "base/strings/stringprintf.h"

#include <cstdio>

namespace base {

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result = StringPrintV(format, ap);
  va_end(ap);
  return result;
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  // Measuring uses up the va_list it is given, so it works on a copy and leaves ap for the real
  // write.
  va_list copy;
  va_copy(copy, ap);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative count is a format error and zero adds nothing; both leave dst as it was.
  if (needed <= 0) {
    return;
  }
  const size_t old_size = dst->size();
  // One extra byte takes the NUL that vsnprintf writes, and the last resize drops it: "ab" plus
  // "42" goes from size 2 to 5 to 4.
  dst->resize(old_size + static_cast<size_t>(needed) + 1);
  std::vsnprintf(dst->data() + old_size, static_cast<size_t>(needed) + 1,
                 format, ap);
  dst->resize(old_size + static_cast<size_t>(needed));
}

}  // namespace base
