// The engine's binding to ONNX Runtime, which is loaded at run time from a
// path: the runtime and its environment (OrtRuntime), sessions (OrtSession) and
// the tensor record they exchange (NamedTensor). An OrtRuntime is owned by the
// engine object that loaded it and must outlive its sessions. Nothing here
// takes a lock; OrtSession::Run may be called on one session from several
// threads at once.
#ifndef COMPONENTS_WELM_CAPTIONS_ORT_RUNTIME_H_
#define COMPONENTS_WELM_CAPTIONS_ORT_RUNTIME_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/scoped_native_library.h"
#include "onnxruntime_c_api.h"

namespace welm_captions {

class ModelPackReader;

// The one record exchanged with OrtSession::Run. A non-empty int64 list makes
// an int64 tensor; otherwise the tensor is float32 over the float list. An
// output carries exactly one of the lists.
struct NamedTensor {
  std::string name;
  std::vector<int64_t> shape;  // Empty for a scalar.
  std::vector<float> float_values;
  std::vector<int64_t> int64_values;
};

// The common check of every runtime call that returns a status: logs and
// releases a failure.
bool CheckStatus(const OrtApi* api, OrtStatus* status);

class OrtSession {
 public:
  OrtSession(const OrtApi* api, ::OrtSession* session);
  OrtSession(const OrtSession&) = delete;
  OrtSession& operator=(const OrtSession&) = delete;
  ~OrtSession();

  // Runs once over the caller's input buffers (not copied; they must stay alive
  // during the call) and copies each requested output into `outputs`. On
  // failure `outputs` is empty.
  bool Run(const std::vector<NamedTensor>& inputs,
           const std::vector<std::string>& output_names,
           std::vector<NamedTensor>& outputs) const;

 private:
  const OrtApi* const api_;
  ::OrtSession* const session_;
};

class OrtRuntime {
 public:
  // Makes the session from prepared options, either from a path or from bytes
  // in memory.
  using SessionCreator = std::function<bool(const OrtApi* api,
                                            const OrtEnv* env,
                                            const OrtSessionOptions* options,
                                            ::OrtSession** session)>;

  // Loads the runtime library at `library_path`; none when it cannot be loaded
  // or lacks the function table this binding needs.
  static std::unique_ptr<OrtRuntime> Load(const base::FilePath& library_path);

  OrtRuntime(const OrtRuntime&) = delete;
  OrtRuntime& operator=(const OrtRuntime&) = delete;
  // Releases the environment, then unloads the library.
  ~OrtRuntime();

  std::unique_ptr<OrtSession> CreateSession(int intra_op_threads,
                                            const SessionCreator& creator);

  // Opens `file_name` of the reader's directory: by path when the file exists,
  // else from the reader's bytes. None when neither is available or the runtime
  // refuses the model.
  std::unique_ptr<OrtSession> OpenSession(ModelPackReader& reader,
                                          const std::string& file_name,
                                          int intra_op_threads);

  const OrtApi* api() const { return api_; }

 private:
  OrtRuntime(base::ScopedNativeLibrary library, const OrtApi* api, OrtEnv* env);

  const base::ScopedNativeLibrary library_;
  const OrtApi* const api_;
  OrtEnv* const env_;
};

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_ORT_RUNTIME_H_
