// Stand-in for the platform's bookmark display helpers: a bookmark's URL as the
// bookmark editor and manager show it.
#ifndef CHROME_BROWSER_UI_BOOKMARKS_BOOKMARK_UTILS_H_
#define CHROME_BROWSER_UI_BOOKMARKS_BOOKMARK_UTILS_H_

#include <string>

class GURL;

namespace chrome {

std::u16string FormatBookmarkURLForDisplay(const GURL& url);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BOOKMARKS_BOOKMARK_UTILS_H_
