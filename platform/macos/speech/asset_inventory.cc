/*
 * Simulates finding and downloading speech assets as scripted for a locale. The inventory checks
 * the modules and returns a request if something is missing, or a null pointer as a success if
 * nothing is. Running the request sleeps on the current clock for the scripted time, then marks
 * the locale installed or fails. Progress shares the request's state and is computed from elapsed
 * time on each read.
 */
#include "macos/speech/asset_inventory.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "macos/internal/environment.h"
#include "macos/internal/time_source.h"

namespace speech {

namespace {
using Instant = swift::ContinuousClock::Instant;
}  // namespace

struct AssetInstallationRequest::State {
  std::string locale;
  std::mutex mutex;
  std::optional<Instant> started;
  double seconds = 0;
  // Set once the download has ended: the fraction it ended at.
  std::optional<double> ended_at;

  double Fraction() {
    std::lock_guard<std::mutex> lock(mutex);
    // The recorded end takes priority over the clock, which freezes the fraction after a failure.
    if (ended_at) {
      return *ended_at;
    }
    if (!started) {
      return 0;
    }
    // Avoids dividing by zero for an instant download.
    if (seconds <= 0) {
      return 1;
    }
    std::chrono::duration<double> elapsed =
        macos_internal::CurrentTimeSource().Now() - *started;
    // With 10 scripted seconds, 4 elapsed give 0.4. The clamp holds the value at 1 if the clock
    // passes the end before ended_at is set.
    return std::clamp(elapsed.count() / seconds, 0.0, 1.0);
  }
};

// state_ is declared before progress_, so it is already set when the lambda copies it. The copy
// keeps the progress readable after the request is destroyed.
AssetInstallationRequest::AssetInstallationRequest(std::string locale)
    : state_(std::make_shared<State>()),
      progress_(std::make_shared<foundation::Progress>(
          [state = state_] { return state->Fraction(); })) {
  state_->locale = std::move(locale);
}

AssetInstallationRequest::~AssetInstallationRequest() = default;

swift::Result<void> AssetInstallationRequest::downloadAndInstall() {
  macos_internal::Environment& environment = macos_internal::Environment::Get();
  environment.RunStepHook("downloadAndInstall", state_->locale);
  macos_testing::InstallScript script;
  if (auto locale = environment.LocaleFor(state_->locale)) {
    script = locale->install;
  }
  macos_internal::TimeSource& clock = macos_internal::CurrentTimeSource();
  const Instant start = clock.Now();
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->started = start;
    state_->seconds = script.seconds;
  }
  // A scripted failure shortens the sleep but not the duration progress is measured against:
  // failing after 3 of 10 seconds ends at about 0.3.
  const double run_for = script.fail_after_seconds.value_or(script.seconds);
  clock.SleepUntil(start + swift::Seconds(run_for), /*cancellable=*/false);
  if (script.fail_after_seconds) {
    // Computed before locking, because Fraction takes the same non-recursive mutex.
    double fraction = state_->Fraction();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ended_at = fraction;
    return swift::Error{"AssetInstallationRequest: download failed"};
  }
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->ended_at = 1.0;
  }
  environment.MarkInstalled(state_->locale);
  return {};
}

swift::Result<std::shared_ptr<AssetInstallationRequest>>
AssetInventory::assetInstallationRequest(
    const std::vector<std::shared_ptr<SpeechModule>>& supporting) {
  macos_internal::Environment& environment = macos_internal::Environment::Get();
  std::string missing;
  for (const auto& module : supporting) {
    std::string locale =
        module->locale().identifier(foundation::Locale::IdentifierType::kBCP47);
    environment.RunStepHook("assetInstallationRequest", locale);
    auto script = environment.LocaleFor(locale);
    if (!script ||
        script->analyzer.faults.count(macos_testing::Fault::kInstallRequest)) {
      return swift::Error{"AssetInventory: no assets for " + locale};
    }
    if (script->installed) {
      continue;
    }
    if (!script->supported) {
      return swift::Error{"AssetInventory: " + locale + " is not supported"};
    }
    missing = locale;
  }
  if (missing.empty()) {
    return std::shared_ptr<AssetInstallationRequest>();
  }
  return std::shared_ptr<AssetInstallationRequest>(
      new AssetInstallationRequest(missing));
}

}  // namespace speech
