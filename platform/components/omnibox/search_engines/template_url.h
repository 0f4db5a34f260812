// Stand-in for the platform's TemplateURL, TemplateURLData and TemplateURLRef:
// a search engine with its keyword, URL templates and ids, and the expansion of
// its search URL template.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_

#include <string>
#include <vector>

#include "components/omnibox/search_engines/search_terms_data.h"

struct TemplateURLData {
  TemplateURLData();
  TemplateURLData(const TemplateURLData&);
  TemplateURLData& operator=(const TemplateURLData&);
  ~TemplateURLData();

  void SetShortName(const std::u16string& name) { short_name = name; }
  void SetKeyword(const std::u16string& value) { keyword = value; }
  void SetURL(const std::string& value) { url = value; }

  std::u16string short_name;
  std::u16string keyword;
  // The search URL template; "{searchTerms}" marks where the query goes.
  std::string url;
  std::string suggestions_url;
  std::string favicon_url;
  std::string new_tab_url;
  std::vector<std::string> input_encodings;
  // Whether the omnibox may replace the keyword with a better one.
  bool safe_for_autoreplace = false;
  // Non-zero for an engine from the prepopulated engines.
  int prepopulate_id = 0;
  // 0 for an ordinary engine; the starter-pack shortcut's id otherwise.
  int starter_pack_id = 0;
};

class TemplateURL;

// The search URL of an engine and its expansion.
class TemplateURLRef {
 public:
  // The kinds of "{...}" parameters the parser knows; others stay as written.
  enum ReplacementType {
    SEARCH_TERMS,
    LANGUAGE,
    // "{welm:wikiLang}": the Wikipedia language of the query.
    WELM_WIKI_LANG,
  };

  struct SearchTermsArgs {
    SearchTermsArgs();
    explicit SearchTermsArgs(const std::u16string& search_terms);
    SearchTermsArgs(const SearchTermsArgs&);
    SearchTermsArgs& operator=(const SearchTermsArgs&);
    ~SearchTermsArgs();

    std::u16string search_terms;
    std::u16string original_query;
    int accepted_suggestion = -1;
    bool append_extra_query_params_from_command_line = false;
    // An accept-languages style list for the "{welm:wikiLang}" parameter.
    std::string language_preferences;
  };

  explicit TemplateURLRef(const TemplateURL* owner);

  // True when the template parses and has a "{searchTerms}" place.
  bool SupportsReplacement(const SearchTermsData& search_terms_data) const;
  // The URL for `args`: every known parameter expanded (the terms
  // percent-encoded), plus the extra query parameters of the
  // "extra-search-query-params" switch when asked for.
  std::string ReplaceSearchTerms(
      const SearchTermsArgs& args,
      const SearchTermsData& search_terms_data) const;

 private:
  const TemplateURL* owner_;
};

class TemplateURL {
 public:
  enum Type { NORMAL, OMNIBOX_API_EXTENSION };

  explicit TemplateURL(const TemplateURLData& data, Type type = NORMAL);
  TemplateURL(const TemplateURL&) = delete;
  TemplateURL& operator=(const TemplateURL&) = delete;
  ~TemplateURL();

  const TemplateURLData& data() const { return data_; }
  const std::u16string& keyword() const { return data_.keyword; }
  const std::u16string& short_name() const { return data_.short_name; }
  const std::string& url() const { return data_.url; }
  const std::string& suggestions_url() const { return data_.suggestions_url; }
  const std::string& new_tab_url() const { return data_.new_tab_url; }
  int prepopulate_id() const { return data_.prepopulate_id; }
  int starter_pack_id() const { return data_.starter_pack_id; }
  Type type() const { return type_; }
  const TemplateURLRef& url_ref() const { return url_ref_; }

  void SetKeyword(const std::u16string& keyword) { data_.keyword = keyword; }
  void SetURL(const std::string& url) { data_.url = url; }

 private:
  TemplateURLData data_;
  Type type_;
  TemplateURLRef url_ref_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
