// Stand-in for the platform's tab hover card: the URL line it shows for a tab.
#ifndef CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_

#include <string>

class GURL;

class TabHoverCardBubbleView {
 public:
  // The hover card's URL text for a tab showing `url`.
  static std::u16string GetUrlText(const GURL& url);
};

#endif  // CHROME_BROWSER_UI_VIEWS_TABS_TAB_HOVER_CARD_BUBBLE_VIEW_H_
