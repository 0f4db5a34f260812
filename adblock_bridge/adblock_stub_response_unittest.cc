#include "adblock_bridge/adblock_stub_response.h"

#include "base/base64.h"
#include "base/test/scoped_log_capture.h"
#include "gtest/gtest.h"
#include "net/http/http_response_headers.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/mojom/url_response_head.mojom.h"

namespace adblock {
namespace {

constexpr char kGifBase64[] =
    "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";

struct Stub {
  std::string mime_type;
  std::string body;
  scoped_refptr<net::HttpResponseHeaders> headers;
};

// A null `accept` sends no Accept header at all, which differs from an empty one.
Stub Build(const std::optional<std::string>& redirect, const char* accept) {
  network::ResourceRequest request;
  if (accept)
    request.headers.SetHeader("Accept", accept);
  network::mojom::URLResponseHead head;
  // Old headers and a stale body go in on purpose: anything that BuildStubResponse() fails to
  // replace shows up in the result.
  head.headers = base::MakeRefCounted<net::HttpResponseHeaders>(
      "HTTP/1.1 404 Gone\nX-Old: 1\n");
  std::string body = "stale";
  BuildStubResponse(redirect, request, head, body);
  return {head.mime_type, body, head.headers};
}

std::string Gif() {
  std::string gif;
  EXPECT_TRUE(base::Base64Decode(kGifBase64, &gif));
  return gif;
}

TEST(AdblockStubResponseTest, TypeAndBody) {
  const std::string gif_url =
      std::string("data:image/gif;base64,") + kGifBase64;
  struct Case {
    const char* name;
    std::optional<std::string> redirect;
    const char* accept;
    std::string mime_type;
    std::string body;
  } cases[] = {
      {"data URL wins over Accept", gif_url, "image/webp,*/*", "image/gif",
       Gif()},
      {"script resource",
       "data:application/javascript;base64,KGZ1bmN0aW9uKCl7fSkoKTs=", "*/*",
       "application/javascript", "(function(){})();"},
      {"untyped data URL keeps Accept's type", "data:,hello",
       "text/css,*/*;q=0.1", "text/css", "hello"},
      {"untyped data URL and no Accept", "data:,hello", nullptr, "text/html",
       "hello"},
      {"unparseable, image Accept", "data:image/gif;base64,@@@",
       " image/webp ; q=1", "image/webp",
       std::string(PlaceholderBodyForMimeType("image/webp"))},
      {"unparseable, any Accept", "not a data url", "*/*", "text/html", ""},
      {"no redirect, image wildcard", std::nullopt, "image/*", "image/*",
       std::string(PlaceholderBodyForMimeType("image/png"))},
      {"empty redirect, unknown type", std::string(), "text/plain",
       "text/plain", ""},
      {"Accept of separators only", std::nullopt, " , ; ", "text/html", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stub stub = Build(c.redirect, c.accept);
    EXPECT_EQ(stub.mime_type, c.mime_type);
    EXPECT_EQ(stub.body, c.body);
  }
}

TEST(AdblockStubResponseTest, HeadersReplaceTheHeadsOwn) {
  // One value supplies the type and the other falls back to text/html; the header block has to be
  // right on both paths.
  for (const char* accept : {"image/gif", "*/*"}) {
    Stub stub = Build(std::nullopt, accept);
    ASSERT_TRUE(stub.headers);
    EXPECT_EQ(stub.headers->GetStatusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(stub.headers->GetNormalizedHeader("Access-Control-Allow-Origin"),
              "*");
    // The type is stored twice, in the head and in its header block, and the two must agree.
    EXPECT_EQ(stub.headers->GetNormalizedHeader("Content-Type"),
              stub.mime_type);
    EXPECT_FALSE(stub.headers->HasHeader("X-Old"));
  }
}

TEST(AdblockStubResponseTest, AcceptHeaderCannotAddResponseLines) {
  // An entry that is not a plain type is dropped, not cut at the line break: "image/gif" followed
  // by a new line gives text/html with an empty body, not a GIF.
  for (const char* accept :
       {"text/html\r\nSet-Cookie: a=b", "image/gif\nSet-Cookie: a=b",
        "text/html x", "image"}) {
    SCOPED_TRACE(accept);
    Stub stub = Build(std::nullopt, accept);
    EXPECT_EQ(stub.mime_type, "text/html");
    EXPECT_TRUE(stub.body.empty());
    EXPECT_FALSE(stub.headers->HasHeader("Set-Cookie"));
    EXPECT_EQ(stub.headers->GetNormalizedHeader("Content-Type"), "text/html");
  }
}

TEST(AdblockStubResponseTest, UnparseableRedirectIsLoggedAndStillAnswered) {
  // Has to exist before Build() runs, or the message would not be captured.
  base::test::ScopedLogCapture log;
  // A data URL needs a comma before its payload; this one has none, so it does not parse and the
  // Accept type decides.
  Stub stub = Build("data:text/plain", "image/gif");
  EXPECT_TRUE(
      log.Contains(logging::LOGGING_ERROR,
                   "Could not parse ad-block data URL: data:text/plain"));
  EXPECT_EQ(stub.mime_type, "image/gif");
  EXPECT_EQ(stub.body, PlaceholderBodyForMimeType("image/gif"));
}

TEST(AdblockStubResponseTest, PlaceholdersAreTheirFormatsAndLookupIsExact) {
  // The AVIF prefix is given an explicit length of 12 because it starts with null bytes, at which
  // a plain literal would end, leaving an empty prefix that matches anything. It is split in two
  // since the "f" after \x1c would otherwise be read as a hex digit.
  struct Case {
    const char* type;
    size_t size;
    std::string_view magic;
  } cases[] = {
      {"image/*", 68, "\x89PNG\r\n\x1a\n"},
      {"image/apng", 68, "\x89PNG\r\n\x1a\n"},
      {"image/png", 68, "\x89PNG\r\n\x1a\n"},
      {"image/x-png", 68, "\x89PNG\r\n\x1a\n"},
      {"image/gif", 43, "GIF89a\x01\x00\x01\x00"},
      {"image/jpeg", 141, "\xff\xd8\xff"},
      {"image/webp", 34, "RIFF"},
      {"image/avif", 446,
       std::string_view("\0\0\0\x1c"
                        "ftypavif",
                        12)},
  };
  for (const Case& c : cases) {
    std::string_view body = PlaceholderBodyForMimeType(c.type);
    EXPECT_EQ(body.size(), c.size) << c.type;
    EXPECT_TRUE(body.starts_with(c.magic)) << c.type;
  }
  // RIFF is a container shared with other formats. Bytes 4 to 7 hold a size, so the WebP mark and
  // its lossless chunk name are checked from byte 8.
  EXPECT_EQ(PlaceholderBodyForMimeType("image/webp").substr(8, 8), "WEBPVP8L");
  // Near misses: wrong case, a type without a placeholder, a missing subtype and a longer name
  // that begins with a known one.
  for (const char* type :
       {"IMAGE/PNG", "image/svg+xml", "image", "", "text/html", "image/pngx"})
    EXPECT_TRUE(PlaceholderBodyForMimeType(type).empty()) << type;
}

}  // namespace
}  // namespace adblock
