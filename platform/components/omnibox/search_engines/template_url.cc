#include "components/omnibox/search_engines/template_url.h"

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "url/gurl.h"

namespace {

constexpr char kSearchTerms[] = "{searchTerms}";

std::string EscapeQueryValue(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

TemplateURLData::TemplateURLData() = default;
TemplateURLData::TemplateURLData(const TemplateURLData&) = default;
TemplateURLData& TemplateURLData::operator=(const TemplateURLData&) = default;
TemplateURLData::~TemplateURLData() = default;

TemplateURLRef::SearchTermsArgs::SearchTermsArgs() = default;
TemplateURLRef::SearchTermsArgs::SearchTermsArgs(const std::u16string& terms)
    : search_terms(terms) {}
TemplateURLRef::SearchTermsArgs::SearchTermsArgs(const SearchTermsArgs&) =
    default;
TemplateURLRef::SearchTermsArgs& TemplateURLRef::SearchTermsArgs::operator=(
    const SearchTermsArgs&) = default;
TemplateURLRef::SearchTermsArgs::~SearchTermsArgs() = default;

TemplateURLRef::TemplateURLRef(const TemplateURL* owner) : owner_(owner) {}

bool TemplateURLRef::SupportsReplacement(const SearchTermsData&) const {
  const std::string& url = owner_->url();
  return url.find(kSearchTerms) != std::string::npos && GURL(url).is_valid();
}

std::string TemplateURLRef::ReplaceSearchTerms(const SearchTermsArgs& args,
                                               const SearchTermsData&) const {
  std::string url = owner_->url();
  const size_t place = url.find(kSearchTerms);
  if (place == std::string::npos) {
    return url;
  }
  url.replace(place, sizeof(kSearchTerms) - 1,
              EscapeQueryValue(base::UTF16ToUTF8(args.search_terms)));
  if (args.append_extra_query_params_from_command_line) {
    const std::string extra = TemplateURLService::GetExtraSearchQueryParams();
    if (!extra.empty()) {
      url += (url.find('?') == std::string::npos ? "?" : "&") + extra;
    }
  }
  return url;
}

TemplateURL::TemplateURL(const TemplateURLData& data, Type type)
    : data_(data), type_(type), url_ref_(this) {}

TemplateURL::~TemplateURL() = default;
