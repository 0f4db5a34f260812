// Stand-in for the platform's prepopulated-engine records: the built-in search
// engines a profile starts with.
#ifndef COMPONENTS_SEARCH_ENGINES_PREPOPULATED_ENGINES_H_
#define COMPONENTS_SEARCH_ENGINES_PREPOPULATED_ENGINES_H_

namespace TemplateURLPrepopulateData {

// The platform's engine types; 0 is every engine it has no special case for.
enum SearchEngineType {
  SEARCH_ENGINE_OTHER = 0,
  SEARCH_ENGINE_GOOGLE = 1,
  SEARCH_ENGINE_BING = 2,
  SEARCH_ENGINE_DUCKDUCKGO = 3,
  SEARCH_ENGINE_BRAVE = 4,
};

// Static data; null strings are empty fields.
struct PrepopulatedEngine {
  const char16_t* name;
  const char16_t* keyword;
  const char* favicon_url;
  const char* search_url;
  const char* encoding;
  const char* suggest_url;
  const char* new_tab_url;
  SearchEngineType type;
  int id;
};

extern const PrepopulatedEngine google;
extern const PrepopulatedEngine bing;
extern const PrepopulatedEngine duckduckgo;
extern const PrepopulatedEngine brave;

}  // namespace TemplateURLPrepopulateData

#endif  // COMPONENTS_SEARCH_ENGINES_PREPOPULATED_ENGINES_H_
