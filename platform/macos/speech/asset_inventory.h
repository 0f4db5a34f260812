// Stand-in for Speech's `AssetInventory` and `AssetInstallationRequest`.
#ifndef MACOS_SPEECH_ASSET_INVENTORY_H_
#define MACOS_SPEECH_ASSET_INVENTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "macos/foundation/progress.h"
#include "macos/speech/speech_transcriber.h"
#include "macos/swift/result.h"

namespace speech {

class AssetInstallationRequest {
 public:
  AssetInstallationRequest(const AssetInstallationRequest&) = delete;
  AssetInstallationRequest& operator=(const AssetInstallationRequest&) = delete;
  ~AssetInstallationRequest();

  // `try await downloadAndInstall()`: the locale's assets are installed once it
  // returns.
  swift::Result<void> downloadAndInstall();
  // `request.progress`.
  const std::shared_ptr<foundation::Progress>& progress() const {
    return progress_;
  }

 private:
  friend class AssetInventory;
  explicit AssetInstallationRequest(std::string locale);

  struct State;
  std::shared_ptr<State> state_;
  std::shared_ptr<foundation::Progress> progress_;
};

class AssetInventory {
 public:
  // `try await AssetInventory.assetInstallationRequest(supporting:)`: none when
  // everything the modules need is installed; throws for a locale the machine
  // does not support.
  static swift::Result<std::shared_ptr<AssetInstallationRequest>>
  assetInstallationRequest(
      const std::vector<std::shared_ptr<SpeechModule>>& supporting);
};

}  // namespace speech

#endif  // MACOS_SPEECH_ASSET_INVENTORY_H_
