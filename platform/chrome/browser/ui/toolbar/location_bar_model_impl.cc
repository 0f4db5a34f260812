/*
 * Produces the omnibox text for a window by reading the active tab's visible URL, formatting it
 * and passing both to the Welm alias step. Nothing is cached, so each call reflects the tab active
 * at that moment.
 */
#include "chrome/browser/ui/toolbar/location_bar_model_impl.h"

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/web_contents.h"

LocationBarModelImpl::LocationBarModelImpl(Browser* browser)
    : browser_(browser) {}
LocationBarModelImpl::~LocationBarModelImpl() = default;

GURL LocationBarModelImpl::GetURL() const {
  const content::WebContents* tab =
      browser_->tab_strip_model()->GetActiveWebContents();
  return tab ? tab->GetVisibleURL() : GURL();
}

std::u16string LocationBarModelImpl::GetFormattedFullURL() const {
  const GURL url = GetURL();
  // Covers both a window without tabs and a tab without a URL; neither reaches the formatter.
  if (url.is_empty()) {
    return std::u16string();
  }
  // Welm: internal pages show as "welm://".
  return WelmSchemeAliasForDisplay(url, url_formatter::FormatUrl(url));
}
