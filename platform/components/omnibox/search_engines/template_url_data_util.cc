/*
 * Builds TemplateURLData records from rows of the static engine tables. Text fields are copied
 * into owning strings, so a record does not depend on the table's pointers, and a null field
 * becomes an empty string.
 */
#include "components/omnibox/search_engines/template_url_data_util.h"

namespace {

// The null test is needed because building a std::string from a null pointer is undefined
// behaviour, and rows do hold nulls, as favicon_url does in the starter pack.
std::string OrEmpty(const char* text) {
  return text ? std::string(text) : std::string();
}

std::u16string OrEmpty(const char16_t* text) {
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

TemplateURLData TemplateURLDataFromPrepopulatedEngine(
    const TemplateURLPrepopulateData::PrepopulatedEngine& engine) {
  TemplateURLData data;
  data.short_name = OrEmpty(engine.name);
  data.keyword = OrEmpty(engine.keyword);
  data.url = OrEmpty(engine.search_url);
  data.suggestions_url = OrEmpty(engine.suggest_url);
  data.favicon_url = OrEmpty(engine.favicon_url);
  data.new_tab_url = OrEmpty(engine.new_tab_url);
  // A null encoding adds nothing, so the list never gets an empty entry from here.
  if (engine.encoding) {
    data.input_encodings.push_back(engine.encoding);
  }
  data.safe_for_autoreplace = true;
  data.prepopulate_id = engine.id;
  return data;
}

TemplateURLData TemplateURLDataFromStarterPackEngine(
    const TemplateURLStarterPackData::StarterPackEngine& engine) {
  TemplateURLData data;
  data.short_name = OrEmpty(engine.name);
  data.keyword = OrEmpty(engine.keyword);
  data.url = OrEmpty(engine.search_url);
  data.favicon_url = OrEmpty(engine.favicon_url);
  data.starter_pack_id = engine.id;
  return data;
}
