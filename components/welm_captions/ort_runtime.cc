/*
 * Loads ONNX Runtime from a shared library, opens model sessions and runs them through the
 * runtime's C function table. Load resolves the table and creates the environment; OpenSession
 * picks a model's source and passes CreateSession a callback that builds the session from it; Run
 * wraps the caller's buffers as tensors and copies the results out. Objects from the C interface
 * are released by hand on each path, and the code behind the table stays loaded only as long as
 * the OrtRuntime lives. Calls that return a status go through CheckStatus.
 */
#include "components/welm_captions/ort_runtime.h"

#include <stdlib.h>

#include <cstring>
#include <utility>

#include "base/logging.h"
#include "base/scoped_native_library.h"
#include "components/welm_captions/model_pack_reader.h"

namespace welm_captions {

namespace {

// The runtime's table only grows, so asking for a newer version than the header
// declares is safe as long as only functions the header declares are called.
constexpr uint32_t kApiVersion = 31;
constexpr int kGraphOptimizationAll = 99;

}  // namespace

// A null status is the runtime's sign of success. The message belongs to the status, so it is
// logged before the release.
bool CheckStatus(const OrtApi* api, OrtStatus* status) {
  if (!status) {
    return true;
  }
  LOG(ERROR) << "ONNX Runtime: " << api->GetErrorMessage(status);
  api->ReleaseStatus(status);
  return false;
}

// static
std::unique_ptr<OrtRuntime> OrtRuntime::Load(
    const base::FilePath& library_path) {
  // Set before the library is loaded, so that its start-up code already finds the value; an
  // existing setting is replaced.
  setenv("ORT_DISABLE_TELEMETRY", "1", /*overwrite=*/1);
  // Until it is moved into the OrtRuntime, this scoped handle unloads the library on every early
  // return below.
  base::ScopedNativeLibrary library(library_path);
  if (!library.is_valid()) {
    LOG(ERROR) << "ONNX Runtime not loaded from " << library_path.value()
               << ": " << library.GetError()->ToString();
    return nullptr;
  }
  using GetApiBaseFunction = const OrtApiBase* (*)();
  auto get_api_base = reinterpret_cast<GetApiBaseFunction>(
      library.GetFunctionPointer("OrtGetApiBase"));
  // Each step is tried only if the one before gave a pointer. GetApi returns null when the library
  // does not support the version asked for, so an older runtime ends here.
  const OrtApiBase* api_base = get_api_base ? get_api_base() : nullptr;
  const OrtApi* api = api_base ? api_base->GetApi(kApiVersion) : nullptr;
  if (!api) {
    return nullptr;
  }
  OrtEnv* env = nullptr;
  // The second call runs only if the first succeeded, so it gets a created environment. If it
  // fails, the environment already exists and has to be released below.
  if (!CheckStatus(api, api->CreateEnv(ORT_LOGGING_LEVEL_WARNING,
                                       "welm_captions", &env)) ||
      !CheckStatus(api, api->DisableTelemetryEvents(env))) {
    if (env) {
      api->ReleaseEnv(env);
    }
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique. Moving the library in keeps it
  // loaded for as long as `api` and `env` are used.
  return std::unique_ptr<OrtRuntime>(
      new OrtRuntime(std::move(library), api, env));
}

OrtRuntime::OrtRuntime(base::ScopedNativeLibrary library,
                       const OrtApi* api,
                       OrtEnv* env)
    : library_(std::move(library)), api_(api), env_(env) {}

// The library goes with `library_`, after the environment.
OrtRuntime::~OrtRuntime() {
  // The destructor body runs before the members are destroyed, so ReleaseEnv is called while its
  // code is still loaded.
  api_->ReleaseEnv(env_);
}

std::unique_ptr<OrtSession> OrtRuntime::CreateSession(
    int intra_op_threads,
    const SessionCreator& creator) {
  OrtSessionOptions* options = nullptr;
  if (!CheckStatus(api_, api_->CreateSessionOptions(&options))) {
    return nullptr;
  }
  if (!CheckStatus(api_,
                   api_->SetIntraOpNumThreads(options, intra_op_threads)) ||
      !CheckStatus(api_, api_->SetInterOpNumThreads(options, 1)) ||
      !CheckStatus(api_, api_->SetSessionGraphOptimizationLevel(
                             options, static_cast<GraphOptimizationLevel>(
                                          kGraphOptimizationAll)))) {
    api_->ReleaseSessionOptions(options);
    return nullptr;
  }
  ::OrtSession* session = nullptr;
  const bool created = creator(api_, env_, options, &session);
  // Once the creator has returned the options are no longer needed, so one release serves both
  // success and failure.
  api_->ReleaseSessionOptions(options);
  if (!created || !session) {
    return nullptr;
  }
  return std::make_unique<OrtSession>(api_, session);
}

std::unique_ptr<OrtSession> OrtRuntime::OpenSession(
    ModelPackReader& reader,
    const std::string& file_name,
    int intra_op_threads) {
  // The path is preferred. Capturing it by reference works because CreateSession calls the creator
  // before it returns and does not keep it.
  if (std::optional<base::FilePath> path = reader.PathIfExists(file_name)) {
    return CreateSession(
        intra_op_threads,
        [&path](const OrtApi* api, const OrtEnv* env,
                const OrtSessionOptions* options, ::OrtSession** session) {
          return CheckStatus(api, api->CreateSession(env, path->value().c_str(),
                                                     options, session));
        });
  }
  // Reached when no such file exists now; the reader may still hold bytes from an earlier read. If
  // it has none, the result is null and nothing is logged here.
  std::optional<std::span<const char>> bytes = reader.ReadFile(file_name);
  if (!bytes) {
    return nullptr;
  }
  return CreateSession(
      intra_op_threads,
      [&bytes](const OrtApi* api, const OrtEnv* env,
               const OrtSessionOptions* options, ::OrtSession** session) {
        return CheckStatus(
            api, api->CreateSessionFromArray(env, bytes->data(), bytes->size(),
                                             options, session));
      });
}

OrtSession::OrtSession(const OrtApi* api, ::OrtSession* session)
    : api_(api), session_(session) {}

// Calls into the loaded library, hence the rule that the runtime outlives its sessions.
OrtSession::~OrtSession() {
  api_->ReleaseSession(session_);
}

bool OrtSession::Run(const std::vector<NamedTensor>& inputs,
                     const std::vector<std::string>& output_names,
                     std::vector<NamedTensor>& outputs) const {
  // Entries are overwritten in place so that a caller running every few
  // milliseconds reuses the lists' storage.
  outputs.resize(output_names.size());
  OrtMemoryInfo* memory_info = nullptr;
  if (!CheckStatus(
          api_, api_->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault,
                                          &memory_info))) {
    return false;
  }
  std::vector<OrtValue*> input_values;
  std::vector<const char*> input_names;
  input_values.reserve(inputs.size());
  input_names.reserve(inputs.size());
  bool ok = true;
  for (const NamedTensor& input : inputs) {
    OrtValue* value = nullptr;
    // The int64 list decides alone: with {1, 2} there the tensor spans 16 bytes and any floats are
    // ignored. With both lists empty it is a float tensor of zero bytes.
    const bool is_int64 = !input.int64_values.empty();
    // The runtime only reads inputs; its interface takes them as mutable.
    void* data =
        is_int64
            ? const_cast<int64_t*>(input.int64_values.data())
            : static_cast<void*>(const_cast<float*>(input.float_values.data()));
    const size_t bytes = is_int64 ? input.int64_values.size() * sizeof(int64_t)
                                  : input.float_values.size() * sizeof(float);
    // The tensor refers to the caller's buffer and does not copy it. From here on a failure sets
    // `ok` and leaves the loop instead of returning, so that the releases at the end still run.
    if (!CheckStatus(api_, api_->CreateTensorWithDataAsOrtValue(
                               memory_info, data, bytes, input.shape.data(),
                               input.shape.size(),
                               is_int64 ? ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64
                                        : ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT,
                               &value))) {
      ok = false;
      break;
    }
    input_values.push_back(value);
    input_names.push_back(input.name.c_str());
  }

  std::vector<const char*> names;
  names.reserve(output_names.size());
  for (const std::string& name : output_names) {
    names.push_back(name.c_str());
  }
  // Null entries ask the runtime to allocate the outputs itself, and later show which ones were
  // filled.
  std::vector<OrtValue*> output_values(output_names.size(), nullptr);
  if (ok) {
    ok = CheckStatus(
        api_, api_->Run(session_, nullptr, input_names.data(),
                        input_values.data(), input_values.size(), names.data(),
                        names.size(), output_values.data()));
  }

  for (size_t i = 0; ok && i < output_values.size(); ++i) {
    NamedTensor& output = outputs[i];
    output.name = output_names[i];
    // Clearing drops values left from an earlier run but keeps the capacity for the copies below.
    output.float_values.clear();
    output.int64_values.clear();
    OrtTensorTypeAndShapeInfo* info = nullptr;
    if (!CheckStatus(api_,
                     api_->GetTensorTypeAndShape(output_values[i], &info))) {
      ok = false;
      break;
    }
    size_t dimensions = 0;
    ONNXTensorElementDataType type = ONNX_TENSOR_ELEMENT_DATA_TYPE_UNDEFINED;
    size_t count = 0;
    ok = CheckStatus(api_, api_->GetDimensionsCount(info, &dimensions)) &&
         CheckStatus(api_, api_->GetTensorElementType(info, &type)) &&
         CheckStatus(api_, api_->GetTensorShapeElementCount(info, &count));
    if (ok) {
      // The shape needs its full size before the runtime writes into it; a scalar has zero
      // dimensions and gets an empty shape.
      output.shape.resize(dimensions);
      ok = CheckStatus(
          api_, api_->GetDimensions(info, output.shape.data(), dimensions));
    }
    // Released before `ok` is tested, so that a failed query does not leak it.
    api_->ReleaseTensorTypeAndShapeInfo(info);
    if (!ok) {
      break;
    }
    if (type != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT &&
        type != ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64) {
      LOG(ERROR) << "ONNX Runtime: output " << output.name
                 << " has unsupported type " << static_cast<int>(type);
      ok = false;
      break;
    }
    void* data = nullptr;
    if (!CheckStatus(api_,
                     api_->GetTensorMutableData(output_values[i], &data))) {
      ok = false;
      break;
    }
    // Nothing to copy: an output of shape {0, 4} keeps that shape and leaves both lists empty.
    if (count == 0) {
      continue;
    }
    if (type == ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT) {
      const float* values = static_cast<const float*>(data);
      // The data belongs to the output value, which is released below, so it is copied out here.
      output.float_values.assign(values, values + count);
    } else {
      const int64_t* values = static_cast<const int64_t*>(data);
      output.int64_values.assign(values, values + count);
    }
  }

  // Holds just the inputs that were wrapped before any failure. Releasing them leaves the caller's
  // buffers alone.
  for (OrtValue* value : input_values) {
    api_->ReleaseValue(value);
  }
  for (OrtValue* value : output_values) {
    // After a failed run some entries may still be null.
    if (value) {
      api_->ReleaseValue(value);
    }
  }
  api_->ReleaseMemoryInfo(memory_info);
  if (!ok) {
    // Drops outputs that were already copied before a later one failed.
    outputs.clear();
  }
  return ok;
}

}  // namespace welm_captions
