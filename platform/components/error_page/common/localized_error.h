// Stand-in for the platform's network error page texts: the two places where
// the page shows the URL that failed to load.
#ifndef COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_
#define COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_

#include <string>

class GURL;

namespace error_page {

class LocalizedError {
 public:
  struct PageState {
    // The line under the heading, naming the page.
    std::u16string summary;
    // The details' line with the failed URL and the error code.
    std::u16string details;
  };

  static PageState GetPageState(int net_error, const GURL& failed_url);
};

}  // namespace error_page

#endif  // COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_
