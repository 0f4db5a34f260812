/*
 * Exercises the binding against a real ONNX Runtime library, a fake one that cannot supply the
 * function table, and small fixture models. The tests cover loading and unloading, the choice of
 * tensor type, failed runs, and the two sources a model can be opened from. Captured log lines
 * show whether a failure was reported, and how often. The last two tests check the ModelPackReader
 * caching that OpenSession's fallback depends on.
 */
#include "components/welm_captions/ort_runtime.h"

#include <dlfcn.h>
#include <stdlib.h>

#include "base/files/file_util.h"
#include "components/welm_captions/model_pack_reader.h"
#include "components/welm_captions/test/captions_test_util.h"
#include "gtest/gtest.h"

namespace welm_captions {
namespace {

using test::ScopedLogCapture;
using test::ScopedModelsDir;

TEST(OrtRuntimeTest, MissingLibraryNamesThePath) {
  ScopedLogCapture log;
  const base::FilePath path("/nonexistent/libonnxruntime.so.1");
  EXPECT_EQ(OrtRuntime::Load(path), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  // rfind with position 0 tests for a prefix, since the text after the colon comes from the
  // system's loader and can vary.
  EXPECT_EQ(log.lines()[0].rfind(
                "ONNX Runtime not loaded from " + path.value() + ": ", 0),
            0u)
      << log.lines()[0];
}

TEST(OrtRuntimeTest, LibraryWithoutTheTableIsUnloaded) {
  const base::FilePath path = test::FakeOrtLibraryPath();
  EXPECT_EQ(OrtRuntime::Load(path), nullptr);
  // RTLD_NOLOAD returns a handle only for a library that is already loaded, so null shows that the
  // failed Load did not leave it behind.
  EXPECT_EQ(dlopen(path.value().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(OrtRuntimeTest, TelemetryIsSwitchedOffBeforeLoading) {
  // One path fails to load and the other succeeds; the variable has to be set in both cases.
  for (const base::FilePath& path :
       {base::FilePath("/nonexistent/lib.so"), test::OrtLibraryPath()}) {
    // Starting from "0" shows that Load overwrites an existing value and does not merely fill in a
    // missing one.
    setenv("ORT_DISABLE_TELEMETRY", "0", 1);
    ScopedLogCapture log;
    OrtRuntime::Load(path);
    EXPECT_STREQ(getenv("ORT_DISABLE_TELEMETRY"), "1") << path.value();
  }
}

// Repeated load and unload cycles, each with a session run, must leave nothing
// behind (run under the sanitizer preset).
TEST(OrtRuntimeTest, LoadRunUnloadCycles) {
  for (int cycle = 0; cycle < 4; ++cycle) {
    std::unique_ptr<OrtRuntime> runtime =
        OrtRuntime::Load(test::OrtLibraryPath());
    ASSERT_NE(runtime, nullptr);
    ModelPackReader reader(test::FixtureTestModelsDir());
    std::unique_ptr<OrtSession> session =
        runtime->OpenSession(reader, "echo.onnx", 1);
    ASSERT_NE(session, nullptr);
    std::vector<NamedTensor> inputs(2);
    // The echo model doubles `a` and adds one to `b`: 1.5 and -2 come back as 3 and -4, and 41 as
    // 42.
    inputs[0] = {"a", {2}, {1.5f, -2.0f}, {}};
    inputs[1] = {"b", {1}, {}, {41}};
    std::vector<NamedTensor> outputs;
    ASSERT_TRUE(session->Run(inputs, {"a_out", "b_out"}, outputs));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].float_values, (std::vector<float>{3.0f, -4.0f}));
    EXPECT_EQ(outputs[0].shape, (std::vector<int64_t>{2}));
    EXPECT_EQ(outputs[1].int64_values, (std::vector<int64_t>{42}));
    EXPECT_TRUE(outputs[1].float_values.empty());
  }
}

// Gives each test a loaded runtime. Sessions are locals of the test bodies, so they are destroyed
// before `runtime_` is.
class OrtSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime_ = OrtRuntime::Load(test::OrtLibraryPath());
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use `runtime_`
    // without a check.
    ASSERT_NE(runtime_, nullptr);
  }

  std::unique_ptr<OrtRuntime> runtime_;
};

// A non-empty int64 list makes an int64 tensor, whatever the float list holds;
// an empty one makes a float tensor. The echo model rejects a wrong element
// type, so a wrong choice fails the run.
TEST_F(OrtSessionTest, ElementTypeFollowsTheLists) {
  ModelPackReader reader(test::FixtureTestModelsDir());
  std::unique_ptr<OrtSession> session =
      runtime_->OpenSession(reader, "echo.onnx", 1);
  ASSERT_NE(session, nullptr);
  std::vector<NamedTensor> inputs(2);
  inputs[0] = {"a", {1}, {0.25f}, {}};
  // The three floats do not even fit the shape {2}; they must be ignored because the int64 list is
  // not empty.
  inputs[1] = {"b", {2}, {9.0f, 9.0f, 9.0f}, {1, 2}};
  std::vector<NamedTensor> outputs;
  ASSERT_TRUE(session->Run(inputs, {"b_out"}, outputs));
  EXPECT_EQ(outputs[0].int64_values, (std::vector<int64_t>{2, 3}));

  // The added int64 value turns `a` into an int64 tensor, which the model refuses for its float
  // input.
  inputs[0] = {"a", {1}, {0.25f}, {7}};
  ScopedLogCapture log;
  EXPECT_FALSE(session->Run(inputs, {"a_out"}, outputs));
  EXPECT_TRUE(outputs.empty());
  EXPECT_EQ(log.CountContaining("ONNX Runtime: "), 1);
}

TEST_F(OrtSessionTest, UnsupportedOutputTypeFailsTheRun) {
  ModelPackReader reader(test::FixtureTestModelsDir());
  std::unique_ptr<OrtSession> session =
      runtime_->OpenSession(reader, "bool_output.onnx", 1);
  ASSERT_NE(session, nullptr);
  // A leftover entry from an earlier use shows that a failed run clears the caller's list.
  std::vector<NamedTensor> outputs = {{"stale", {}, {1.0f}, {}}};
  ScopedLogCapture log;
  EXPECT_FALSE(session->Run({{"x", {2}, {1.0f, -1.0f}, {}}}, {"y"}, outputs));
  EXPECT_TRUE(outputs.empty());
  // The whole log is compared, so the message must be the only line; its number is the raw value
  // of the element type enum.
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "ONNX Runtime: output y has unsupported type 9"});
}

// The name is checked by the runtime and not by Run, so the error arrives as a status and is
// logged once by CheckStatus.
TEST_F(OrtSessionTest, UnknownOutputNameFailsWithTheRuntimesMessage) {
  ModelPackReader reader(test::FixtureTestModelsDir());
  std::unique_ptr<OrtSession> session =
      runtime_->OpenSession(reader, "echo.onnx", 1);
  ASSERT_NE(session, nullptr);
  std::vector<NamedTensor> outputs;
  ScopedLogCapture log;
  EXPECT_FALSE(session->Run({{"a", {1}, {1.0f}, {}}, {"b", {1}, {}, {1}}},
                            {"nope"}, outputs));
  EXPECT_TRUE(outputs.empty());
  EXPECT_EQ(log.CountContaining("ONNX Runtime: "), 1);
}

TEST_F(OrtSessionTest, OpenSessionFallsBackToCachedBytes) {
  ScopedModelsDir dir;
  dir.CopyFrom({"echo.onnx"}, test::FixtureTestModelsDir());
  ModelPackReader reader(dir.path());
  // This read has to come before the deletion: it fills the reader's cache, from which the session
  // is then made once the path is gone.
  ASSERT_TRUE(reader.ReadFile("echo.onnx"));
  base::DeleteFile(dir.Join("echo.onnx"));
  EXPECT_NE(runtime_->OpenSession(reader, "echo.onnx", 1), nullptr);
}

// A model that is simply absent gives null with no log line, unlike one that exists but cannot be
// used.
TEST_F(OrtSessionTest, MissingModelOpensNothingSilently) {
  ScopedModelsDir dir;
  ModelPackReader reader(dir.path());
  ScopedLogCapture log;
  EXPECT_EQ(runtime_->OpenSession(reader, "absent.onnx", 1), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(OrtSessionTest, CorruptModelIsRefusedWithAnErrorLine) {
  ScopedModelsDir dir;
  ModelPackReader reader(dir.path());
  // The file exists, so it is opened by path, and the refusal comes from the runtime itself.
  dir.Write("corrupt.onnx", "not a model");
  ScopedLogCapture log;
  EXPECT_EQ(runtime_->OpenSession(reader, "corrupt.onnx", 1), nullptr);
  EXPECT_EQ(log.CountContaining("ONNX Runtime: "), 1);
}

TEST(ModelPackReaderTest, ReadsAFileOnce) {
  ScopedModelsDir dir;
  dir.Write("a.bin", "abc");
  ModelPackReader reader(dir.path());
  std::optional<std::span<const char>> first = reader.ReadFile("a.bin");
  ASSERT_TRUE(first);
  base::DeleteFile(dir.Join("a.bin"));
  std::optional<std::span<const char>> second = reader.ReadFile("a.bin");
  ASSERT_TRUE(second);
  EXPECT_EQ(std::string(second->data(), second->size()), "abc");
  // Equal pointers show that the second read returned the cached buffer, and that the first span
  // remained valid.
  EXPECT_EQ(first->data(), second->data());
}

// A failed lookup is not remembered, so a file that appears later is found by the same reader.
TEST(ModelPackReaderTest, MissingFileIsTriedAgain) {
  ScopedModelsDir dir;
  ModelPackReader reader(dir.path());
  EXPECT_FALSE(reader.ReadFile("late.bin"));
  EXPECT_FALSE(reader.PathIfExists("late.bin"));
  dir.Write("late.bin", "x");
  EXPECT_TRUE(reader.ReadFile("late.bin"));
  EXPECT_EQ(*reader.PathIfExists("late.bin"), dir.Join("late.bin"));
}

}  // namespace
}  // namespace welm_captions
