/*
 * Loads a real system library and calls into it, then tries a path that does not exist and checks
 * the error text.
 */
#include "base/native_library.h"

#include "base/scoped_native_library.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(NativeLibraryTest, LoadsARealLibraryAndFindsSymbols) {
  NativeLibraryLoadError error;
  // A name without a slash makes dlopen() search the system's library directories.
  NativeLibrary libm = LoadNativeLibrary(FilePath("libm.so.6"), &error);
  ASSERT_TRUE(libm) << error.ToString();
  using CosFunction = double (*)(double);
  auto cos_fn = reinterpret_cast<CosFunction>(
      GetFunctionPointerFromNativeLibrary(libm, "cos"));
  ASSERT_TRUE(cos_fn);
  // The call has to come before the unload, after which cos_fn may point to unmapped code.
  EXPECT_EQ(1.0, cos_fn(0.0));
  EXPECT_EQ(nullptr,
            GetFunctionPointerFromNativeLibrary(libm, "no_such_symbol_here"));
  UnloadNativeLibrary(libm);
}

TEST(NativeLibraryTest, MissingFileGivesTheLoadersText) {
  NativeLibraryLoadError error;
  EXPECT_EQ(nullptr, LoadNativeLibrary(FilePath("/nonexistent/libwelm_none.so"),
                                       &error));
  // The message must name both the path and the reason, which shows that dlerror()'s text got
  // through.
  EXPECT_NE(std::string::npos,
            error.ToString().find("/nonexistent/libwelm_none.so"));
  EXPECT_NE(std::string::npos, error.ToString().find("No such file"));

  ScopedNativeLibrary scoped(FilePath("/nonexistent/libwelm_none.so"));
  EXPECT_FALSE(scoped.is_valid());
  EXPECT_FALSE(scoped.GetError()->ToString().empty());
  EXPECT_EQ("libfoo.so", GetNativeLibraryName("foo"));
}

}  // namespace
}  // namespace base
