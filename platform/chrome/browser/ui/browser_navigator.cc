#include "chrome/browser/ui/browser_navigator.h"

#include "base/no_destructor.h"

namespace {

std::vector<OpenedTab>& Tabs() {
  static base::NoDestructor<std::vector<OpenedTab>> tabs;
  return *tabs;
}

}  // namespace

void Navigate(NavigateParams* params) {
  Tabs().push_back(
      {params->initiating_profile, params->url,
       params->disposition == WindowOpenDisposition::NEW_FOREGROUND_TAB});
}

const std::vector<OpenedTab>& GetOpenedTabs() {
  return Tabs();
}

void ClearOpenedTabsForTesting() {
  Tabs().clear();
}
