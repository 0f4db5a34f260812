// WelmAdblockUpdater keeps the downloaded filter-list bundle current: at most
// about once a day it asks the list server for its index, downloads the bundle
// the index names when it is newer than the one in service, verifies it, saves
// it with its index into the ad-block data directory and tells the service to
// load again. Owned by the ad-block service, which creates it after its first
// successful load; lives on the UI thread, its file work runs on thread-pool
// tasks.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_LIST_UPDATER_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_LIST_UPDATER_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/welm_adblock/list_signing_key.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "url/gurl.h"

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace welm_adblock {

// Names the list server's origin ("https://host[:port]"); loopback hosts may
// use "http" too.
inline constexpr char kListServerSwitch[] = "welm-adblock-list-server";
// The maker's list server, unless the switch names another.
inline constexpr char kDefaultListServer[] = "https://lists.getwelma.com";
inline constexpr char kListsPath[] = "/lists/desktop/v1/";
inline constexpr char kLastCheckFile[] = "last_check";

inline constexpr base::TimeDelta kListCheckPeriod = base::Hours(6);
inline constexpr size_t kMaxIndexSize = 64 * 1024;

// The lists base URL (the origin followed by kListsPath) for a setting's text;
// empty text gives the default server. A refusal text (empty when accepted)
// goes to `refusal`, and a refused setting gives the default server.
GURL ListsBaseUrlFromSetting(std::string_view setting, std::string* refusal);

// The time in the "last_check" text; a null time when no check counts as done.
base::Time ParseLastCheck(std::string_view text);

class WelmAdblockUpdater : public WelmAdblockListUpdater {
 public:
  // What the updater reaches outside itself; production values come from
  // MakeDefaultListUpdaterConfig().
  struct Config {
    Config();
    Config(const Config&);
    Config& operator=(const Config&);
    ~Config();

    GURL lists_base_url;
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory;
    ListSigningKeyBytes signing_key;
    // True when some regular profile blocks ads.
    base::RepeatingCallback<bool()> any_profile_blocks_ads;
    // True when the platform knows there is no connection; null when it cannot
    // tell.
    base::RepeatingCallback<bool()> is_offline;
  };

  WelmAdblockUpdater(const base::FilePath& data_dir,
                     base::RepeatingCallback<std::string()> created,
                     base::RepeatingClosure on_new_lists,
                     Config config);
  WelmAdblockUpdater(const WelmAdblockUpdater&) = delete;
  WelmAdblockUpdater& operator=(const WelmAdblockUpdater&) = delete;
  ~WelmAdblockUpdater() override;

  // WelmAdblockListUpdater:
  void Start() override;

  // One check, unless one is running, no profile blocks ads, the last check
  // was under 24 hours ago or there is no connection.
  void MaybeCheck();

  // WelmAdblockListUpdater:
  void SetCheckEndedCallback(base::RepeatingClosure callback) override;
  bool IsChecking() const override;

  static base::Time ReadLastCheck(const base::FilePath& data_dir);
  static void WriteLastCheck(const base::FilePath& data_dir);
  // Verifies the update and saves it; the refusal text, empty when saved.
  static std::string SaveLists(const base::FilePath& data_dir,
                               const std::string& bundle,
                               const std::string& index,
                               const std::string& current_created,
                               const ListSigningKeyBytes& signing_key);

 private:
  std::unique_ptr<network::SimpleURLLoader> MakeLoader(const GURL& url);
  void OnLastCheckRead(base::Time last);
  void OnIndex(std::unique_ptr<std::string> body);
  void OnZip(std::string index, std::optional<std::string> bundle);
  void OnSaved(std::string refusal);
  void EndCheck();

  SEQUENCE_CHECKER(sequence_checker_);
  const base::FilePath data_dir_;
  const base::RepeatingCallback<std::string()> created_;
  const base::RepeatingClosure on_new_lists_;
  const Config config_;
  base::RepeatingTimer timer_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  bool checking_ = false;
  base::RepeatingClosure check_ended_;
  base::WeakPtrFactory<WelmAdblockUpdater> weak_factory_{this};
};

// The browser's updater settings: the system network context's loader factory,
// the list-signing key and list server from the command line,
// `any_profile_blocks_ads` as the profile gate and the network change notifier
// as the connection gate.
WelmAdblockUpdater::Config MakeDefaultListUpdaterConfig(
    base::RepeatingCallback<bool()> any_profile_blocks_ads);

// Makes the ad-block service create this updater after its first successful
// load. Called once during browser start-up, before the service's first load
// ends.
void RegisterWelmAdblockListUpdater(
    base::RepeatingCallback<bool()> any_profile_blocks_ads);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_LIST_UPDATER_H_
