/*
 * Checks the stream-taking RunSettingsRoad from outside, by its exit code, its JSON lines and its
 * refusals. The fixture's Run calls the road with the test profile, parses each printed line back
 * into a dictionary and leaves the refusals in err_ for the test to read. The tests cover the
 * default requests, one message with arguments, the escaping of control characters, and bad input.
 */
#include "shell/settings_road.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "chrome/browser/ui/webui/settings/settings_ui_test_util.h"
#include "gtest/gtest.h"

namespace welm_shell {
namespace {

class SettingsRoadTest : public settings::SettingsPageTest {
 protected:
  // Runs the road; the JSON lines it printed.
  std::vector<base::Value::Dict> Run(const std::vector<std::string>& args,
                                     int expected_exit_code) {
    std::ostringstream out;
    // Cleared on each call, so a test that runs the road several times sees only the latest
    // refusal.
    err_.str("");
    EXPECT_EQ(RunSettingsRoad(args, profile(), out, err_), expected_exit_code);
    std::vector<base::Value::Dict> lines;
    for (const std::string& line :
         base::SplitString(out.str(), "\n", base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY)) {
      std::optional<base::Value::Dict> dict = base::JSONReader::ReadDict(line);
      // ASSERT_TRUE cannot be used in a function that returns a value, so a line that is not a
      // JSON object fails the test here and is then left out of the result.
      EXPECT_TRUE(dict) << line;
      if (dict) {
        lines.push_back(std::move(*dict));
      }
    }
    return lines;
  }

  std::ostringstream err_;
};

// The only test here that makes the process-wide caption model store.
TEST_F(SettingsRoadTest, ByDefaultPrintsWhatThePageGetsWhenItLoads) {
  const std::vector<base::Value::Dict> lines = Run({}, 0);
  // A lower bound, because the two answers may be followed by any number of change events.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], base::Value::Dict()
                          .Set("resolved", "getOmbrevanAccount_1")
                          .Set("response", base::Value::Dict()
                                               .Set("available", true)
                                               .Set("staging", false)
                                               .Set("state", "signedOut")
                                               .Set("name", "")
                                               .Set("email", "")
                                               .Set("photo", "")));
  ASSERT_TRUE(lines[1].FindString("resolved"));
  EXPECT_EQ(*lines[1].FindString("resolved"), "getWelmCaptionModels_2");
  const base::Value::List* models =
      lines[1].FindListByDottedPath("response.models");
  ASSERT_TRUE(models);
  EXPECT_EQ(models->size(), 4u);

  // The store scans its packs on the thread pool (on its first use in the
  // process) and tells the page of each: the road waits for all of it, so the
  // page's last models data finds every pack scanned.
  const base::Value::List* last_models = models;
  // The events start at index 2, after the two answers. Each pass replaces last_models, so it ends
  // on the newest list, or stays on the response's own list when no event came.
  for (size_t i = 2; i < lines.size(); ++i) {
    ASSERT_TRUE(lines[i].FindString("event"));
    EXPECT_EQ(*lines[i].FindString("event"), "welm-caption-models-changed");
    // An event's args is a list around one dictionary, which holds the models; the size is
    // asserted before the first element is read.
    last_models = lines[i].FindListByDottedPath("args");
    ASSERT_TRUE(last_models && last_models->size() == 1u);
    last_models = (*last_models)[0].GetDict().FindList("models");
    ASSERT_TRUE(last_models);
  }
  for (const base::Value& model : *last_models) {
    EXPECT_EQ(*model.GetDict().FindString("state"), "missing")
        << *model.GetDict().FindString("id");
  }
  EXPECT_EQ(err_.str(), "");
}

TEST_F(SettingsRoadTest, SendsTheMessageWithItsArguments) {
  // The answer is keyed by the first argument, page_7, and the second does not show in it. A named
  // message replaces the default requests, hence exactly one line.
  const std::vector<base::Value::Dict> lines =
      Run({"getOmbrevanAccount", R"(["page_7", "ignored"])"}, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(*lines[0].FindString("resolved"), "page_7");
  EXPECT_EQ(*lines[0].FindStringByDottedPath("response.state"), "signedOut");
}

// JSON escapes the C0 controls itself; the C1 controls (U+009B is CSI on some
// terminals) are escaped too, and the line still reads as the same JSON.
TEST_F(SettingsRoadTest, PrintsNoRawControlCharacters) {
  // Calls the road directly instead of through Run, which would parse the lines and lose the raw
  // bytes this test looks at.
  std::ostringstream out;
  // The backslashes are doubled for C++, so the road receives JSON escapes and its parser turns
  // them into the real characters U+001B and U+009B inside the callback id.
  ASSERT_EQ(
      RunSettingsRoad({"getOmbrevanAccount", "[\"page\\u001b[2K\\u009b1A\"]"},
                      profile(), out, err_),
      0);
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
  // These two bytes are U+009B in UTF-8, the form in which it would appear if it were printed
  // unescaped.
  EXPECT_EQ(out.str().find("\xc2\x9b"), std::string::npos);
  EXPECT_NE(out.str().find("\\u009b"), std::string::npos) << out.str();
  std::optional<base::Value::Dict> line = base::JSONReader::ReadDict(out.str());
  ASSERT_TRUE(line) << out.str();
  // Parsing the line gives back the id with both control characters, so the escaping changes how
  // the line is written but not its value.
  EXPECT_EQ(*line->FindString("resolved"), "page\x1b[2K\u009b1A");
}

TEST_F(SettingsRoadTest, RefusesWhatThePageCannotSend) {
  // One case for each refusal: an unknown message, arguments that are not JSON, JSON that is an
  // object instead of an array, and one argument too many.
  struct Case {
    std::vector<std::string> args;
    const char* refusal;
  } cases[] = {
      {{"getWelmCaptionModel"},
       "welm_shell settings: unknown message \"getWelmCaptionModel\"; the "
       "page's messages are: cancelWelmCaptionModel, "},
      {{"getOmbrevanAccount", "page_7"},
       "welm_shell settings: the arguments of getOmbrevanAccount must be a "
       "JSON array, not page_7\n"},
      {{"getOmbrevanAccount", R"({"id": "page_7"})"},
       "welm_shell settings: the arguments of getOmbrevanAccount must be a "
       "JSON array"},
      {{"getOmbrevanAccount", "[\"page_7\"]", "more"},
       "usage: welm_shell settings [MESSAGE [JSON-ARGS]]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // A refused call must print nothing to out, so no lines come back beside exit code 2.
    EXPECT_TRUE(Run(c.args, 2).empty());
    // rfind with position 0 can match only at the start, so this is a prefix test: a case may give
    // just the beginning of a longer text, such as the list of messages or the usage.
    EXPECT_EQ(err_.str().rfind(c.refusal, 0), 0u) << err_.str();
  }
}

}  // namespace
}  // namespace welm_shell
