/*
 * Builds the two error page texts that name the failed URL. The URL is formatted and aliased once,
 * so the summary and the details show the same form, and the error code is printed as a plain
 * number, such as "(error -2)".
 */
#include "components/error_page/common/localized_error.h"

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "components/url_formatter/url_formatter.h"
#include "url/gurl.h"

namespace error_page {

// static
LocalizedError::PageState LocalizedError::GetPageState(int net_error,
                                                       const GURL& failed_url) {
  // Welm: internal pages show as "welm://", in both places.
  const std::u16string url =
      WelmSchemeAliasForDisplay(url_formatter::FormatUrl(failed_url));
  PageState state;
  state.summary = url + u" could not be loaded.";
  state.details = u"Failed URL: " + url + u" (error " +
                  base::NumberToString16(net_error) + u")";
  return state;
}

}  // namespace error_page
