/*
 * Pins down the behaviour that callers of the net helpers rely on: error names and numbers,
 * registrable domains, header parsing and editing, and traffic annotation tags. Each test builds
 * its own inputs and shares no state with the others, so they can run in any order. The
 * table-driven tests stream the input into the expectation, so a failure names the row it came
 * from.
 */
#include <string>

#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/http/http_request_headers.h"
#include "net/http/http_response_headers.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace net {
namespace {

using registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES;
using registry_controlled_domains::EXCLUDE_UNKNOWN_REGISTRIES;
using registry_controlled_domains::GetDomainAndRegistry;
using registry_controlled_domains::HostHasRegistryControlledDomain;
using registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES;
using registry_controlled_domains::INCLUDE_UNKNOWN_REGISTRIES;
using registry_controlled_domains::SameDomainOrHost;

TEST(NetErrorsTest, NamesAndValues) {
  EXPECT_EQ(ErrorToString(OK), "net::OK");
  EXPECT_EQ(ErrorToString(ERR_FAILED), "net::ERR_FAILED");
  EXPECT_EQ(ErrorToShortString(ERR_HTTP_RESPONSE_CODE_FAILURE),
            "ERR_HTTP_RESPONSE_CODE_FAILURE");
  // A number without a name still yields printable text that keeps the number.
  EXPECT_EQ(ErrorToString(-99999), "net::<unknown -99999>");
  // The numeric values are checked as well as the names, so renumbering a constant fails here even
  // if all code using the names still compiles.
  EXPECT_EQ(ERR_ABORTED, -3);
  EXPECT_EQ(ERR_FILE_TOO_BIG, -8);
  EXPECT_EQ(ERR_INSUFFICIENT_RESOURCES, -12);
  EXPECT_EQ(ERR_BLOCKED_BY_CLIENT, -20);
  EXPECT_EQ(ERR_CONNECTION_REFUSED, -102);
  EXPECT_EQ(ERR_NAME_NOT_RESOLVED, -105);
  EXPECT_EQ(ERR_INVALID_URL, -300);
  EXPECT_EQ(ERR_TOO_MANY_REDIRECTS, -310);
  EXPECT_EQ(ERR_UNSAFE_REDIRECT, -311);
  EXPECT_EQ(ERR_INVALID_RESPONSE, -320);
  EXPECT_EQ(ERR_HTTP_RESPONSE_CODE_FAILURE, -379);
}

TEST(RegistryControlledDomainTest, DomainAndRegistry) {
  const struct {
    const char* host;
    // Expected result when private registries such as blogspot.com count as registries: a host
    // that is itself a registry then has no domain, and foo.blogspot.com is a domain of its own.
    const char* with_private;
    // Expected result when they do not count: blogspot.com is then an ordinary domain under com,
    // and foo.blogspot.com belongs to it.
    const char* without_private;
  } cases[] = {
      {"www.example.com", "example.com", "example.com"},
      {"a.b.example.co.uk", "example.co.uk", "example.co.uk"},
      {"example.com.", "example.com.", "example.com."},
      {"foo.blogspot.com", "foo.blogspot.com", "blogspot.com"},
      {"user.github.io", "user.github.io", "github.io"},
      {"com", "", ""},
      {"co.uk", "", ""},
      {"blogspot.com", "", "blogspot.com"},
      {"localhost", "", ""},
      {"foo.unknowntld", "foo.unknowntld", "foo.unknowntld"},
      {"127.0.0.1", "", ""},
      {"[::1]", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDomainAndRegistry(std::string_view(c.host),
                                   INCLUDE_PRIVATE_REGISTRIES),
              c.with_private)
        << c.host;
    EXPECT_EQ(GetDomainAndRegistry(std::string_view(c.host),
                                   EXCLUDE_PRIVATE_REGISTRIES),
              c.without_private)
        << c.host;
  }
  // The URL overload works on the canonical host, so upper case, port and path leave no trace in
  // the result.
  EXPECT_EQ(GetDomainAndRegistry(GURL("https://WWW.Example.CO.UK:8443/x"),
                                 INCLUDE_PRIVATE_REGISTRIES),
            "example.co.uk");
  EXPECT_EQ(GetDomainAndRegistry(
                url::Origin::Create(GURL("https://a.b.example.org/")),
                INCLUDE_PRIVATE_REGISTRIES),
            "example.org");
  // An invalid URL gives an empty string, just like a host without a domain.
  EXPECT_EQ(GetDomainAndRegistry(GURL("not a url"), INCLUDE_PRIVATE_REGISTRIES),
            "");
  // The two calls differ only in the unknown registry filter: unknowntld counts as a registry when
  // unknown ones are included, and foo.unknowntld has no registry when they are excluded.
  EXPECT_TRUE(HostHasRegistryControlledDomain("foo.unknowntld",
                                              INCLUDE_UNKNOWN_REGISTRIES,
                                              INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_FALSE(HostHasRegistryControlledDomain("foo.unknowntld",
                                               EXCLUDE_UNKNOWN_REGISTRIES,
                                               INCLUDE_PRIVATE_REGISTRIES));
}

TEST(RegistryControlledDomainTest, SameDomainOrHost) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"https://www.example.com/", "http://cdn.example.com:8080/", true},
      {"https://example.com/", "https://example.org/", false},
      {"https://a.blogspot.com/", "https://b.blogspot.com/", false},
      {"http://127.0.0.1:1/", "http://127.0.0.1:2/", true},
      {"http://127.0.0.1/", "http://127.0.0.2/", false},
      {"http://localhost/", "http://localhost/", true},
      {"data:text/plain,a", "data:text/plain,a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        SameDomainOrHost(GURL(c.a), GURL(c.b), INCLUDE_PRIVATE_REGISTRIES),
        c.same)
        << c.a << " " << c.b;
  }
  // Without private registries both hosts reduce to blogspot.com, so the pair that differs in the
  // table above now matches.
  EXPECT_TRUE(SameDomainOrHost(GURL("https://a.blogspot.com/"),
                               GURL("https://b.blogspot.com/"),
                               EXCLUDE_PRIVATE_REGISTRIES));
  // An opaque origin has no host to compare: it matches itself, but not another opaque origin
  // created separately.
  url::Origin opaque;
  EXPECT_TRUE(SameDomainOrHost(opaque, opaque, INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_FALSE(
      SameDomainOrHost(opaque, url::Origin(), INCLUDE_PRIVATE_REGISTRIES));
  EXPECT_TRUE(SameDomainOrHost(GURL("https://x.example.com/"),
                               url::Origin::Create(GURL("https://example.com")),
                               INCLUDE_PRIVATE_REGISTRIES));
}

TEST(HttpResponseHeadersTest, ParsesRawHeaders) {
  // Both line endings must parse to the same result.
  for (const char* separator : {"\r\n", "\n"}) {
    // The block holds a repeated name in two spellings, a folded line and a line after the blank
    // one. The first two are joined, with a comma and with a single space; the last is not a
    // header, since the blank line ends the block.
    std::string raw = std::string("HTTP/1.1 404 Not Found") + separator +
                      "Content-Type: Text/HTML; charset=\"UTF-8\"" + separator +
                      "Set-Cookie: a=1" + separator + "set-cookie: b=2" +
                      separator + "Content-Length: 42" + separator +
                      "X-Folded: one" + separator + "  two" + separator +
                      separator + "Ignored: after blank";
    auto headers = HttpResponseHeaders::TryToCreate(raw);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->response_code(), 404);
    EXPECT_EQ(headers->GetStatusLine(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(headers->GetStatusText(), "Not Found");
    EXPECT_EQ(headers->GetNormalizedHeader("SET-COOKIE"), "a=1, b=2");
    EXPECT_EQ(headers->GetNormalizedHeader("x-folded"), "one two");
    EXPECT_FALSE(headers->GetNormalizedHeader("Ignored"));
    EXPECT_TRUE(headers->HasHeader("content-length"));
    // The value stored is b=2, so this shows that values are matched without regard to case.
    EXPECT_TRUE(headers->HasHeaderValue("set-cookie", "B=2"));
    EXPECT_EQ(headers->GetContentLength(), 42);
    // Both come back in lower case, and the charset without its quotes.
    std::string mime, charset;
    EXPECT_TRUE(headers->GetMimeType(&mime));
    EXPECT_EQ(mime, "text/html");
    EXPECT_TRUE(headers->GetCharset(&charset));
    EXPECT_EQ(charset, "utf-8");
  }
  // The explicit length keeps the string from ending at the NUL: 16 bytes for the status line and
  // its newline, 3 for "A: " and 1 for the NUL make 20. TryToCreate returns null for such input.
  EXPECT_FALSE(HttpResponseHeaders::TryToCreate(
      std::string("HTTP/1.1 200 OK\nA: \0b", 20)));
}

// A redirect needs both a redirect code and a Location header, so 302 without one and 200 with one
// are not redirects. The reason phrase may be missing. A status line that cannot be parsed counts
// as 200.
TEST(HttpResponseHeadersTest, StatusLinesAndRedirects) {
  const struct {
    const char* raw;
    int code;
    bool redirect;
  } cases[] = {
      {"HTTP/1.1 302 Found\nLocation: /next", 302, true},
      {"HTTP/1.1 308\nLocation: https://a/", 308, true},
      {"HTTP/1.1 302 Found", 302, false},
      {"HTTP/1.1 200 OK\nLocation: /x", 200, false},
      {"garbage", 200, false},
      {"HTTP/1.1 2x0 OK", 200, false},
  };
  for (const auto& c : cases) {
    // The constructor always yields an object, even for garbage, whereas TryToCreate can refuse
    // its input.
    auto headers = base::MakeRefCounted<HttpResponseHeaders>(c.raw);
    EXPECT_EQ(headers->response_code(), c.code) << c.raw;
    std::string location;
    EXPECT_EQ(headers->IsRedirect(&location), c.redirect) << c.raw;
  }
  auto headers = base::MakeRefCounted<HttpResponseHeaders>(
      "HTTP/1.1 200 OK\nContent-Length: -5");
  // A negative length is treated as no length at all, which is reported as -1.
  EXPECT_EQ(headers->GetContentLength(), -1);
  // Replaces the existing header despite the different case, and stores the name as spelled here.
  headers->SetHeader("content-length", "7");
  EXPECT_EQ(headers->GetContentLength(), 7);
  // Lines are separated by a NUL and the block ends with two. The length is 15 for the status
  // line, 1 for its NUL, 17 for the header and 2 for the end, 35 in total.
  EXPECT_EQ(headers->raw_headers(),
            std::string("HTTP/1.1 200 OK\0content-length: 7\0\0", 35));
}

TEST(HttpRequestHeadersTest, SetGetAndRefuseInjection) {
  HttpRequestHeaders headers;
  headers.SetHeader("Content-Type", "text/plain");
  // Replaces the value but keeps the first spelling of the name, as the ToString check shows;
  // response headers take the new spelling instead.
  headers.SetHeader("content-type", "application/json");
  headers.SetHeaderIfMissing("Content-Type", "ignored");
  // A line break in a value would start a header of its own, so the whole header is dropped rather
  // than cut short. The space in the next name is refused likewise.
  headers.SetHeader("X-Bad", "a\r\nInjected: yes");
  headers.SetHeader("Bad Name", "v");
  EXPECT_EQ(headers.GetHeader("CONTENT-TYPE"), "application/json");
  EXPECT_FALSE(headers.HasHeader("X-Bad"));
  EXPECT_FALSE(headers.HasHeader("Injected"));
  EXPECT_EQ(headers.ToString(), "Content-Type: application/json\r\n\r\n");
  headers.RemoveHeader("content-TYPE");
  EXPECT_TRUE(headers.IsEmpty());
}

TEST(NetworkTrafficAnnotationTest, TagsAreStableAndDistinct) {
  constexpr NetworkTrafficAnnotationTag a =
      DefineNetworkTrafficAnnotation("a_request", "proto");
  constexpr NetworkTrafficAnnotationTag b =
      DefineNetworkTrafficAnnotation("b_request", "proto");
  // Evaluated by the compiler, so the hash must stay constexpr. The second argument differs from
  // that of the first tag, which shows that only the identifier is hashed.
  static_assert(
      a.unique_id_hash_code ==
      DefineNetworkTrafficAnnotation("a_request", "").unique_id_hash_code);
  EXPECT_NE(a, b);
  // The hash is a remainder and cannot be negative, which leaves -1 free to mark a mutable tag
  // that was never filled in.
  EXPECT_GE(a.unique_id_hash_code, 0);
  MutableNetworkTrafficAnnotationTag mutable_tag(a);
  EXPECT_TRUE(mutable_tag.is_valid());
  EXPECT_EQ(static_cast<NetworkTrafficAnnotationTag>(mutable_tag), a);
  EXPECT_FALSE(MutableNetworkTrafficAnnotationTag().is_valid());
}

}  // namespace
}  // namespace net
