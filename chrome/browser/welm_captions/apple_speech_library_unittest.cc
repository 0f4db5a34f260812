/*
 * Checks the loader against three built libraries: a complete one, one lacking a function and one
 * that reports itself unavailable. The fixture redirects the Frameworks directory, so a test
 * decides whether a library is found there by linking one in. Since a failed load writes a log
 * line, the captured log also shows whether and how often loading was attempted. The published
 * table, the posted flag, the OS version and the log level are process-wide, so the fixture's
 * destructor resets them between tests.
 */
#include "chrome/browser/welm_captions/apple_speech_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/native_library.h"
#include "base/path_service.h"
#include "base/system/sys_info.h"
#include "base/test/scoped_log_capture.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace welm_captions {

namespace {

// Ends at the parenthesis because the error text after it depends on the platform.
constexpr char kLoadFailure[] = "Welm captions: no macOS speech library (";

// `RTLD_NOLOAD` yields a handle only if the library is already resident. That handle adds a
// reference, so it is closed again; otherwise the probe itself would keep the library loaded.
bool IsLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    return false;
  }
  dlclose(handle);
  return true;
}

class AppleSpeechLibraryTest : public testing::Test {
 protected:
  AppleSpeechLibraryTest() : frameworks_(base::DIR_FRAMEWORKS) {
    // The loader reports failure with `VLOG(1)`; at level 0 the log checks would find nothing.
    logging::SetVlogLevel(1);
  }
  ~AppleSpeechLibraryTest() override {
    AppleSpeechLibrary::ResetForTesting();
    // 26.0.0 is the lowest version the loader accepts, so tests that set no version get past its
    // check.
    base::SysInfo::SetOperatingSystemVersionNumbersForTesting(26, 0, 0);
    logging::SetVlogLevel(0);
  }

  // Puts the built library where the browser looks for it.
  void InstallLibrary() {
    base::FilePath dir;
    ASSERT_TRUE(base::PathService::Get(base::DIR_FRAMEWORKS, &dir));
    // The link name has to equal the loader's file name, whatever the built library is called.
    std::filesystem::create_symlink(
        WELM_APPLE_SPEECH_LIBRARY,
        dir.Append("libwelm_apple_speech.dylib").value());
  }

  base::test::TaskEnvironment task_environment_;
  base::test::ScopedLogCapture log_;
  base::ScopedPathOverride frameworks_;
};

TEST_F(AppleSpeechLibraryTest, LoadsTheEightFunctions) {
  std::unique_ptr<AppleSpeechLibrary> library =
      AppleSpeechLibrary::Load(base::FilePath(WELM_APPLE_SPEECH_LIBRARY));
  ASSERT_TRUE(library);
  EXPECT_TRUE(library->handle);
  EXPECT_TRUE(library->locale_status && library->install &&
              library->transcriber_start && library->transcriber_append &&
              library->transcriber_stop && library->translation_status &&
              library->translate);
  EXPECT_EQ(library->available(), 1);
}

TEST_F(AppleSpeechLibraryTest, LoadFailures) {
  const std::string missing = "/nonexistent/libwelm_apple_speech.dylib";
  // The same load is made directly first to obtain the platform's error text, from which the
  // expected log line is built.
  base::NativeLibraryLoadError error;
  ASSERT_FALSE(base::LoadNativeLibrary(base::FilePath(missing), &error));
  EXPECT_FALSE(AppleSpeechLibrary::Load(base::FilePath(missing)));
  EXPECT_EQ(log_.Messages(),
            std::vector<std::string>{kLoadFailure + error.ToString() + ")"});

  // No welm_apple_translate: unloaded again, without a log line.
  EXPECT_FALSE(AppleSpeechLibrary::Load(
      base::FilePath(WELM_APPLE_SPEECH_INCOMPLETE_LIBRARY)));
  EXPECT_FALSE(IsLoaded(WELM_APPLE_SPEECH_INCOMPLETE_LIBRARY));

  // Not available: no table, but the library stays loaded.
  EXPECT_FALSE(AppleSpeechLibrary::Load(
      base::FilePath(WELM_APPLE_SPEECH_UNAVAILABLE_LIBRARY)));
  EXPECT_TRUE(IsLoaded(WELM_APPLE_SPEECH_UNAVAILABLE_LIBRARY));
  // Still the one line from the missing file: neither the incomplete nor the unavailable library
  // logs anything.
  EXPECT_EQ(log_.Messages().size(), 1u);
}

TEST_F(AppleSpeechLibraryTest, PublishesFromTheFrameworksDirectory) {
  EXPECT_FALSE(AppleSpeechLibrary::Get());
  EXPECT_FALSE(AppleSpeechLibrary::IsUsable());
  InstallLibrary();
  AppleSpeechLibrary::StartLoading();
  const AppleSpeechLibrary* library = AppleSpeechLibrary::Get();
  ASSERT_TRUE(library);
  EXPECT_EQ(library->available(), 1);
  EXPECT_TRUE(AppleSpeechLibrary::IsUsable());
  EXPECT_TRUE(log_.Messages().empty());
}

// Below macOS 26 the library is not even looked for.
TEST_F(AppleSpeechLibraryTest, OnlyOnMacOs26OrLater) {
  // No library is installed during these cases, so an accepted version shows up as a load failure
  // in the log and a refused one as silence. 25.99.99 is the largest version below the limit with
  // two-digit parts.
  const struct {
    int32_t major, minor, patch;
    bool tried;
  } kCases[] = {
      {25, 99, 99, false},
      {26, 0, 0, true},
      {26, 1, 0, true},
      {27, 0, 0, true},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(testing::Message() << test_case.major << "." << test_case.minor
                                    << "." << test_case.patch);
    log_.Clear();
    base::SysInfo::SetOperatingSystemVersionNumbersForTesting(
        test_case.major, test_case.minor, test_case.patch);
    AppleSpeechLibrary::StartLoading();
    EXPECT_EQ(log_.Contains(kLoadFailure), test_case.tried);
    EXPECT_FALSE(AppleSpeechLibrary::Get());
  }
  // With a loadable library in place, the null table can only come from the version check, not
  // from a missing file.
  base::SysInfo::SetOperatingSystemVersionNumbersForTesting(25, 99, 99);
  InstallLibrary();
  AppleSpeechLibrary::StartLoading();
  EXPECT_FALSE(AppleSpeechLibrary::Get());
}

TEST_F(AppleSpeechLibraryTest, LoadingIsPostedOncePerProcess) {
  AppleSpeechLibrary::PostStartLoadingOnce();
  AppleSpeechLibrary::PostStartLoadingOnce();
  // Runs the pool task to completion; before this, nothing has been loaded or logged.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.Count(kLoadFailure), 1u);
  EXPECT_FALSE(AppleSpeechLibrary::Get());

  // The library arrives later: no second attempt.
  InstallLibrary();
  // The flag is still set from the first call, so the count stays at 1 although loading would now
  // succeed.
  AppleSpeechLibrary::PostStartLoadingOnce();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(log_.Count(kLoadFailure), 1u);
  EXPECT_FALSE(AppleSpeechLibrary::Get());
}

TEST_F(AppleSpeechLibraryTest, PostedLoadingPublishes) {
  InstallLibrary();
  AppleSpeechLibrary::PostStartLoadingOnce();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(AppleSpeechLibrary::Get());
  EXPECT_EQ(AppleSpeechLibrary::Get()->available(), 1);
}

}  // namespace

}  // namespace welm_captions
