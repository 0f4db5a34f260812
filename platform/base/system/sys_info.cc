/*
 * Reports processor, memory, disk and operating system facts. The hardware figures are queried
 * from the running system on each call, with a fallback value when the query fails. The system
 * name is fixed, and the version comes from process-wide values that a test can replace.
 */
#include "base/system/sys_info.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>

#include "base/strings/stringprintf.h"

namespace base {
namespace {

// These are atomic so that a test can set them while other threads read. They keep a test's values
// until set again.
std::atomic<int32_t> g_major{26};
std::atomic<int32_t> g_minor{0};
std::atomic<int32_t> g_bugfix{0};

}  // namespace

int SysInfo::NumberOfProcessors() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure; returning at least 1 lets callers size pools or divide by the
  // result.
  return count > 0 ? static_cast<int>(count) : 1;
}

uint64_t SysInfo::AmountOfPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  // Both factors are checked and widened before multiplying, so -1 never enters the product; 0
  // means unknown.
  return pages > 0 && page_size > 0
             ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)
             : 0;
}

int SysInfo::AmountOfPhysicalMemoryMB() {
  // Division rounds down, so less than one full MiB gives 0, as does an unknown amount.
  return static_cast<int>(AmountOfPhysicalMemory() / (1024 * 1024));
}

uint64_t SysInfo::AmountOfAvailablePhysicalMemory() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  return pages > 0 && page_size > 0
             ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)
             : 0;
}

int64_t SysInfo::AmountOfFreeDiskSpace(const FilePath& path) {
  struct statvfs stats;
  if (statvfs(path.value().c_str(), &stats) != 0) {
    return -1;
  }
  // f_bavail counts blocks open to unprivileged users, in units of f_frsize: 1000 blocks of 4096
  // bytes give 4096000.
  return static_cast<int64_t>(stats.f_bavail) *
         static_cast<int64_t>(stats.f_frsize);
}

void SysInfo::OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version) {
  *major_version = g_major.load();
  *minor_version = g_minor.load();
  *bugfix_version = g_bugfix.load();
}

std::string SysInfo::OperatingSystemVersion() {
  int32_t major, minor, bugfix;
  OperatingSystemVersionNumbers(&major, &minor, &bugfix);
  return StringPrintf("%d.%d.%d", major, minor, bugfix);
}

std::string SysInfo::OperatingSystemName() {
  return "Mac OS X";
}

std::string SysInfo::OperatingSystemArchitecture() {
  struct utsname info;
  if (uname(&info) != 0) {
    return std::string();
  }
  const std::string machine = info.machine;
  if (machine == "x86_64") {
    return "x86_64";
  }
  // Linux reports aarch64 for the architecture that is named arm64 here; names not listed pass
  // through unchanged.
  if (machine == "aarch64") {
    return "arm64";
  }
  return machine;
}

void SysInfo::SetOperatingSystemVersionNumbersForTesting(
    int32_t major_version,
    int32_t minor_version,
    int32_t bugfix_version) {
  g_major.store(major_version);
  g_minor.store(minor_version);
  g_bugfix.store(bugfix_version);
}

}  // namespace base
