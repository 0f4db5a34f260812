// Stand-in for the platform's content::NavigationEntry: one entry of a tab's
// session history, with the URL it loaded and the URL the location bar shows
// for it. The stand-in keeps the page of an entry that is not the current one
// here while the back-forward cache holds it. UI thread only.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_

#include <memory>

#include "url/gurl.h"

namespace content {

class NavigationController;
class Page;
class WebContents;

class NavigationEntry {
 public:
  explicit NavigationEntry(const GURL& url);
  NavigationEntry(const NavigationEntry&) = delete;
  NavigationEntry& operator=(const NavigationEntry&) = delete;
  ~NavigationEntry();

  const GURL& GetURL() const { return url_; }
  void SetURL(const GURL& url) { url_ = url; }
  // What the location bar shows: the URL unless the entry was given another
  // one for display.
  const GURL& GetVirtualURL() const {
    return virtual_url_.is_empty() ? url_ : virtual_url_;
  }
  void SetVirtualURL(const GURL& url) {
    virtual_url_ = url == url_ ? GURL() : url;
  }

 private:
  friend class NavigationController;
  friend class WebContents;

  GURL url_;
  GURL virtual_url_;
  // The entry's page while it waits in the back-forward cache.
  std::unique_ptr<Page> cached_page_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
