#include "chrome/browser/ui/bookmarks/bookmark_utils.h"

#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "components/url_formatter/url_formatter.h"
#include "url/gurl.h"

namespace chrome {

std::u16string FormatBookmarkURLForDisplay(const GURL& url) {
  // Welm: internal pages show as "welm://".
  return WelmSchemeAliasForDisplay(url, url_formatter::FormatUrl(url));
}

}  // namespace chrome
