/*
 * Runs a list-update check as a chain of callbacks on one sequence, with the file work posted to
 * the thread pool in between: MaybeCheck, OnLastCheckRead, OnIndex, OnZip and OnSaved. checking_
 * is raised at the head of the chain and lowered in EndCheck, where the chain stops on success and
 * on failure, so two checks do not overlap. A failed check leaves last_check as it was, which lets
 * the next timer tick try again. The free functions at the end build the browser's configuration
 * and register the updater with the ad-block service.
 */
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"

#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "net/base/network_change_notifier.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"

namespace welm_adblock {
namespace {

constexpr char kIndexName[] = "latest.json";
// Names on disk. They stay the same whatever name the index gave the bundle, so a new download
// replaces the previous one.
constexpr char kBundleFile[] = "lists.zip";
constexpr char kIndexFile[] = "lists.json";
constexpr int kMaxJsonDepth = 200;
// A check goes ahead only when more than this has passed since the last one.
constexpr base::TimeDelta kMinTimeSinceLastCheck =
    base::Microseconds(86'399'999'999);
constexpr net::NetworkTrafficAnnotationTag kTrafficAnnotation{4831202};

constexpr base::TaskTraits kFileTaskTraits = {base::MayBlock(),
                                              base::TaskPriority::BEST_EFFORT};

bool IsLoopbackHost(const GURL& url) {
  const std::string host = url.host();
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" ||
         host == "::1";
}

// The downloaded file's bytes, capped; the file is deleted whatever the read
// gave.
std::optional<std::string> TakeDownloadedFile(const base::FilePath& path) {
  // SimpleURLLoader reports a failed download with an empty path, so there is no file to delete.
  if (path.empty()) {
    return std::nullopt;
  }
  std::string bytes;
  // The read also fails when the file is larger than kMaxBundleSize. Its result is looked at only
  // after the deletion, or a failed read would leave the temporary file behind.
  const bool read =
      base::ReadFileToStringWithMaxSize(path, &bytes, kMaxBundleSize);
  base::DeleteFile(path);
  if (!read) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// The first failing test gives the reason, so a plain http setting that also has a user name is
// refused for its scheme. kListsPath must start and end with a slash: the first makes Resolve
// replace the whole path, the last lets a later Resolve of latest.json add a name instead of
// replacing "v1".
GURL ListsBaseUrlFromSetting(std::string_view setting, std::string* refusal) {
  refusal->clear();
  const GURL origin(setting.empty() ? std::string_view(kDefaultListServer)
                                    : setting);
  if (!origin.is_valid() || !origin.SchemeIsHTTPOrHTTPS() ||
      origin.host().empty()) {
    *refusal = "not an http or https URL";
  } else if (!origin.SchemeIs("https") && !IsLoopbackHost(origin)) {
    *refusal = "plain http is only for loopback hosts";
  } else if (origin.has_username() || origin.has_password() ||
             origin.has_query() || origin.has_ref() ||
             (origin.path_piece() != "" && origin.path_piece() != "/")) {
    *refusal = "not an origin";
  }
  if (!refusal->empty()) {
    return GURL(kDefaultListServer).Resolve(kListsPath);
  }
  return origin.GetWithEmptyPath().Resolve(kListsPath);
}

base::Time ParseLastCheck(std::string_view text) {
  // StringToInt64 tolerates a leading '+' and whitespace; the file must hold
  // nothing but the number.
  if (text.empty() || !(text[0] == '-' || base::IsAsciiDigit(text[0]))) {
    return base::Time();
  }
  int64_t seconds = 0;
  // Overflow and trailing text make the conversion fail. A negative number is accepted as a time
  // before 1970, long enough ago for a check to go ahead.
  if (!base::StringToInt64(text, &seconds) || seconds == 0) {
    return base::Time();
  }
  return base::Time::UnixEpoch() + base::Seconds(seconds);
}

WelmAdblockUpdater::Config::Config() = default;
WelmAdblockUpdater::Config::Config(const Config&) = default;
WelmAdblockUpdater::Config& WelmAdblockUpdater::Config::operator=(
    const Config&) = default;
WelmAdblockUpdater::Config::~Config() = default;

WelmAdblockUpdater::WelmAdblockUpdater(
    const base::FilePath& data_dir,
    base::RepeatingCallback<std::string()> created,
    base::RepeatingClosure on_new_lists,
    Config config)
    : data_dir_(data_dir),
      created_(std::move(created)),
      on_new_lists_(std::move(on_new_lists)),
      config_(std::move(config)) {}

// weak_factory_ is the last member and so is destroyed first, which drops replies still on their
// way; destroying loader_ cancels a running download.
WelmAdblockUpdater::~WelmAdblockUpdater() = default;

void WelmAdblockUpdater::Start() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MaybeCheck();
  timer_.Start(FROM_HERE, kListCheckPeriod,
               base::BindRepeating(&WelmAdblockUpdater::MaybeCheck,
                                   weak_factory_.GetWeakPtr()));
}

void WelmAdblockUpdater::MaybeCheck() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (checking_) {
    return;
  }
  // Returning here leaves checking_ false and does not run check_ended_, so a closed gate does not
  // count as a check. A null callback closes the gate too.
  if (!config_.any_profile_blocks_ads ||
      !config_.any_profile_blocks_ads.Run()) {
    return;
  }
  // Set before the post, so that a tick during the file read finds a check under way. From here on
  // every stop must go through EndCheck, or checking_ would stay true and block later checks.
  checking_ = true;
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, kFileTaskTraits,
      base::BindOnce(&WelmAdblockUpdater::ReadLastCheck, data_dir_),
      base::BindOnce(&WelmAdblockUpdater::OnLastCheckRead,
                     weak_factory_.GetWeakPtr()));
}

bool WelmAdblockUpdater::IsChecking() const {
  return checking_;
}

void WelmAdblockUpdater::SetCheckEndedCallback(
    base::RepeatingClosure callback) {
  check_ended_ = std::move(callback);
}

// static
base::Time WelmAdblockUpdater::ReadLastCheck(const base::FilePath& data_dir) {
  std::string text;
  if (!base::ReadFileToString(data_dir.Append(kLastCheckFile), &text)) {
    return base::Time();
  }
  return ParseLastCheck(text);
}

// static
void WelmAdblockUpdater::WriteLastCheck(const base::FilePath& data_dir) {
  if (!base::CreateDirectory(data_dir)) {
    return;
  }
  // InSeconds cuts the fraction, so the stored time is not later than the real one and does not
  // look like a future time when read back.
  const int64_t seconds =
      (base::Time::Now() - base::Time::UnixEpoch()).InSeconds();
  base::WriteFileAtomically(data_dir.Append(kLastCheckFile),
                            base::NumberToString(seconds));
}

// static
std::string WelmAdblockUpdater::SaveLists(
    const base::FilePath& data_dir,
    const std::string& bundle,
    const std::string& index,
    const std::string& current_created,
    const ListSigningKeyBytes& signing_key) {
  // Verification comes before the first write, so a refused update leaves the saved files and
  // last_check alone.
  std::string refusal =
      VerifyListUpdate(bundle, index, current_created, signing_key);
  if (!refusal.empty()) {
    return refusal;
  }
  // Stops at the first failure. last_check is written only after both files, so a failed save is
  // tried again at the next tick.
  if (!base::CreateDirectory(data_dir) ||
      !base::WriteFileAtomically(data_dir.Append(kBundleFile), bundle) ||
      !base::WriteFileAtomically(data_dir.Append(kIndexFile), index)) {
    return "could not save it";
  }
  WriteLastCheck(data_dir);
  return std::string();
}

std::unique_ptr<network::SimpleURLLoader> WelmAdblockUpdater::MakeLoader(
    const GURL& url) {
  auto request = std::make_unique<network::ResourceRequest>();
  request->method = "GET";
  request->url = url;
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  return network::SimpleURLLoader::Create(std::move(request),
                                          kTrafficAnnotation);
}

void WelmAdblockUpdater::OnLastCheckRead(base::Time last) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::Time now = base::Time::Now();
  // A last check in the future means the clock was set back, or the file is
  // wrong: waiting for the clock to reach it could stop updates for years.
  if (!last.is_null() && last <= now && now - last <= kMinTimeSinceLastCheck) {
    // A check 20 hours old stops here. At exactly 24 hours the difference is one microsecond over
    // the limit and the check goes on, so four six-hour ticks are enough.
    EndCheck();
    return;
  }
  if ((config_.is_offline && config_.is_offline.Run()) ||
      !config_.url_loader_factory) {
    EndCheck();
    return;
  }
  loader_ = MakeLoader(config_.lists_base_url.Resolve(kIndexName));
  loader_->DownloadToString(
      config_.url_loader_factory.get(),
      base::BindOnce(&WelmAdblockUpdater::OnIndex, weak_factory_.GetWeakPtr()),
      kMaxIndexSize);
}

void WelmAdblockUpdater::OnIndex(std::unique_ptr<std::string> body) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  loader_.reset();
  // There is no body after a network error, an HTTP error status or a response larger than
  // kMaxIndexSize.
  if (!body) {
    EndCheck();
    return;
  }
  std::optional<base::Value::Dict> index =
      base::JSONReader::ReadDict(*body, base::JSON_PARSE_RFC, kMaxJsonDepth);
  if (!index) {
    EndCheck();
    return;
  }
  const std::string* file = index->FindString("file");
  const std::string* created = index->FindString("created");
  // The name is judged before it reaches Resolve, which would let one such as ../../x/1234.zip
  // leave the lists directory.
  if (!file || !created || !IsValidListFileName(*file)) {
    EndCheck();
    return;
  }
  // Having nothing newer to fetch still counts as a completed check and restarts the 24 hours. The
  // write has no reply, so the check ends without waiting for it.
  if (!IsCreatedNewer(*created, created_.Run())) {
    base::ThreadPool::PostTask(
        FROM_HERE, kFileTaskTraits,
        base::BindOnce(&WelmAdblockUpdater::WriteLastCheck, data_dir_));
    EndCheck();
    return;
  }
  loader_ = MakeLoader(config_.lists_base_url.Resolve(*file));
  loader_->DownloadToTempFile(
      config_.url_loader_factory.get(),
      base::BindOnce(
          [](base::WeakPtr<WelmAdblockUpdater> updater, std::string index,
             base::FilePath path) {
            // The weak pointer is an ordinary argument here, so if the updater goes away after
            // this post, OnZip is dropped but the file is still deleted. The index travels as the
            // text received, because SaveLists verifies and stores that text, not the parsed
            // dictionary.
            base::ThreadPool::PostTaskAndReplyWithResult(
                FROM_HERE, kFileTaskTraits,
                base::BindOnce(&TakeDownloadedFile, path),
                base::BindOnce(&WelmAdblockUpdater::OnZip, updater,
                               std::move(index)));
          },
          weak_factory_.GetWeakPtr(), std::move(*body)),
      kMaxBundleSize);
}

void WelmAdblockUpdater::OnZip(std::string index,
                               std::optional<std::string> bundle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  loader_.reset();
  if (!bundle) {
    EndCheck();
    return;
  }
  // created_ runs a second time because the service may have taken other lists while the bundle
  // downloaded; SaveLists compares with this later value.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, kFileTaskTraits,
      base::BindOnce(&WelmAdblockUpdater::SaveLists, data_dir_,
                     std::move(*bundle), std::move(index), created_.Run(),
                     config_.signing_key),
      base::BindOnce(&WelmAdblockUpdater::OnSaved, weak_factory_.GetWeakPtr()));
}

void WelmAdblockUpdater::OnSaved(std::string refusal) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!refusal.empty()) {
    LOG(WARNING) << "welm adblock: list update refused: " << refusal;
    EndCheck();
    return;
  }
  LOG(WARNING) << "welm adblock: new lists downloaded";
  // The check ends first, so on_new_lists_ finds IsChecking() false. The check-ended callback must
  // not destroy the updater, as on_new_lists_ is still to be run.
  EndCheck();
  on_new_lists_.Run();
}

void WelmAdblockUpdater::EndCheck() {
  // Cleared first, so that the callback sees no check running and may start another.
  checking_ = false;
  if (check_ended_) {
    check_ended_.Run();
  }
}

WelmAdblockUpdater::Config MakeDefaultListUpdaterConfig(
    base::RepeatingCallback<bool()> any_profile_blocks_ads) {
  WelmAdblockUpdater::Config config;
  std::string setting;
  if (base::CommandLine::InitializedForCurrentProcess()) {
    setting = base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
        kListServerSwitch);
  }
  std::string refusal;
  config.lists_base_url = ListsBaseUrlFromSetting(setting, &refusal);
  if (!refusal.empty()) {
    LOG(WARNING) << "welm adblock: list server setting refused: " << refusal;
  }
  // Without a browser process the factory stays null, and each check then ends in OnLastCheckRead
  // before a request.
  if (g_browser_process) {
    config.url_loader_factory = g_browser_process->shared_url_loader_factory();
  }
  config.signing_key = GetListSigningKey();
  config.any_profile_blocks_ads = std::move(any_profile_blocks_ads);
  config.is_offline = base::BindRepeating(&net::NetworkChangeNotifier::IsOffline);
  return config;
}

void RegisterWelmAdblockListUpdater(
    base::RepeatingCallback<bool()> any_profile_blocks_ads) {
  // The configuration is made when the service creates the updater, not at registration, so the
  // command line and g_browser_process are read at that later point. The gate callback is copied
  // for each updater, so the factory can run more than once.
  WelmAdblockService::SetListUpdaterFactory(base::BindRepeating(
      [](const base::RepeatingCallback<bool()>& any_profile_blocks_ads,
         const base::FilePath& data_dir,
         base::RepeatingCallback<std::string()> created,
         base::RepeatingClosure on_new_lists)
          -> std::unique_ptr<WelmAdblockListUpdater> {
        return std::make_unique<WelmAdblockUpdater>(
            data_dir, std::move(created), std::move(on_new_lists),
            MakeDefaultListUpdaterConfig(any_profile_blocks_ads));
      },
      std::move(any_profile_blocks_ads)));
}

}  // namespace welm_adblock
