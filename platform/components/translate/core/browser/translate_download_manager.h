// Stand-in for the platform's translate::TranslateDownloadManager: the
// process-wide holder of the translate script. UI thread.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DOWNLOAD_MANAGER_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DOWNLOAD_MANAGER_H_

#include "components/translate/core/browser/translate_script.h"

namespace translate {

class TranslateDownloadManager {
 public:
  static TranslateDownloadManager* GetInstance();

  TranslateDownloadManager(const TranslateDownloadManager&) = delete;
  TranslateDownloadManager& operator=(const TranslateDownloadManager&) = delete;

  TranslateScript* script() { return &script_; }

 private:
  TranslateDownloadManager() = default;

  TranslateScript script_;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DOWNLOAD_MANAGER_H_
