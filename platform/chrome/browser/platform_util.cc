/*
 * Records URLs instead of launching anything: OpenExternal stores a valid URL's spec in one
 * process-wide string, which the test functions read and clear. An invalid URL leaves the earlier
 * spec in place.
 */
#include "chrome/browser/platform_util.h"

#include "base/logging.h"
#include "base/no_destructor.h"
#include "url/gurl.h"

namespace platform_util {
namespace {

std::string& LastOpened() {
  static base::NoDestructor<std::string> last;
  return *last;
}

}  // namespace

void OpenExternal(const GURL& url) {
  if (!url.is_valid()) {
    LOG(ERROR) << "Not opening an invalid URL with the operating system";
    return;
  }
  VLOG(1) << "Opening " << url.spec() << " with the operating system";
  LastOpened() = url.spec();
}

std::string GetLastOpenedExternalUrlForTesting() {
  return LastOpened();
}

void ResetLastOpenedExternalUrlForTesting() {
  LastOpened().clear();
}

}  // namespace platform_util
