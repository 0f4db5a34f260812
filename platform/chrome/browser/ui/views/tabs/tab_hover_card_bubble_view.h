// Stand-in for the platform's tab hover card: the title and URL lines it shows
// for a tab.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_

#include <string>

class GURL;

namespace content {
class WebContents;
}

class TabHoverCardBubbleView {
 public:
  // The hover card's URL text for a tab showing `url`.
  static std::u16string GetUrlText(const GURL& url);
  // The title line: the page's title, or its URL text while it has none.
  static std::u16string GetTitleText(content::WebContents* tab);
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_
