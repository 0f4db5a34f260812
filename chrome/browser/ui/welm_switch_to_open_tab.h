// Switch to an already open tab: a link opened in a new tab, or a start-up
// URL opened in a running window, activates the window's tab that already
// shows the page instead of opening a duplicate, and a toast offers to open
// the duplicate anyway. Hooked into Navigate, the start-up tab opening and the
// toast registry. UI thread only.
#ifndef CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_H_
#define CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_H_

#include <cstdint>
#include <map>

#include "base/functional/callback.h"
#include "base/no_destructor.h"

class Browser;
class GURL;
class ToastRegistry;
struct NavigateParams;
struct StartupTab;

inline constexpr int IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_BODY = 6121;
inline constexpr int IDS_WELM_SWITCHED_TO_OPEN_TAB_TOAST_ACTION = 6122;
// The toast's icon (the stand-in draws none).
inline constexpr int IDR_WELM_SWITCHED_TO_OPEN_TAB_TOAST_ICON = 6123;

// The action of each window's latest switch toast, until the toast closes,
// the action runs or a newer switch in the window replaces it. Process-wide,
// never destroyed.
class PendingToastActions {
 public:
  static PendingToastActions& Get();

  PendingToastActions(const PendingToastActions&) = delete;
  PendingToastActions& operator=(const PendingToastActions&) = delete;

  // Makes `action` the window's pending action, destroying any older one
  // unrun; returns the registration's serial (1, 2, ... for the process).
  uint64_t Register(const Browser* browser, base::OnceClosure action);
  // Removes the window's entry and runs its action; nothing without one.
  void Run(const Browser* browser);
  // Removes the window's entry if it is still the registration `serial`.
  void Remove(const Browser* browser, uint64_t serial);

  bool HasPendingActionForTesting(const Browser* browser) const;

 private:
  friend class base::NoDestructor<PendingToastActions>;

  struct Entry {
    uint64_t serial = 0;
    base::OnceClosure action;
  };

  PendingToastActions();
  ~PendingToastActions();

  // Keyed by the window's address, which is never dereferenced.
  std::map<const Browser*, Entry> entries_;
  uint64_t next_serial_ = 1;
};

// True when both URLs are valid, `shown_url` is HTTP or HTTPS, and they are
// the same without their fragments.
bool IsSameUrlIgnoringRef(const GURL& shown_url, const GURL& target_url);

// Asked by Navigate before it navigates: true when the navigation was
// answered by switching to another tab of its window (Navigate must then not
// navigate).
bool MaybeSwitchToOpenTab(const NavigateParams& params);

// Asked by the start-up code before it opens `tab` in a running normal
// window: true when the window already shows it (the tab need not be opened).
bool MaybeSwitchToOpenTabAtStartup(Browser* browser, const StartupTab& tab);

// Activates the tab at `index` of `browser` (which must be in its tab strip)
// and shows the switch toast, whose action button runs `action`.
void SwitchToTabWithToast(Browser* browser,
                          int index,
                          base::OnceClosure action);

// Registers toast 61 (ToastId::kWelmSwitchedToOpenTab) and adds its texts to
// the resource pack.
void RegisterSwitchedToOpenTabToast(ToastRegistry* registry);

#endif  // CHROME_BROWSER_UI_WELM_SWITCH_TO_OPEN_TAB_H_
