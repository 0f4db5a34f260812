/*
 * Expands an engine's search URL template into a real URL. ReplaceSearchTerms() scans the template
 * for "{...}" parts, looks each key up, escapes its value for its place in the URL and then adds
 * any extra query parameters. The template is read from the owning TemplateURL on each call, so a
 * changed URL takes effect at once.
 */
#include "components/omnibox/search_engines/template_url.h"

#include <algorithm>
#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/search_engines/template_url_service.h"
#include "url/gurl.h"

namespace {

// ReplacementForKey() spells the same key without braces; the two must agree, or
// SupportsReplacement() would accept templates that never receive the terms.
constexpr char kSearchTerms[] = "{searchTerms}";

// `in_fragment`: a space is written "%20", since '+' means a space only in a
// query.
std::string EscapeTerms(const std::string& text, bool in_fragment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works on UTF-8 bytes. They must be unsigned, or bytes from 0x80 up could be negative and index
  // outside kHex. "é" is C3 A9 and becomes "%C3%A9".
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
        c == '~') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ' && !in_fragment) {
      // A literal '+' in the text becomes "%2B", so it stays distinct from a space.
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Leaves `*type` unset when it returns false, so callers must test the result first.
bool ReplacementForKey(std::string_view key,
                       TemplateURLRef::ReplacementType* type) {
  if (key == "searchTerms") {
    *type = TemplateURLRef::SEARCH_TERMS;
  } else if (key == "language") {
    *type = TemplateURLRef::LANGUAGE;
  } else if (key == "welm:wikiLang") {
    *type = TemplateURLRef::WELM_WIKI_LANG;
  } else {
    return false;
  }
  return true;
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
  // Validity is tested on the unexpanded template, braces included.
  return url.find(kSearchTerms) != std::string::npos && GURL(url).is_valid();
}

std::string TemplateURLRef::ReplaceSearchTerms(
    const SearchTermsArgs& args,
    const SearchTermsData& search_terms_data) const {
  const std::string& url = owner_->url();
  // One left-to-right pass, so expanded values are never parsed again.
  std::string out;
  size_t pos = 0;
  while (pos < url.size()) {
    const size_t open = url.find('{', pos);
    const size_t close =
        open == std::string::npos ? open : url.find('}', open + 1);
    // With no '{' left, or one that is never closed, the rest is copied as it stands.
    if (close == std::string::npos) {
      out.append(url, pos, std::string::npos);
      break;
    }
    out.append(url, pos, open - pos);
    ReplacementType type;
    // The key runs from the first '{' to the next '}', so "{a{searchTerms}" has the unknown key
    // "a{searchTerms" and is copied whole.
    if (!ReplacementForKey(
            std::string_view(url).substr(open + 1, close - open - 1), &type)) {
      out.append(url, open, close + 1 - open);
    } else if (type == SEARCH_TERMS) {
      // Looks back from the placeholder for a '#' in the template. In "/#q={searchTerms}", "a b"
      // becomes "a%20b"; in "/?q={searchTerms}" it becomes "a+b".
      out += EscapeTerms(base::UTF16ToUTF8(args.search_terms),
                         url.rfind('#', open) != std::string::npos);
    } else if (type == LANGUAGE) {
      out += EscapeTerms(search_terms_data.GetApplicationLocale(), false);
    } else {
      out += EscapeTerms(search_terms_data.GetWikiLanguageForQuery(
                             args.search_terms, args.language_preferences),
                         false);
    }
    pos = close + 1;
  }
  if (args.append_extra_query_params_from_command_line) {
    const std::string extra = TemplateURLService::GetExtraSearchQueryParams();
    if (!extra.empty()) {
      // Query parameters go before any fragment.
      const size_t hash = std::min(out.find('#'), out.size());
      // `hash` is the end of the URL when there is no fragment. With "k=v" extra, "/s?q=a#t"
      // becomes "/s?q=a&k=v#t", and "/s#t" becomes "/s?k=v#t".
      const bool has_query = out.find('?') < hash;
      out.insert(hash, (has_query ? "&" : "?") + extra);
    }
  }
  return out;
}

// `url_ref_` keeps a pointer to this object, which holds because TemplateURL can't be copied. The
// pointer is only stored here, not followed during construction.
TemplateURL::TemplateURL(const TemplateURLData& data, Type type)
    : data_(data), type_(type), url_ref_(this) {}

TemplateURL::~TemplateURL() = default;
