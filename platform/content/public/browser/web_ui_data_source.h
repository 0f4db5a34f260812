// Stand-in for the platform's content::WebUIDataSource: the named strings,
// booleans and numbers a WebUI page's script reads at load time. The strings
// providers of a page write into it; the page reads GetLocalizedStrings().
// UI thread.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/containers/span.h"
#include "base/values.h"
#include "ui/base/webui/web_ui_util.h"

namespace content {

class WebUIDataSource {
 public:
  // A source for the page at "chrome://<source_name>/".
  static std::unique_ptr<WebUIDataSource> Create(std::string_view source_name);

  WebUIDataSource(const WebUIDataSource&) = delete;
  WebUIDataSource& operator=(const WebUIDataSource&) = delete;
  ~WebUIDataSource();

  // A later value under the same name replaces the earlier one.
  void AddString(std::string_view name, std::u16string_view value);
  void AddString(std::string_view name, std::string_view value);
  // The text of message `ids` of the resource pack.
  void AddLocalizedString(std::string_view name, int ids);
  void AddLocalizedStrings(base::span<const webui::LocalizedString> strings);
  void AddBoolean(std::string_view name, bool value);
  void AddInteger(std::string_view name, int32_t value);

  const std::string& GetSource() const { return source_name_; }
  const base::Value::Dict& GetLocalizedStrings() const { return strings_; }

 private:
  explicit WebUIDataSource(std::string_view source_name);

  const std::string source_name_;
  base::Value::Dict strings_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
