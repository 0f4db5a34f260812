// Stand-in for the platform's translate::TranslateDriver: the link from the
// translate manager to the renderer's translate agent of the tab.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DRIVER_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DRIVER_H_

#include <string>

class GURL;

namespace translate {

class TranslateDriver {
 public:
  virtual ~TranslateDriver() = default;
  virtual const GURL* GetLastCommittedURLPtr() { return nullptr; }
  // Injects `script` and translates the page from `source` to `target`.
  virtual void TranslatePage(int page_seq_no,
                             const std::string& script,
                             const std::string& source,
                             const std::string& target) = 0;
  virtual void RevertTranslation(int page_seq_no) = 0;
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_DRIVER_H_
