#include "shell/adblock_lists_road.h"

#include <iostream>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/path_service.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "chrome/common/chrome_paths.h"
#include "net/base/network_change_notifier.h"

namespace welm_shell {
namespace {

constexpr base::TimeDelta kPollInterval = base::Milliseconds(20);
// Compiling the built-in lists takes a few seconds on a first run.
constexpr base::TimeDelta kWaitLimit = base::Seconds(120);

std::string LastCheckText(const base::FilePath& data_dir) {
  const base::Time last =
      welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir);
  if (last.is_null()) {
    return "none";
  }
  return std::to_string(static_cast<int64_t>(last.InSecondsFSinceUnixEpoch())) +
         " (Unix seconds)";
}

// Follows the service from its first load through the updater's check and a
// reload of downloaded lists, polling on the UI thread.
class ListsRun {
 public:
  ListsRun(welm_adblock::WelmAdblockService* service,
           base::FilePath data_dir,
           base::OnceCallback<void(int)> done)
      : service_(service),
        data_dir_(std::move(data_dir)),
        done_(std::move(done)),
        deadline_(base::TimeTicks::Now() + kWaitLimit) {}

  static void Start(std::unique_ptr<ListsRun> run) { Poll(std::move(run)); }

 private:
  enum class Stage { kLoading, kChecking, kReloading };

  static void Poll(std::unique_ptr<ListsRun> run) {
    ListsRun* const self = run.get();
    if (base::TimeTicks::Now() > self->deadline_) {
      std::cout << "gave up waiting: "
                << (self->stage_ == Stage::kLoading ? "no lists loaded"
                                                    : "the check did not end")
                << "\n";
      std::move(self->done_).Run(1);
      return;
    }
    if (self->Step()) {
      std::move(self->done_).Run(0);
      return;
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, base::BindOnce(&ListsRun::Poll, std::move(run)),
        kPollInterval);
  }

  std::string ReadIndex() const {
    std::string index;
    base::ReadFileToString(data_dir_.AppendASCII("lists.json"), &index);
    return index;
  }

  // True when the run is over.
  bool Step() {
    switch (stage_) {
      case Stage::kLoading: {
        welm_adblock::WelmAdblockListUpdater* updater =
            service_->list_updater();
        if (!service_->HasEngine() || !updater) {
          return false;
        }
        created_before_ = service_->active_created();
        last_check_before_ =
            welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir_);
        index_before_ = ReadIndex();
        std::cout << "lists in service: created " << created_before_ << "\n";
        std::cout << "any profile blocks ads: "
                  << (welm_adblock::AnyProfileBlocksAds() ? "yes" : "no")
                  << "\n";
        std::cout << "connection: "
                  << (net::NetworkChangeNotifier::IsOffline()
                          ? "none (no network connection)"
                          : "connected")
                  << "\n";
        stage_ = Stage::kChecking;
        return false;
      }
      case Stage::kChecking: {
        if (service_->list_updater()->IsChecking()) {
          return false;
        }
        std::cout << "check ended; last check: " << LastCheckText(data_dir_)
                  << "\n";
        if (ReadIndex() != index_before_) {
          stage_ = Stage::kReloading;
          return false;
        }
        if (welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir_) !=
            last_check_before_) {
          std::cout << "the list server has nothing newer; the service keeps "
                       "created "
                    << created_before_ << "\n";
        } else {
          std::cout << "nothing was saved: " << NoUpdateReason() << "\n";
        }
        return true;
      }
      case Stage::kReloading:
        if (service_->active_created() == created_before_) {
          return false;
        }
        std::cout << "new lists downloaded; the service now answers from "
                     "created "
                  << service_->active_created() << "\n";
        return true;
    }
    return true;
  }

  // Why a check wrote nothing, as far as the gates tell.
  std::string NoUpdateReason() const {
    if (!welm_adblock::AnyProfileBlocksAds()) {
      return "no profile blocks ads, so no request was sent";
    }
    if (net::NetworkChangeNotifier::IsOffline()) {
      return "no network connection, so no request was sent";
    }
    if (!last_check_before_.is_null() &&
        base::Time::Now() - last_check_before_ <= base::Days(1)) {
      return "the last check was under 24 hours ago, so no request was sent";
    }
    return "the list server gave no usable answer, or the update was refused "
           "(see the log)";
  }

  welm_adblock::WelmAdblockService* const service_;
  const base::FilePath data_dir_;
  base::OnceCallback<void(int)> done_;
  const base::TimeTicks deadline_;
  Stage stage_ = Stage::kLoading;
  std::string created_before_;
  base::Time last_check_before_;
  std::string index_before_;
};

}  // namespace

void RunAdblockListsRoad(const base::CommandLine& command_line,
                         Profile* profile,
                         base::OnceCallback<void(int)> done) {
  welm_adblock::WelmAdblockService* service =
      welm_adblock::WelmAdblockService::GetInstanceIfCreated();
  if (!service) {
    std::cerr
        << "welm_shell adblock-lists: the ad-block service did not start\n";
    std::move(done).Run(1);
    return;
  }
  std::string refusal;
  const GURL base = welm_adblock::ListsBaseUrlFromSetting(
      command_line.GetSwitchValueASCII(welm_adblock::kListServerSwitch),
      &refusal);
  std::cout << "list server: " << base.spec()
            << (refusal.empty() ? "" : " (setting refused: " + refusal + ")")
            << "\n";
  base::FilePath user_data;
  base::PathService::Get(chrome::DIR_USER_DATA, &user_data);
  const base::FilePath data_dir = user_data.AppendASCII("WelmAdblock");
  // The updater starts once the first load ends, so this is still the time
  // of an earlier run's check.
  std::cout << "last check: " << LastCheckText(data_dir) << "\n";
  ListsRun::Start(
      std::make_unique<ListsRun>(service, data_dir, std::move(done)));
}

}  // namespace welm_shell
