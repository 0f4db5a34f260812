// Stand-in for the platform's ui/base/webui/web_ui_util.h: the row type of the
// tables of localized strings that WebUI pages add to their data sources.
#ifndef UI_BASE_WEBUI_WEB_UI_UTIL_H_
#define UI_BASE_WEBUI_WEB_UI_UTIL_H_

namespace webui {

struct LocalizedString {
  const char* name;
  int id;
};

}  // namespace webui

#endif  // UI_BASE_WEBUI_WEB_UI_UTIL_H_
