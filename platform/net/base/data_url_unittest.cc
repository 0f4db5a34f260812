/*
 * Checks data-URL parsing in two ways: a table of URLs with exact expected results, and the fuzz
 * target's own property check run over fixed seeds and edits of them. The second way exercises the
 * fuzz body in an ordinary test run.
 */
#include "net/base/data_url.h"

#include <string>

#include "gtest/gtest.h"
#include "net/base/fuzz/data_url_fuzzer_body.h"
#include "test/fuzz_mutations.h"
#include "url/gurl.h"

namespace net {
namespace {

TEST(DataURLTest, Parse) {
  struct Case {
    const char* url;
    bool ok;
    const char* mime_type;
    const char* charset;
    const char* data;
  } cases[] = {
      {"data:text/html;charset=utf-8,<b>hi</b>", true, "text/html", "utf-8",
       "<b>hi</b>"},
      {"data:,hello%20you", true, "text/plain", "US-ASCII", "hello you"},
      {"data:Image/GIF;base64,R0lG", true, "image/gif", "", "GIF"},
      {"data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=", true,
       "application/javascript", "", "(function(){})();"},
      {"data:text/plain;base64,R0lG OA", true, "text/plain", "", "GIF8"},
      {"data:text/plain;base64,*&^", false, "", "", ""},
      {"data:text/plain", false, "", "", ""},
      {"https://a.com/,x", false, "", "", ""},
      {"data:text/plain,a#frag", true, "text/plain", "", "a"},
  };
  for (const Case& c : cases) {
    std::string mime_type, charset, data;
    // A wrong verdict ends the test, as the outputs would then mean nothing; the field checks
    // below only record a failure and go on.
    ASSERT_EQ(DataURL::Parse(GURL(c.url), &mime_type, &charset, &data), c.ok)
        << c.url;
    // Outputs are unspecified after a refusal, so the empty strings in the failing rows are never
    // compared.
    if (!c.ok)
      continue;
    EXPECT_EQ(mime_type, c.mime_type) << c.url;
    EXPECT_EQ(charset, c.charset) << c.url;
    EXPECT_EQ(data, c.data) << c.url;
  }
}

// The fuzz target's body over the table's URLs, payloads of every byte, and
// reproducible edits of both.
TEST(DataURLTest, FuzzBodyHolds) {
  std::string every_byte;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int c = 0; c < 256; ++c) {
    every_byte += static_cast<char>(c);
  }
  // These are std::string rather than char pointers, so the zero byte that starts every_byte does
  // not cut it short.
  const std::string seeds[] = {
      "data:text/html;charset=utf-8,<b>hi</b>",
      "data:Image/GIF;base64,R0lG",
      "data:text/plain;base64,R0lG OA#frag",
      "data:;charset=x;base64,%41%42==",
      every_byte,
      "",
  };
  for (const std::string& seed : seeds) {
    ASSERT_TRUE(DataURLParseHolds(seed)) << seed;
    for (const std::string& input : welm::test::MutationsOf(seed, 300, 29)) {
      ASSERT_TRUE(DataURLParseHolds(input)) << input;
    }
  }
}

}  // namespace
}  // namespace net
