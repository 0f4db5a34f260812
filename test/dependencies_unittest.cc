// Checks that the runtime-loaded and source-built dependencies that setup
// installs really work here.
#include <curl/curl.h>
#include <dlfcn.h>
#include <link.h>
#include <openssl/sha.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "onnxruntime_c_api.h"
#include "pffft.h"

namespace {

// The installed library is newer than the headers; its function table only
// grows, so asking for a later version than the header declares is how the
// newer entries are reached.
constexpr uint32_t kOrtApiVersion = 31;

TEST(DependenciesTest, OnnxRuntimeLoadsByFullPathWithVersion31Api) {
  void* library = dlopen(WELM_ORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(library) << dlerror();
  using GetApiBaseFunction = const OrtApiBase* (*)();
  auto get_api_base =
      reinterpret_cast<GetApiBaseFunction>(dlsym(library, "OrtGetApiBase"));
  ASSERT_TRUE(get_api_base);
  const OrtApiBase* api_base = get_api_base();
  ASSERT_TRUE(api_base);
  EXPECT_EQ(std::string(api_base->GetVersionString()).rfind("1.31", 0), 0u)
      << api_base->GetVersionString();
  const OrtApi* api = api_base->GetApi(kOrtApiVersion);
  ASSERT_TRUE(api);

  // A call through the table proves it is usable, not merely present.
  OrtEnv* env = nullptr;
  OrtStatus* status =
      api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "dependencies_unittest", &env);
  EXPECT_FALSE(status) << api->GetErrorMessage(status);
  if (status) {
    api->ReleaseStatus(status);
  }
  if (env) {
    api->ReleaseEnv(env);
  }
  // A version beyond the library's own is refused rather than handed a short
  // table.
  EXPECT_FALSE(api_base->GetApi(1000));
}

struct AlignedFloats {
  explicit AlignedFloats(size_t n)
      : data(static_cast<float*>(pffft_aligned_malloc(n * 4))) {}
  ~AlignedFloats() { pffft_aligned_free(data); }
  float* data;
};

TEST(DependenciesTest, Pffft512PointRealForwardMatchesNaiveDft) {
  constexpr int kN = 512;
  PFFFT_Setup* setup = pffft_new_setup(kN, PFFFT_REAL);
  ASSERT_TRUE(setup);
  AlignedFloats input(kN), output(kN), work(kN);
  ASSERT_EQ(reinterpret_cast<uintptr_t>(input.data) % 64, 0u);
  for (int i = 0; i < kN; ++i) {
    input.data[i] = static_cast<float>(
        std::sin(0.05 * i) + 0.5 * std::cos(0.3 * i * i / kN) + (i % 7) * 0.01);
  }
  pffft_transform_ordered(setup, input.data, output.data, work.data,
                          PFFFT_FORWARD);

  // Ordered real output: DC and Nyquist (both real) first, then (re, im) of
  // bins 1..N/2-1.
  double max_error = 0;
  double max_magnitude = 0;
  for (int k = 0; k <= kN / 2; ++k) {
    double re = 0, im = 0;
    for (int n = 0; n < kN; ++n) {
      double angle = -2 * std::numbers::pi * k * n / kN;
      re += input.data[n] * std::cos(angle);
      im += input.data[n] * std::sin(angle);
    }
    double got_re, got_im;
    if (k == 0) {
      got_re = output.data[0];
      got_im = 0;
    } else if (k == kN / 2) {
      got_re = output.data[1];
      got_im = 0;
    } else {
      got_re = output.data[2 * k];
      got_im = output.data[2 * k + 1];
    }
    max_error =
        std::max({max_error, std::abs(got_re - re), std::abs(got_im - im)});
    max_magnitude = std::max(max_magnitude, std::hypot(re, im));
  }
  EXPECT_LT(max_error, 1e-4 * max_magnitude);
  EXPECT_GT(max_magnitude, 1.0);
  pffft_destroy_setup(setup);
}

// Debian's GnuTLS libcurl still pulls in OpenSSL's libcrypto (through libssh2, which only the scp
// and sftp protocols use; the loader allows http and https only). BoringSSL's libcrypto must come
// first in symbol lookup so that every crypto call of ours reaches it.
TEST(DependenciesTest, CryptoCallsReachBoringSslBesideCurl) {
  ASSERT_TRUE(curl_version());
  Dl_info info;
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&SHA256), &info));
  EXPECT_NE(std::string(info.dli_fname).find("/android/"), std::string::npos) << info.dli_fname;
  void* resolved = dlsym(RTLD_DEFAULT, "SHA256");
  ASSERT_TRUE(resolved);
  ASSERT_TRUE(dladdr(resolved, &info));
  EXPECT_NE(std::string(info.dli_fname).find("/android/"), std::string::npos) << info.dli_fname;
}

}  // namespace
