// Stand-in for the platform's content::NavigationHandle: one navigation of a
// tab, as its throttles and the tab's observers see it. The stand-in browser
// (and tests) fill it in as the navigation goes.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_

#include <vector>

#include "url/gurl.h"

namespace content {

class WebContents;

class NavigationHandle {
 public:
  NavigationHandle(WebContents* web_contents, const GURL& url)
      : web_contents_(web_contents), url_(url), redirect_chain_({url}) {}
  NavigationHandle(const NavigationHandle&) = delete;
  NavigationHandle& operator=(const NavigationHandle&) = delete;
  virtual ~NavigationHandle() = default;

  // Null for a navigation of no tab.
  WebContents* GetWebContents() const { return web_contents_; }
  // The current URL: the start URL, then each redirect's target.
  const GURL& GetURL() const { return url_; }
  const std::vector<GURL>& GetRedirectChain() const { return redirect_chain_; }
  // The frame is the root of its frame tree.
  bool IsInMainFrame() const { return is_main_frame_; }
  // The root of the tab's primary frame tree (not prerendering, not a fenced
  // frame).
  bool IsInPrimaryMainFrame() const {
    return is_main_frame_ && is_primary_frame_tree_;
  }
  bool IsSameDocument() const { return is_same_document_; }
  bool HasCommitted() const { return has_committed_; }
  bool IsErrorPage() const { return is_error_page_; }
  // The committed page came back from the back-forward cache.
  bool IsServedFromBackForwardCache() const {
    return served_from_back_forward_cache_;
  }

  // Platform events.
  void Redirect(const GURL& url) {
    url_ = url;
    redirect_chain_.push_back(url);
  }
  void set_frame(bool is_main_frame, bool is_primary_frame_tree) {
    is_main_frame_ = is_main_frame;
    is_primary_frame_tree_ = is_primary_frame_tree;
  }
  void set_same_document(bool same_document) {
    is_same_document_ = same_document;
  }
  void set_served_from_back_forward_cache(bool served) {
    served_from_back_forward_cache_ = served;
  }
  void set_committed(bool committed, bool error_page = false) {
    has_committed_ = committed;
    is_error_page_ = error_page;
  }

 private:
  WebContents* const web_contents_;
  GURL url_;
  std::vector<GURL> redirect_chain_;
  bool is_main_frame_ = true;
  bool is_primary_frame_tree_ = true;
  bool is_same_document_ = false;
  bool has_committed_ = false;
  bool is_error_page_ = false;
  bool served_from_back_forward_cache_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_HANDLE_H_
