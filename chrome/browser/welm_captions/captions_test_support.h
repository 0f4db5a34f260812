// Test support shared by the captions' tests in the browser: small model packs,
// the loopback server and the store over them; the browser process and profile
// a captions test runs in; and the speech utility process run in this process.
// Everything lives on the test's main thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_TEST_SUPPORT_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_TEST_SUPPORT_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/test/base/testing_browser_process.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "test/test_http_server.h"
#include "url/gurl.h"

class PrefService;
class Profile;

namespace base {
class Environment;
}

namespace welm_captions::test {

// The lower-case hexadecimal SHA-256 of `contents`, as manifests carry it.
std::string Sha256Hex(std::string_view contents);

// A file of a test model pack.
struct TestModelFile {
  std::string path;  // In the models directory, "/" separated.
  std::string contents;
};

ModelFileManifest FileManifestOf(const TestModelFile& file);

// The manifest of `packs`, pack i named as the built-in pack i.
std::vector<ModelPackManifest> ManifestOf(
    const std::vector<std::vector<TestModelFile>>& packs);

// The ready marker the store keeps for a complete `pack`.
std::string ReadyMarker(const ModelPackManifest& pack);

// Writes `contents` at `relative` under `root`, making the directories.
void WriteFileUnder(const base::FilePath& root,
                    const std::string& relative,
                    const std::string& contents);

// A store of `manifest` over `models_dir` fetching from `base_url`, through
// the network stack unless `factory` is given.
std::unique_ptr<CaptionModelStore> CreateTestModelStore(
    const base::FilePath& models_dir,
    const GURL& base_url,
    std::vector<ModelPackManifest> manifest,
    scoped_refptr<network::SharedURLLoaderFactory> factory = nullptr);

// Runs `run_until_idle` until the store's start-up scan has answered for
// every pack.
void WaitUntilScanned(CaptionModelStore* store,
                      const base::RepeatingClosure& run_until_idle);
// The same with base::RunLoop::RunUntilIdle.
void WaitUntilScanned(CaptionModelStore* store);

// The files of a folder of model packs, served by the loopback test server
// under `base_path` ("/.../").
class TestModelServer {
 public:
  explicit TestModelServer(std::string base_path);
  TestModelServer(const TestModelServer&) = delete;
  TestModelServer& operator=(const TestModelServer&) = delete;
  ~TestModelServer();

  // Serves `contents` at `relative` under the base path.
  void Serve(const std::string& relative, const std::string& contents);
  void ServePacks(const std::vector<std::vector<TestModelFile>>& packs);
  // Serves `contents` at `path` from the server's root.
  void ServeAt(const std::string& path, const std::string& contents);
  // A route that sends `after_bytes` of `body` at `relative` under the base
  // path, then stalls.
  welm::test::TestHttpServer::Route StalledRoute(const std::string& relative,
                                                 std::string body,
                                                 int64_t after_bytes) const;

  // A fresh server over the served files, with `routes` before them.
  void Start(std::vector<welm::test::TestHttpServer::Route> routes = {});
  // The base path's URL on the server, or on a closed port before Start.
  GURL base_url() const;
  welm::test::TestHttpServer* server() { return server_.get(); }
  // Requests for `relative` under the base path.
  size_t RequestsFor(const std::string& relative) const;

 private:
  const std::string base_path_;
  base::ScopedTempDir root_;
  std::unique_ptr<welm::test::TestHttpServer> server_;
};

// A TestingBrowserProcess with the caption prefs, installed as
// g_browser_process; the run-only caption choices start and end empty.
class ScopedCaptionsBrowserProcess {
 public:
  ScopedCaptionsBrowserProcess();
  ScopedCaptionsBrowserProcess(const ScopedCaptionsBrowserProcess&) = delete;
  ScopedCaptionsBrowserProcess& operator=(const ScopedCaptionsBrowserProcess&) =
      delete;
  ~ScopedCaptionsBrowserProcess();

  TestingBrowserProcess& get() { return browser_process_; }
  TestingPrefServiceSimple* local_state() {
    return browser_process_.testing_local_state();
  }

 private:
  TestingBrowserProcess browser_process_;
};

// The browser a captions test of a tab runs in: the browser process above,
// the process's command line and a profile in a temporary directory. The
// profile's speech services end with it.
class CaptionsTestBrowser {
 public:
  // The profile sits at `profile_dir` under the temporary directory (at the
  // directory itself when empty), with `prefs` when given.
  explicit CaptionsTestBrowser(const std::string& profile_dir = std::string(),
                               std::unique_ptr<PrefService> prefs = nullptr);
  CaptionsTestBrowser(const CaptionsTestBrowser&) = delete;
  CaptionsTestBrowser& operator=(const CaptionsTestBrowser&) = delete;
  ~CaptionsTestBrowser();

  Profile* profile() { return profile_.get(); }
  TestingPrefServiceSimple* local_state() {
    return browser_process_.local_state();
  }
  const base::FilePath& user_data_dir() const { return dir_.GetPath(); }
  // Ends the speech services of the profile; again at destruction.
  void DestroySpeechServices();

 private:
  ScopedCaptionsBrowserProcess browser_process_;
  base::ScopedTempDir dir_;
  std::unique_ptr<Profile> profile_;
};

// Runs the main thread until `done` holds; Poke() makes it look again.
class Waiter {
 public:
  void Until(const std::function<bool()>& done);
  void Poke();

 private:
  base::RepeatingClosure quit_;
};

// Sets an environment variable, or unsets it for nullopt, until destroyed.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(const char* name, std::optional<std::string> value);
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) =
      delete;
  ~ScopedEnvironmentVariable();

 private:
  std::unique_ptr<base::Environment> env_;
  const char* const name_;
  std::optional<std::string> old_;
};

// Launched speech utility processes run the speech service on threads of this
// process; the end of each pokes `waiter`. Destruction waits until every one
// has ended and been joined.
class ScopedInProcessSpeechService {
 public:
  explicit ScopedInProcessSpeechService(Waiter* waiter);
  ScopedInProcessSpeechService(const ScopedInProcessSpeechService&) = delete;
  ScopedInProcessSpeechService& operator=(const ScopedInProcessSpeechService&) =
      delete;
  ~ScopedInProcessSpeechService();

 private:
  Waiter* const waiter_;
};

// Copies the fixture recognition models into the captions models directory.
void CopyFixtureModelsToCaptionModelsDir();

}  // namespace welm_captions::test

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTIONS_TEST_SUPPORT_H_
