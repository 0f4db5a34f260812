// A stand-in runtime library that exports OrtGetApiBase but offers no function
// table of any version, as an older runtime would for a newer version.
#include "onnxruntime_c_api.h"

namespace {

const OrtApi* GetNoApi(uint32_t) noexcept {
  return nullptr;
}

const char* GetVersion() noexcept {
  return "0.0.0";
}

const OrtApiBase kApiBase = {&GetNoApi, &GetVersion};

}  // namespace

extern "C" __attribute__((visibility("default"))) const OrtApiBase*
OrtGetApiBase() noexcept {
  return &kApiBase;
}
