// WelmAdblockService: the browser's one owner of the compiled ad-block filter
// engine. It picks a filter-list bundle (built-in or downloaded), compiles it
// or restores the engine from its cache on an engine sequence of its own,
// installs the bundle's resources, and answers the network and cosmetic
// queries. Lives on the UI thread for the life of the process; every engine
// call runs on the engine's sequence.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_SERVICE_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_SERVICE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/threading/sequence_bound.h"
#include "base/time/time.h"
#include "base/values.h"

class GURL;

namespace adblock {
class Engine;
struct EngineMatch;
}  // namespace adblock

namespace url {
class Origin;
}

namespace welm_adblock {

inline constexpr char kDelayCompileSwitch[] = "welm-adblock-delay-compile";
inline constexpr char kExtraListSwitch[] = "welm-adblock-extra-list";

struct BlockDecision {
  bool matched = false;
  std::optional<std::string> redirect;  // a data URL; only with matched
};

struct LoadResult {
  bool loaded = false;
  std::string source;  // "built-in" or "download", then ", cache" for a restore
  uint64_t lists = 0;
  int64_t elapsed = 0;  // milliseconds
  std::string created;
};

// The engine's answer for a request as the service asks it: the party and the
// hosts are taken from `url` and `initiator` (which may be opaque).
adblock::EngineMatch MatchRequest(const adblock::Engine& engine,
                                  const GURL& url,
                                  const url::Origin& initiator,
                                  const std::string& request_type,
                                  const std::string& method);

// The list updater as the service sees it; created once, after the first
// successful load.
class WelmAdblockListUpdater {
 public:
  virtual ~WelmAdblockListUpdater() = default;
  virtual void Start() = 0;
  // Runs whenever a check ends, however it ends; the shell shows checks.
  virtual void SetCheckEndedCallback(base::RepeatingClosure callback) {}
  virtual bool IsChecking() const { return false; }
};

using ListUpdaterFactory =
    base::RepeatingCallback<std::unique_ptr<WelmAdblockListUpdater>(
        const base::FilePath& data_dir,
        base::RepeatingCallback<std::string()> created,
        base::RepeatingClosure on_new_lists)>;

// One engine on its engine sequence; created, used and destroyed there.
class EngineCore {
 public:
  // How the compile delay is spent; real sleeping outside tests.
  using SleepFunction = void (*)(base::TimeDelta);

  explicit EngineCore(SleepFunction sleep);
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;
  ~EngineCore();

  LoadResult LoadOnSequence(const base::FilePath& data_dir,
                            const base::FilePath& assets_dir,
                            const base::FilePath& extra_list_path,
                            base::TimeDelta compile_delay);
  BlockDecision ShouldBlockOnSequence(const GURL& url,
                                      const url::Origin& initiator,
                                      const std::string& request_type,
                                      const std::string& method);
  base::Value::Dict UrlCosmeticResourcesOnSequence(const GURL& url);
  base::Value::List HiddenClassIdSelectorsOnSequence(
      std::vector<std::string> classes,
      std::vector<std::string> ids,
      std::vector<std::string> exceptions);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const SleepFunction sleep_;
  std::unique_ptr<adblock::Engine> engine_;
};

class WelmAdblockService {
 public:
  // Made on first use, with the user-data directory's "WelmAdblock"; never
  // destroyed.
  static WelmAdblockService* GetInstance();
  // The service when GetInstance has made it, else null; makes nothing.
  static WelmAdblockService* GetInstanceIfCreated();

  // A service over the given directories, for tests; it starts loading at once.
  static std::unique_ptr<WelmAdblockService> CreateForTesting(
      const base::FilePath& data_dir,
      const base::FilePath& assets_dir,
      EngineCore::SleepFunction sleep = nullptr);

  // The updater's seam: with no factory (until the updater exists) none is
  // created.
  static void SetListUpdaterFactory(ListUpdaterFactory factory);

  WelmAdblockService(const WelmAdblockService&) = delete;
  WelmAdblockService& operator=(const WelmAdblockService&) = delete;
  ~WelmAdblockService();

  bool HasEngine() const;
  // True while a load runs, a reload that new lists asked for included.
  bool IsLoading() const;
  void ShouldBlock(const GURL& url,
                   const url::Origin& initiator,
                   const std::string& request_type,
                   const std::string& method,
                   base::OnceCallback<void(BlockDecision)> reply);
  void UrlCosmeticResources(const GURL& url,
                            base::OnceCallback<void(base::Value::Dict)> reply);
  void HiddenClassIdSelectors(
      std::vector<std::string> classes,
      std::vector<std::string> ids,
      std::vector<std::string> exceptions,
      base::OnceCallback<void(base::Value::List)> reply);

  // Null until the first successful load has made it.
  WelmAdblockListUpdater* list_updater() const { return updater_.get(); }

  // For the updater only.
  std::string active_created() const;
  void OnNewLists();

 private:
  WelmAdblockService(base::FilePath data_dir,
                     base::FilePath assets_dir,
                     EngineCore::SleepFunction sleep);

  void Load();
  void OnLoaded(LoadResult result);

  SEQUENCE_CHECKER(sequence_checker_);
  const base::FilePath data_dir_;
  const base::FilePath assets_dir_;
  const EngineCore::SleepFunction sleep_;
  base::SequenceBound<EngineCore> active_;
  base::SequenceBound<EngineCore> pending_;
  bool reload_pending_ = false;
  std::string active_created_;
  std::unique_ptr<WelmAdblockListUpdater> updater_;
  base::WeakPtrFactory<WelmAdblockService> weak_factory_{this};
};

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_SERVICE_H_
