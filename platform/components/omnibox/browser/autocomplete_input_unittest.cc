/*
 * Checks how AutocompleteInput::Parse sorts typed text into empty, URL and query input. A table
 * pairs each text with its expected type, and one loop runs every row against a small scheme
 * classifier, so the result depends on no real profile.
 */
#include "components/omnibox/browser/autocomplete_input.h"

#include "gtest/gtest.h"

namespace {

class WebSchemes : public AutocompleteSchemeClassifier {
 public:
  metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string& scheme) const override {
    // The comparison is exact and takes the bare scheme, without "://". An unlisted scheme yields
    // EMPTY, which is why "foo:bar" is expected to be a query.
    return scheme == "http" || scheme == "https" || scheme == "welm"
               ? metrics::OmniboxInputType::URL
               : metrics::OmniboxInputType::EMPTY;
  }
};

TEST(AutocompleteInputTest, Classification) {
  WebSchemes schemes;
  struct {
    std::u16string text;
    metrics::OmniboxInputType type;
  } cases[] = {
      {u"", metrics::OmniboxInputType::EMPTY},
      {u"   ", metrics::OmniboxInputType::EMPTY},
      {u"example.com", metrics::OmniboxInputType::URL},
      {u"example.com/path?q=1", metrics::OmniboxInputType::URL},
      {u"https://x", metrics::OmniboxInputType::URL},
      {u"welm://settings", metrics::OmniboxInputType::URL},
      {u"localhost:8080", metrics::OmniboxInputType::URL},
      {u"namaste", metrics::OmniboxInputType::QUERY},
      {u"namaste dosto", metrics::OmniboxInputType::QUERY},
      {u"example.com is down", metrics::OmniboxInputType::QUERY},
      {u"version 1.2", metrics::OmniboxInputType::QUERY},
      {u"1.2", metrics::OmniboxInputType::QUERY},
      {u"foo:bar", metrics::OmniboxInputType::QUERY},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ doesn't stop the loop, so one run reports every failing row.
    EXPECT_EQ(AutocompleteInput::Parse(c.text, schemes), c.type);
  }
}

}  // namespace
