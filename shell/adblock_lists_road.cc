#include "shell/adblock_lists_road.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/path_service.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_list_updater.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/terminal_text/terminal_text.h"
#include "net/base/network_change_notifier.h"

namespace welm_shell {
namespace {

constexpr base::TimeDelta kPollInterval = base::Milliseconds(20);
// Compiling the built-in lists takes a few seconds on a first run.
constexpr base::TimeDelta kWaitLimit = base::Seconds(120);
// How long a check that sent a request may take to write its time.
constexpr base::TimeDelta kSettleLimit = base::Seconds(2);

std::string LastCheckText(const base::FilePath& data_dir) {
  const base::Time last =
      welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir);
  if (last.is_null()) {
    return "none";
  }
  return std::to_string(static_cast<int64_t>(last.InSecondsFSinceUnixEpoch())) +
         " (Unix seconds)";
}

std::string ReadIndex(const base::FilePath& data_dir) {
  std::string index;
  base::ReadFileToString(data_dir.AppendASCII("lists.json"), &index);
  return index;
}

// The saved index's "created" text; empty when there is none.
std::string IndexCreated(const std::string& index) {
  std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(index);
  const std::string* created = dict ? dict->FindString("created") : nullptr;
  return created ? *created : std::string();
}

// Follows the service from its first load through the updater's check and a
// reload of downloaded lists, polling on the UI thread.
class ListsRun {
 public:
  // `last_check_before` and `index_before` are read before the updater can
  // run: a fast list server ends the check before the first poll.
  ListsRun(welm_adblock::WelmAdblockService* service,
           base::FilePath data_dir,
           base::Time last_check_before,
           std::string index_before,
           base::OnceCallback<void(int)> done)
      : service_(service),
        data_dir_(std::move(data_dir)),
        done_(std::move(done)),
        deadline_(base::TimeTicks::Now() + kWaitLimit),
        last_check_before_(last_check_before),
        index_before_(std::move(index_before)) {}

  static void Start(std::unique_ptr<ListsRun> run) { Poll(std::move(run)); }

 private:
  enum class Stage { kLoading, kChecking, kSettling, kReloading };

  static void Poll(std::unique_ptr<ListsRun> run) {
    ListsRun* const self = run.get();
    if (base::TimeTicks::Now() > self->deadline_) {
      std::cout << "gave up waiting: "
                << (self->stage_ == Stage::kLoading ? "no lists loaded"
                    : self->stage_ == Stage::kReloading
                        ? "the reload did not end"
                        : "the check did not end")
                << "\n";
      std::move(self->done_).Run(1);
      return;
    }
    if (std::optional<int> exit_code = self->Step()) {
      std::move(self->done_).Run(*exit_code);
      return;
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, base::BindOnce(&ListsRun::Poll, std::move(run)),
        kPollInterval);
  }

  bool LastCheckWritten() const {
    return welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir_) !=
           last_check_before_;
  }

  // The exit code once the run is over.
  std::optional<int> Step() {
    switch (stage_) {
      case Stage::kLoading: {
        welm_adblock::WelmAdblockListUpdater* updater =
            service_->list_updater();
        if (!service_->HasEngine() || !updater) {
          return std::nullopt;
        }
        created_before_ = service_->active_created();
        // The list server's index says when it made the lists.
        std::cout << "lists in service: created "
                  << welm::EscapeForTerminal(created_before_) << "\n";
        std::cout << "any profile blocks ads: "
                  << (welm_adblock::AnyProfileBlocksAds() ? "yes" : "no")
                  << "\n";
        std::cout << "connection: "
                  << (net::NetworkChangeNotifier::IsOffline()
                          ? "none (no network connection)"
                          : "connected")
                  << "\n";
        stage_ = Stage::kChecking;
        return std::nullopt;
      }
      case Stage::kChecking: {
        if (service_->list_updater()->IsChecking()) {
          return std::nullopt;
        }
        std::cout << "check ended; last check: " << LastCheckText(data_dir_)
                  << "\n";
        if (ReadIndex(data_dir_) != index_before_) {
          stage_ = Stage::kReloading;
          return std::nullopt;
        }
        if (LastCheckWritten()) {
          return NothingNewer();
        }
        if (std::optional<std::string> reason = GateReason()) {
          std::cout << "nothing was saved: " << *reason << "\n";
          return 0;
        }
        // A check that found nothing newer writes its time on a task of its
        // own, which may not have run yet.
        settle_deadline_ = base::TimeTicks::Now() + kSettleLimit;
        stage_ = Stage::kSettling;
        return std::nullopt;
      }
      case Stage::kSettling:
        if (LastCheckWritten()) {
          return NothingNewer();
        }
        if (base::TimeTicks::Now() < settle_deadline_) {
          return std::nullopt;
        }
        std::cout << "nothing was saved: the list server gave no usable "
                     "answer, or the update was refused (see the log)\n";
        return 0;
      case Stage::kReloading: {
        // Saving the lists starts the reload in the same task that ends the
        // check, so the load is already under way here.
        if (service_->IsLoading()) {
          return std::nullopt;
        }
        const std::string saved = IndexCreated(ReadIndex(data_dir_));
        if (service_->active_created() != saved) {
          std::cout << "new lists saved (created "
                    << welm::EscapeForTerminal(saved)
                    << "), but the service still answers from created "
                    << welm::EscapeForTerminal(service_->active_created())
                    << " (see the log)\n";
          return 1;
        }
        std::cout << "new lists downloaded; the service now answers from "
                     "created "
                  << welm::EscapeForTerminal(service_->active_created())
                  << "\n";
        return 0;
      }
    }
    return 1;
  }

  int NothingNewer() const {
    std::cout << "the list server has nothing newer; the service keeps "
                 "created "
              << welm::EscapeForTerminal(created_before_) << "\n";
    return 0;
  }

  // Why the updater sent no request, when one of its gates tells.
  std::optional<std::string> GateReason() const {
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
    return std::nullopt;
  }

  welm_adblock::WelmAdblockService* const service_;
  const base::FilePath data_dir_;
  base::OnceCallback<void(int)> done_;
  const base::TimeTicks deadline_;
  const base::Time last_check_before_;
  const std::string index_before_;
  Stage stage_ = Stage::kLoading;
  std::string created_before_;
  base::TimeTicks settle_deadline_;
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
  // The road runs in the start-up task, and the updater starts only in the
  // reply of the first load, so these are still the state before the check.
  const base::Time last_check =
      welm_adblock::WelmAdblockUpdater::ReadLastCheck(data_dir);
  std::string index = ReadIndex(data_dir);
  std::cout << "last check: " << LastCheckText(data_dir) << "\n";
  ListsRun::Start(std::make_unique<ListsRun>(
      service, data_dir, last_check, std::move(index), std::move(done)));
}

}  // namespace welm_shell
