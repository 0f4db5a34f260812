/*
 * Defines ten constant engine rows and joins them with three platform rows in one array, kEngines.
 * The list accessor hands out a view of that array and the destination lookup scans it by id, so a
 * row takes part only once its address is in kEngines. The data is fixed at compile time, so no
 * set-up call has to come before either function.
 */
#include "chrome/browser/search_engines/welm_starter_pack_engines.h"

namespace welm {

namespace SPD = TemplateURLStarterPackData;

namespace {

// This row has two placeholders to fill: {welm:wikiLang} takes a language chosen for the query,
// {searchTerms} the query itself. The site's redirect script picks the wiki from the language
// parameter, so no language is fixed in the host name.
constexpr SPD::StarterPackEngine kWikipediaEngine = {
    .name = u"Wikipedia",
    .keyword = u"wiki",
    .favicon_url = "https://www.wikipedia.org/static/favicon/wikipedia.ico",
    .search_url =
        "https://www.wikipedia.org/search-redirect.php"
        "?family=wikipedia&language={welm:wikiLang}"
        "&search={searchTerms}",
    .destination_url = "https://www.wikipedia.org/",
    .id = kWikipedia,
};

constexpr SPD::StarterPackEngine kOpenStreetMapEngine = {
    .name = u"OpenStreetMap",
    .keyword = u"maps",
    .favicon_url = "https://www.openstreetmap.org/favicon.ico",
    .search_url = "https://www.openstreetmap.org/search?query={searchTerms}",
    .destination_url = "https://www.openstreetmap.org/",
    .id = kOpenStreetMap,
};

constexpr SPD::StarterPackEngine kIndiaGovEngine = {
    .name = u"india.gov.in",
    .keyword = u"gov",
    .favicon_url = "https://www.india.gov.in/favicon.ico",
    .search_url = "https://www.india.gov.in/search?search={searchTerms}",
    .destination_url = "https://www.india.gov.in/",
    .id = kIndiaGov,
};

// The terms follow a '#', so they form the URL's fragment, which stays in the browser and is not
// part of the request to the server.
constexpr SPD::StarterPackEngine kIrctcEngine = {
    .name = u"IRCTC",
    .keyword = u"irctc",
    .favicon_url = "https://www.irctc.co.in/nget/favicon.ico",
    .search_url = "https://www.irctc.co.in/nget/train-search#{searchTerms}",
    .destination_url = "https://www.irctc.co.in/nget/train-search",
    .id = kIrctc,
};

constexpr SPD::StarterPackEngine kIndianKanoonEngine = {
    .name = u"Indian Kanoon",
    .keyword = u"kanoon",
    .favicon_url = "https://indiankanoon.org/favicon.ico",
    .search_url = "https://indiankanoon.org/search/?formInput={searchTerms}",
    .destination_url = "https://indiankanoon.org/",
    .id = kIndianKanoon,
};

constexpr SPD::StarterPackEngine kYouTubeEngine = {
    .name = u"YouTube",
    .keyword = u"yt",
    .favicon_url = "https://www.youtube.com/favicon.ico",
    .search_url = "https://www.youtube.com/results?search_query={searchTerms}",
    .destination_url = "https://www.youtube.com/",
    .id = kYouTube,
};

// Unlike the Wikipedia row, this one names the English host outright, so the query's language has
// no influence on where it searches.
constexpr SPD::StarterPackEngine kWiktionaryEngine = {
    .name = u"Wiktionary",
    .keyword = u"dict",
    .favicon_url = "https://en.wiktionary.org/static/favicon/wiktionary/en.ico",
    .search_url = "https://en.wiktionary.org/w/index.php?search={searchTerms}",
    .destination_url = "https://en.wiktionary.org/",
    .id = kWiktionary,
};

constexpr SPD::StarterPackEngine kInternetArchiveEngine = {
    .name = u"Internet Archive",
    .keyword = u"archive",
    .favicon_url = "https://archive.org/favicon.ico",
    .search_url = "https://archive.org/search?query={searchTerms}",
    .destination_url = "https://archive.org/",
    .id = kInternetArchive,
};

constexpr SPD::StarterPackEngine kFlipkartEngine = {
    .name = u"Flipkart",
    .keyword = u"flipkart",
    .favicon_url = "https://www.flipkart.com/favicon.ico",
    .search_url = "https://www.flipkart.com/search?q={searchTerms}",
    .destination_url = "https://www.flipkart.com/",
    .id = kFlipkart,
};

constexpr SPD::StarterPackEngine kAmazonIndiaEngine = {
    .name = u"Amazon India",
    .keyword = u"amazon",
    .favicon_url = "https://www.amazon.in/favicon.ico",
    .search_url = "https://www.amazon.in/s?k={searchTerms}",
    .destination_url = "https://www.amazon.in/",
    .id = kAmazonIndia,
};

// Holds pointers, so the platform's rows are shared, not copied. Order counts: callers receive the
// rows in this order, and with a repeated id the earlier row would answer the lookup, so a new row
// needs an id of its own.
constexpr const SPD::StarterPackEngine* kEngines[] = {
    &SPD::bookmarks,     &SPD::history,           &SPD::tabs,
    &kWikipediaEngine,   &kOpenStreetMapEngine,   &kIndiaGovEngine,
    &kIrctcEngine,       &kIndianKanoonEngine,    &kYouTubeEngine,
    &kWiktionaryEngine,  &kInternetArchiveEngine, &kFlipkartEngine,
    &kAmazonIndiaEngine,
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for callers that keep it.
std::span<const SPD::StarterPackEngine* const> GetStarterPackEngines() {
  return kEngines;
}

// The first row with a matching id wins: 8 passes over Wikipedia's 7 and gives OpenStreetMap's
// home page.
std::string GetDestinationUrlForStarterPackID(int id) {
  for (const SPD::StarterPackEngine* engine : kEngines) {
    if (engine->id == id) {
      return engine->destination_url;
    }
  }
  return std::string();
}

}  // namespace welm
