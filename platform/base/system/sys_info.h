// Stand-in for the platform's base::SysInfo: facts about the machine and the
// OS. The OS version is that of the platform the browser ships on, not of this
// machine.
#ifndef BASE_SYSTEM_SYS_INFO_H_
#define BASE_SYSTEM_SYS_INFO_H_

#include <cstdint>
#include <string>

#include "base/files/file_path.h"

namespace base {

class SysInfo {
 public:
  static int NumberOfProcessors();
  static uint64_t AmountOfPhysicalMemory();
  static int AmountOfPhysicalMemoryMB();
  static uint64_t AmountOfAvailablePhysicalMemory();
  // Free bytes on the volume holding |path|, or -1.
  static int64_t AmountOfFreeDiskSpace(const FilePath& path);

  // 26.0.0 unless a test has set otherwise.
  static void OperatingSystemVersionNumbers(int32_t* major_version,
                                            int32_t* minor_version,
                                            int32_t* bugfix_version);
  // "26.0.0".
  static std::string OperatingSystemVersion();
  static std::string OperatingSystemName();
  static std::string OperatingSystemArchitecture();
  static void SetOperatingSystemVersionNumbersForTesting(
      int32_t major_version,
      int32_t minor_version,
      int32_t bugfix_version);
};

}  // namespace base

#endif  // BASE_SYSTEM_SYS_INFO_H_
