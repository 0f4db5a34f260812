/*
 * Builds the hover card's text lines from a tab's URL and title.
 */
#include "chrome/browser/ui/views/tabs/tab_hover_card_bubble_view.h"

#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"

// static
std::u16string TabHoverCardBubbleView::GetUrlText(const GURL& url) {
  // Welm: internal pages show as "welm://".
  return WelmSchemeAliasForDisplay(url, url_formatter::FormatUrl(url));
}

// static
std::u16string TabHoverCardBubbleView::GetTitleText(content::WebContents* tab) {
  return tab->GetTitle().empty() ? GetUrlText(tab->GetVisibleURL())
                                 : tab->GetTitle();
}
