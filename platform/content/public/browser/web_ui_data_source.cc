/*
 * Collects the named values for a page's script in one dictionary. Each adder writes straight into
 * it, so the order of calls matters only when a name is used twice.
 */
#include "content/public/browser/web_ui_data_source.h"

#include "base/strings/utf_string_conversions.h"
#include "ui/base/l10n/l10n_util.h"

namespace content {

// static
std::unique_ptr<WebUIDataSource> WebUIDataSource::Create(
    std::string_view source_name) {
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<WebUIDataSource>(new WebUIDataSource(source_name));
}

WebUIDataSource::WebUIDataSource(std::string_view source_name)
    : source_name_(source_name) {}

WebUIDataSource::~WebUIDataSource() = default;

void WebUIDataSource::AddString(std::string_view name,
                                std::u16string_view value) {
  // Text is held as UTF-8, so both AddString overloads leave the same kind of value.
  strings_.Set(name, base::UTF16ToUTF8(value));
}

void WebUIDataSource::AddString(std::string_view name, std::string_view value) {
  strings_.Set(name, value);
}

void WebUIDataSource::AddLocalizedString(std::string_view name, int ids) {
  // The message text is looked up now, not when the page reads it.
  AddString(name, l10n_util::GetStringUTF16(ids));
}

void WebUIDataSource::AddLocalizedStrings(
    base::span<const webui::LocalizedString> strings) {
  for (const webui::LocalizedString& string : strings) {
    AddLocalizedString(string.name, string.id);
  }
}

void WebUIDataSource::AddBoolean(std::string_view name, bool value) {
  strings_.Set(name, value);
}

void WebUIDataSource::AddInteger(std::string_view name, int32_t value) {
  strings_.Set(name, value);
}

}  // namespace content
