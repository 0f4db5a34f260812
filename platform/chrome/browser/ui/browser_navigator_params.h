// Stand-in for the platform's NavigateParams, WindowOpenDisposition and page
// transitions: what a navigation opens, where, and on whose behalf.
#ifndef CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_
#define CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_

#include <cstdint>
#include <optional>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "content/public/browser/site_instance.h"
#include "content/public/common/referrer.h"
#include "services/network/public/cpp/resource_request.h"
#include "third_party/blink/public/common/tokens/tokens.h"
#include "url/gurl.h"
#include "url/origin.h"

class Browser;
class Profile;

namespace content {
class RenderFrameHost;
class WebContents;
}  // namespace content

enum class WindowOpenDisposition {
  UNKNOWN,
  CURRENT_TAB,
  SINGLETON_TAB,
  NEW_FOREGROUND_TAB,
  NEW_BACKGROUND_TAB,
  NEW_POPUP,
  NEW_WINDOW,
  SAVE_TO_DISK,
  OFF_THE_RECORD,
  IGNORE_ACTION,
  SWITCH_TO_TAB,
  NEW_PICTURE_IN_PICTURE,
};

namespace ui {

// A core type in the low byte, qualifiers in the high bits.
enum PageTransition : uint32_t {
  PAGE_TRANSITION_LINK = 0,
  PAGE_TRANSITION_TYPED = 1,
  PAGE_TRANSITION_AUTO_BOOKMARK = 2,
  PAGE_TRANSITION_AUTO_SUBFRAME = 3,
  PAGE_TRANSITION_MANUAL_SUBFRAME = 4,
  PAGE_TRANSITION_GENERATED = 5,
  PAGE_TRANSITION_AUTO_TOPLEVEL = 6,
  PAGE_TRANSITION_FORM_SUBMIT = 7,
  PAGE_TRANSITION_RELOAD = 8,
  PAGE_TRANSITION_KEYWORD = 9,
  PAGE_TRANSITION_KEYWORD_GENERATED = 10,
  PAGE_TRANSITION_CORE_MASK = 0xFF,

  PAGE_TRANSITION_FORWARD_BACK = 0x01000000,
  PAGE_TRANSITION_FROM_ADDRESS_BAR = 0x02000000,
  PAGE_TRANSITION_HOME_PAGE = 0x04000000,
  PAGE_TRANSITION_FROM_API = 0x08000000,
  PAGE_TRANSITION_CHAIN_START = 0x10000000,
  PAGE_TRANSITION_CHAIN_END = 0x20000000,
  PAGE_TRANSITION_CLIENT_REDIRECT = 0x40000000,
  PAGE_TRANSITION_SERVER_REDIRECT = 0x80000000,
};

inline PageTransition PageTransitionStripQualifier(PageTransition type) {
  return static_cast<PageTransition>(type & PAGE_TRANSITION_CORE_MASK);
}

inline PageTransition PageTransitionFromInt(uint32_t type) {
  return static_cast<PageTransition>(type);
}

// True when the core type of `lhs` is that of `rhs`; qualifiers are ignored.
inline bool PageTransitionCoreTypeIs(PageTransition lhs, PageTransition rhs) {
  return PageTransitionStripQualifier(lhs) == PageTransitionStripQualifier(rhs);
}

}  // namespace ui

struct NavigateParams {
  // A navigation in `browser`'s window.
  NavigateParams(Browser* browser,
                 const GURL& url,
                 ui::PageTransition transition);
  // A navigation for `profile`, in its last active normal window if it has
  // one.
  NavigateParams(Profile* profile,
                 const GURL& url,
                 ui::PageTransition transition);
  NavigateParams(const NavigateParams&);
  NavigateParams& operator=(const NavigateParams&);
  ~NavigateParams();

  GURL url;
  content::Referrer referrer;
  // The frame that started the navigation, if any.
  std::optional<blink::LocalFrameToken> initiator_frame_token;
  // The initiator's render process; -1 when none.
  int initiator_process_id = -1;
  std::optional<url::Origin> initiator_origin;
  std::optional<GURL> initiator_base_url;
  // The body of a POST navigation; null for any other.
  scoped_refptr<network::ResourceRequestBody> post_data;
  // The frame that opens the new window (script-opened windows); null when
  // none.
  raw_ptr<content::RenderFrameHost> opener = nullptr;
  // The tab the navigation came from; null when none.
  raw_ptr<content::WebContents> source_contents = nullptr;
  scoped_refptr<content::SiteInstance> source_site_instance;
  WindowOpenDisposition disposition = WindowOpenDisposition::CURRENT_TAB;
  ui::PageTransition transition;
  bool is_renderer_initiated = false;
  // Where a new tab goes; -1: at the end.
  int tabstrip_index = -1;
  enum WindowAction { NO_ACTION, SHOW_WINDOW };
  WindowAction window_action = NO_ACTION;
  bool user_gesture = true;
  raw_ptr<Profile> initiating_profile = nullptr;
  // The target window. Navigate sets it to the window it used (null when the
  // navigation opened no tab of a window).
  raw_ptr<Browser> browser = nullptr;
  // Set by Navigate: the tab navigated or inserted; null when none.
  raw_ptr<content::WebContents> navigated_or_inserted_contents = nullptr;
};

#endif  // CHROME_BROWSER_UI_BROWSER_NAVIGATOR_PARAMS_H_
