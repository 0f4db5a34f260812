/*
 * Decides whether requests match the filter lists and which page elements to hide, using an engine
 * that lives on a background sequence. Each load builds a new EngineCore in pending_, which
 * replaces active_ only once it has loaded, so an older engine keeps answering during a reload. A
 * load takes the newer of the built-in and downloaded bundles, restores the compiled engine from
 * disk if its key fits or compiles it again, and then attaches the resources. The first successful
 * load also starts the list updater, whose news of further lists leads to the next load.
 */
#include "chrome/browser/welm_adblock/welm_adblock_service.h"

#include <utility>

#include "adblock_bridge/adblock_bridge.h"
#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/threading/platform_thread.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/list_signing_key.h"
#include "chrome/common/chrome_paths.h"
#include "crypto/sha2.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

constexpr char kDataDirName[] = "WelmAdblock";
constexpr char kBundleFile[] = "lists.zip";
constexpr char kIndexFile[] = "lists.json";
constexpr char kEngineFile[] = "engine.dat";
// Names what the engine file was compiled from. The engine file is used only while this text
// equals the key worked out for the current load.
constexpr char kKeyFile[] = "engine.key";

// Never destroyed, so no destructor runs at process exit. It starts out empty, and while it is
// empty no updater is made.
ListUpdaterFactory& UpdaterFactory() {
  static base::NoDestructor<ListUpdaterFactory> factory;
  return *factory;
}

// Blocks the calling thread, so it belongs on the engine's sequence, which is created with
// MayBlock.
void RealSleep(base::TimeDelta delay) {
  base::PlatformThread::Sleep(delay);
}

std::string Sha256Hex(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : crypto::SHA256HashString(text)) {
    // char may be signed, and shifting a negative value would give a negative index, hence the
    // cast. The byte 0xAB becomes "ab". The mask on the next line needs no cast, as it leaves only
    // 0 to 15.
    out.push_back(kHex[static_cast<uint8_t>(c) >> 4]);
    out.push_back(kHex[c & 0xF]);
  }
  return out;
}

// Seconds from the switch; the platform's conversion keeps its best-effort
// value for text that is not a clean integer, and base::Seconds saturates
// instead of overflowing.
base::TimeDelta CompileDelay() {
  int64_t seconds = 0;
  // The command line may not be set up in this process, and must not be asked for then. The delay
  // stays 0 in that case.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    base::StringToInt64(
        base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
            kDelayCompileSwitch),
        &seconds);
  }
  return base::Seconds(seconds);
}

// An empty path stands for no extra list.
base::FilePath ExtraListPath() {
  if (!base::CommandLine::InitializedForCurrentProcess())
    return base::FilePath();
  return base::CommandLine::ForCurrentProcess()->GetSwitchValuePath(
      kExtraListSwitch);
}

// Makes a full copy, so a cached engine is in memory twice while it is being deserialized.
std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

int64_t ElapsedMilliseconds(base::TimeTicks start) {
  return (base::TimeTicks::Now() - start).InMilliseconds();
}

}  // namespace

adblock::EngineMatch MatchRequest(const adblock::Engine& engine,
                                  const GURL& url,
                                  const url::Origin& initiator,
                                  const std::string& request_type,
                                  const std::string& method) {
  // Between two hosts of ordinary URLs the engine's party rule is the
  // platform's (over the platform's registrable domains, installed once), and
  // the engine asks only when a filter does; the rest is decided here.
  [[maybe_unused]] static const bool resolver = adblock::set_domain_resolver();
  // URLs without a usable host, file URLs and initiators that are opaque or have no host take the
  // slower path below, where the party is worked out up front and passed in.
  if (url.is_valid() && url.IsStandard() && !url.SchemeIsFile() &&
      url.has_host() && !initiator.opaque() && !initiator.host().empty()) {
    return adblock::matches_deciding_party(engine, url.spec(), url.host_piece(),
                                           initiator.host(), request_type,
                                           method);
  }
  // With private registries included, a.github.io and b.github.io count as different sites, while
  // a.example.com and b.example.com are the same one. An opaque initiator shares a domain with
  // nothing, so its requests are third party.
  const bool third_party = !net::registry_controlled_domains::SameDomainOrHost(
      url, initiator,
      net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  const std::string source_host =
      initiator.opaque() ? std::string() : initiator.host();
  return adblock::matches(engine, url.spec(), url.host(), source_host,
                          request_type, third_party, method);
}

// Starts with an empty engine so that engine_ is never null, even if a load finds no bundle. A
// null sleep function selects the real one.
EngineCore::EngineCore(SleepFunction sleep)
    : sleep_(sleep ? sleep : &RealSleep), engine_(adblock::new_engine()) {}

EngineCore::~EngineCore() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// Does blocking file work and possibly a long compile. If it finds no bundle it returns before
// touching engine_.
LoadResult EngineCore::LoadOnSequence(const base::FilePath& data_dir,
                                      const base::FilePath& assets_dir,
                                      const base::FilePath& extra_list_path,
                                      base::TimeDelta compile_delay) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeTicks start = base::TimeTicks::Now();
  adblock::set_domain_resolver();

  std::optional<FilterListBundle> bundle;
  std::string source;
  if (!assets_dir.empty()) {
    // Stays empty when there is nothing to report, in which case the missing bundle is passed over
    // without a warning.
    std::string refusal;
    bundle = ParseFilterListBundle(ReadBuiltInBundle(assets_dir), &refusal);
    if (bundle)
      source = "built-in";
    else if (!refusal.empty())
      LOG(WARNING) << "welm adblock: built-in list bundle refused: " << refusal;
  }
  std::string archive;
  std::string index;
  // The order matters: the size limit applies while reading, and the archive is parsed only after
  // the verifier has returned an empty text for it and its index.
  if (base::ReadFileToStringWithMaxSize(data_dir.AppendASCII(kBundleFile),
                                        &archive, kMaxBundleSize) &&
      base::ReadFileToString(data_dir.AppendASCII(kIndexFile), &index) &&
      FilterListBundleVerifier(archive, index, GetListSigningKey()).empty()) {
    std::optional<FilterListBundle> download = ParseFilterListBundle(archive);
    // With a built-in bundle at hand the download has to be newer to replace it. Without one, a
    // download that parses is enough.
    if (download &&
        (!bundle || IsCreatedNewer(download->created, bundle->created))) {
      bundle = std::move(download);
      source = "download";
    }
  }
  // Frees the raw archive before the compile, which needs memory of its own.
  archive = std::string();
  if (!bundle) {
    LOG(ERROR) << "welm adblock: no list bundle";
    return LoadResult();
  }

  std::string extra_list;
  if (!extra_list_path.empty() &&
      !base::ReadFileToString(extra_list_path, &extra_list)) {
    // A failed read can leave part of the file in the string. The load goes on as if there were no
    // extra list.
    extra_list.clear();
  }
  // A change to the bundle, the engine version or the extra list changes the key and so forces a
  // compile. Editing one rule in the extra list, for instance, alters only the third part, which
  // is enough. A missing extra list and an empty one give the same key.
  const std::string key = bundle->digest + " " + adblock::engine_version() +
                          " " + Sha256Hex(extra_list);
  const base::FilePath key_path = data_dir.AppendASCII(kKeyFile);
  const base::FilePath engine_path = data_dir.AppendASCII(kEngineFile);

  std::string cached_key;
  std::string cached_engine;
  std::unique_ptr<adblock::Engine> restored;
  // The small key file is compared first, so the engine file is read only when it can be used.
  if (base::ReadFileToString(key_path, &cached_key) && cached_key == key &&
      base::ReadFileToString(engine_path, &cached_engine)) {
    restored = adblock::new_engine();
    // The data goes into a separate engine, so a failure leaves engine_ as it was and the load
    // falls through to a compile.
    if (!adblock::deserialize(*restored, Bytes(cached_engine)))
      restored.reset();
  }
  if (restored) {
    engine_ = std::move(restored);
    source += ", cache";
  } else {
    // The smallest step of a TimeDelta is one microsecond, so this means "greater than zero": a
    // switch value of 2 waits two seconds, while 0 and -5 do not wait. A restored engine skips the
    // delay.
    if (compile_delay >= base::Microseconds(1))
      sleep_(compile_delay);
    std::unique_ptr<adblock::FilterSet> set = adblock::new_filter_set();
    // The set keeps what it parsed, so each text goes once it is added.
    for (FilterList& list : bundle->lists) {
      // A list that is refused is only skipped, and the others still go into the engine.
      if (!adblock::add_filter_list_with_permissions(*set, list.text,
                                                     list.permission))
        LOG(WARNING) << "welm adblock: list " << list.name
                     << " is not valid UTF-8, skipped";
      list.text = std::string();
    }
    if (!extra_list.empty() &&
        !adblock::add_filter_list_with_permissions(*set, extra_list, 1)) {
      LOG(WARNING) << "welm adblock: list " << extra_list_path.value()
                   << " is not valid UTF-8, skipped";
    }
    extra_list = std::string();
    // Takes over the filter set, which is gone afterwards.
    engine_ = adblock::engine_from_filter_set(std::move(set));
    // Failing to save does not fail the load, because engine_ is already in place. If the old key
    // cannot be deleted, the old pair stays on disk unchanged. If writing the engine fails, no key
    // is left and the next load compiles again.
    std::vector<uint8_t> data = adblock::serialize(*engine_);
    // The key goes first and comes back last, so that a crash in between never
    // pairs an old key with a new engine.
    if (!data.empty() && base::CreateDirectory(data_dir) &&
        (!base::PathExists(key_path) || base::DeleteFile(key_path)) &&
        base::WriteFileAtomically(
            engine_path,
            std::string_view(reinterpret_cast<const char*>(data.data()),
                             data.size()))) {
      base::WriteFileAtomically(key_path, key);
    }
  }

  // Done after the branches join, because both of them replace engine_ and either result needs the
  // resources of the chosen bundle.
  std::unique_ptr<adblock::ResourceStorage> storage =
      adblock::new_resource_storage(bundle->resources);
  adblock::use_resource_storage(*engine_, *storage);
  storage.reset();

  LoadResult result;
  result.loaded = true;
  result.source = std::move(source);
  // The manifest's lists, whatever the engine made of them; the extra list is
  // not one of them.
  result.lists = bundle->lists.size();
  // Covers reading, verifying, compiling and any delay from the switch.
  result.elapsed = ElapsedMilliseconds(start);
  result.created = bundle->created;
  return result;
}

BlockDecision EngineCore::ShouldBlockOnSequence(const GURL& url,
                                                const url::Origin& initiator,
                                                const std::string& request_type,
                                                const std::string& method) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  adblock::EngineMatch match =
      MatchRequest(*engine_, url, initiator, request_type, method);
  BlockDecision decision;
  decision.matched = match.matched;
  // A redirect is passed on only together with a match, so callers can take a redirect to mean
  // that the request is not to be forwarded.
  if (match.matched && match.redirect.has_value)
    decision.redirect = match.redirect.value;
  return decision;
}

base::Value::Dict EngineCore::UrlCosmeticResourcesOnSequence(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Text that is not a JSON object, or is nested deeper than 200 levels, gives an empty dictionary
  // and no error.
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(
      adblock::url_cosmetic_resources(*engine_, url.spec()),
      base::JSON_PARSE_RFC,
      /*max_depth=*/200);
  return dict ? std::move(*dict) : base::Value::Dict();
}

base::Value::List EngineCore::HiddenClassIdSelectorsOnSequence(
    std::vector<std::string> classes,
    std::vector<std::string> ids,
    std::vector<std::string> exceptions) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::Value::List list;
  for (std::string& selector :
       adblock::hidden_class_id_selectors(*engine_, classes, ids, exceptions)) {
    // The strings belong to a temporary that lives as long as the loop, so they can be moved out
    // and need not be copied.
    list.Append(std::move(selector));
  }
  return list;
}

namespace {
// Set once by GetInstance and not deleted here, so the service lives until the process ends.
WelmAdblockService* g_instance = nullptr;
}  // namespace

// static
WelmAdblockService* WelmAdblockService::GetInstance() {
  // The first call also starts loading, from within the constructor. There is no lock, so calls
  // must come from one sequence.
  if (!g_instance) {
    base::FilePath user_data;
    base::PathService::Get(chrome::DIR_USER_DATA, &user_data);
    base::FilePath assets;
    // If the lookup fails the path stays empty, and the load then skips the built-in bundle and
    // relies on a download.
    base::PathService::Get(base::DIR_ASSETS, &assets);
    g_instance = new WelmAdblockService(user_data.AppendASCII(kDataDirName),
                                        assets, nullptr);
  }
  return g_instance;
}

// static
WelmAdblockService* WelmAdblockService::GetInstanceIfCreated() {
  return g_instance;
}

// static
std::unique_ptr<WelmAdblockService> WelmAdblockService::CreateForTesting(
    const base::FilePath& data_dir,
    const base::FilePath& assets_dir,
    EngineCore::SleepFunction sleep) {
  // Leaves g_instance alone, so GetInstanceIfCreated does not see this service and the caller owns
  // it.
  return std::unique_ptr<WelmAdblockService>(
      new WelmAdblockService(data_dir, assets_dir, sleep));
}

// static
void WelmAdblockService::SetListUpdaterFactory(ListUpdaterFactory factory) {
  // Read when a load succeeds, so set it before that. A factory set later is picked up only at the
  // next successful load.
  UpdaterFactory() = std::move(factory);
}

WelmAdblockService::WelmAdblockService(base::FilePath data_dir,
                                       base::FilePath assets_dir,
                                       EngineCore::SleepFunction sleep)
    : data_dir_(std::move(data_dir)),
      assets_dir_(std::move(assets_dir)),
      sleep_(sleep) {
  // Returns at once. HasEngine stays false until OnLoaded has run on this sequence.
  Load();
}

WelmAdblockService::~WelmAdblockService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

bool WelmAdblockService::HasEngine() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return !active_.is_null();
}

bool WelmAdblockService::IsLoading() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Can be true together with HasEngine: during a reload the old engine is active while the new
  // one is pending.
  return !pending_.is_null();
}

void WelmAdblockService::ShouldBlock(
    const GURL& url,
    const url::Origin& initiator,
    const std::string& request_type,
    const std::string& method,
    base::OnceCallback<void(BlockDecision)> reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Without an engine the reply runs inside this call, with a decision that matches nothing, while
  // otherwise it comes later on this sequence. Callers must be ready for both.
  if (active_.is_null()) {
    std::move(reply).Run(BlockDecision());
    return;
  }
  active_.AsyncCall(&EngineCore::ShouldBlockOnSequence)
      .WithArgs(url, initiator, request_type, method)
      .Then(std::move(reply));
}

void WelmAdblockService::UrlCosmeticResources(
    const GURL& url,
    base::OnceCallback<void(base::Value::Dict)> reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (active_.is_null()) {
    std::move(reply).Run(base::Value::Dict());
    return;
  }
  active_.AsyncCall(&EngineCore::UrlCosmeticResourcesOnSequence)
      .WithArgs(url)
      .Then(std::move(reply));
}

void WelmAdblockService::HiddenClassIdSelectors(
    std::vector<std::string> classes,
    std::vector<std::string> ids,
    std::vector<std::string> exceptions,
    base::OnceCallback<void(base::Value::List)> reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (active_.is_null()) {
    std::move(reply).Run(base::Value::List());
    return;
  }
  // The three lists are moved to the engine's sequence, so they must not be used here afterwards.
  active_.AsyncCall(&EngineCore::HiddenClassIdSelectorsOnSequence)
      .WithArgs(std::move(classes), std::move(ids), std::move(exceptions))
      .Then(std::move(reply));
}

std::string WelmAdblockService::active_created() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return active_created_;
}

void WelmAdblockService::OnNewLists() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Calls that arrive during a load are merged: three of them lead to one further load. That load
  // is needed because the running one may have read the files before they changed.
  if (!pending_.is_null()) {
    reload_pending_ = true;
    return;
  }
  Load();
}

void WelmAdblockService::Load() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeDelta delay = CompileDelay();
  // A new sequence for each load lets the active engine go on answering while this one reads
  // files, sleeps or compiles.
  pending_ = base::SequenceBound<EngineCore>(
      base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_BLOCKING,
           base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN}),
      sleep_);
  // The weak pointer drops the result if the service is destroyed before the load ends.
  pending_.AsyncCall(&EngineCore::LoadOnSequence)
      .WithArgs(data_dir_, assets_dir_, ExtraListPath(), delay)
      .Then(base::BindOnce(&WelmAdblockService::OnLoaded,
                           weak_factory_.GetWeakPtr()));
}

void WelmAdblockService::OnLoaded(LoadResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (result.loaded) {
    LOG(WARNING) << "welm adblock: ready, " << result.lists << " lists from "
                 << result.source << " (" << result.created << "), "
                 << result.elapsed << " ms";
    // Moving leaves pending_ null, which IsLoading and OnNewLists depend on. The old engine is
    // destroyed on its own sequence after the calls already queued there, so their replies still
    // arrive.
    active_ = std::move(pending_);
    active_created_ = result.created;
    // Made at most once, and only after active_created_ is set, because the updater can ask for
    // that value. If the factory returns null, the next successful load tries again.
    if (!updater_ && UpdaterFactory()) {
      // Unretained relies on this service owning the updater: neither callback may run once the
      // service is gone.
      updater_ = UpdaterFactory().Run(
          data_dir_,
          base::BindRepeating(&WelmAdblockService::active_created,
                              base::Unretained(this)),
          base::BindRepeating(&WelmAdblockService::OnNewLists,
                              base::Unretained(this)));
      if (updater_)
        updater_->Start();
    }
  } else {
    // Drops only the failed core. An engine from an earlier load stays active.
    pending_.Reset();
  }
  // Reached after success and failure alike, with pending_ null in both cases. The flag is cleared
  // first, so that one request for a reload causes exactly one.
  if (reload_pending_) {
    reload_pending_ = false;
    Load();
  }
}

}  // namespace welm_adblock
