/*
 * Checks path lookup through its three sources (built-in keys, scoped overrides and a registered
 * provider), then environment variables and the reported system version. All of these act on
 * process-wide state, so the tests undo what they change where that is possible.
 */
#include "base/path_service.h"

#include "base/environment.h"
#include "base/files/file_util.h"
#include "base/system/sys_info.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"

namespace base {
namespace {

constexpr int kTestKey = 1000;

bool TestProvider(int key, FilePath* result) {
  // Declines keys it does not own, as a provider must for the lookup to move on to the next one.
  if (key != kTestKey) {
    return false;
  }
  *result = FilePath("/provided");
  return true;
}

TEST(PathServiceTest, BaseKeys) {
  const FilePath exe = PathService::CheckedGet(FILE_EXE);
  EXPECT_TRUE(PathExists(exe));
  EXPECT_EQ(exe.DirName(), PathService::CheckedGet(DIR_EXE));
  EXPECT_EQ(exe.DirName(), PathService::CheckedGet(DIR_FRAMEWORKS));
  EXPECT_TRUE(DirectoryExists(PathService::CheckedGet(DIR_TEMP)));
  EXPECT_FALSE(PathService::CheckedGet(DIR_HOME).empty());
  FilePath unknown;
  // Lies beyond the built-in range, so no provider is asked and Get() returns false.
  EXPECT_FALSE(PathService::Get(PATH_END + 12345, &unknown));
}

TEST(PathServiceTest, OverridesAndProviders) {
  {
    ScopedPathOverride frameworks(DIR_FRAMEWORKS);
    const FilePath overridden = PathService::CheckedGet(DIR_FRAMEWORKS);
    EXPECT_TRUE(DirectoryExists(overridden));
    EXPECT_NE(PathService::CheckedGet(DIR_EXE), overridden);
    {
      // The inner override replaces the outer one under the same key; when it ends, the outer
      // directory has to come back rather than the built-in path.
      ScopedPathOverride nested(DIR_FRAMEWORKS);
      EXPECT_NE(overridden, PathService::CheckedGet(DIR_FRAMEWORKS));
    }
    EXPECT_EQ(overridden,
              PathService::CheckedGet(DIR_FRAMEWORKS));  // Restored.
  }
  // With both overrides gone, the key falls back to the built-in provider, which answers with the
  // executable's directory.
  EXPECT_EQ(PathService::CheckedGet(DIR_EXE),
            PathService::CheckedGet(DIR_FRAMEWORKS));

  // The range holds exactly one key. PathService has no call to unregister, so this provider stays
  // for the rest of the process.
  PathService::RegisterProvider(&TestProvider, kTestKey, kTestKey + 1);
  EXPECT_EQ(FilePath("/provided"), PathService::CheckedGet(kTestKey));
}

TEST(EnvironmentTest, SetGetUnset) {
  std::unique_ptr<Environment> env = Environment::Create();
  ASSERT_TRUE(env->SetVar("WELM_TEST_VARIABLE", "value"));
  std::string value;
  EXPECT_TRUE(env->GetVar("WELM_TEST_VARIABLE", &value));
  EXPECT_EQ("value", value);
  EXPECT_TRUE(env->HasVar("WELM_TEST_VARIABLE"));
  ASSERT_TRUE(env->UnSetVar("WELM_TEST_VARIABLE"));
  EXPECT_FALSE(env->HasVar("WELM_TEST_VARIABLE"));
  // The form without an output argument reports an unset variable as nullopt, which keeps it
  // distinct from one set to an empty string.
  EXPECT_EQ(std::nullopt, env->GetVar("WELM_TEST_VARIABLE"));
}

TEST(SysInfoTest, VersionIsThePlatformsAndOverridable) {
  int32_t major, minor, bugfix;
  SysInfo::OperatingSystemVersionNumbers(&major, &minor, &bugfix);
  EXPECT_EQ(26, major);
  EXPECT_EQ(0, minor);
  EXPECT_EQ(0, bugfix);
  SysInfo::SetOperatingSystemVersionNumbersForTesting(15, 4, 1);
  EXPECT_EQ("15.4.1", SysInfo::OperatingSystemVersion());
  // Puts back the version expected at the top, since the value set for testing would otherwise be
  // seen by later tests in this process.
  SysInfo::SetOperatingSystemVersionNumbersForTesting(26, 0, 0);
  EXPECT_GE(SysInfo::NumberOfProcessors(), 1);
  EXPECT_GT(SysInfo::AmountOfPhysicalMemory(), 0u);
}

}  // namespace
}  // namespace base
