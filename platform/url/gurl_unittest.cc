#include "url/gurl.h"

#include <random>
#include <string>

#include "gtest/gtest.h"
#include "url/gurl_fuzzer_body.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace {

// How the special schemes canonicalise: escaping by component, hosts through
// IDNA and the IPv4/IPv6 readers, ports, dot segments and slashes.
TEST(GURLTest, CanonicalisesSpecialSchemes) {
  const struct {
    const char* input;
    const char* spec;
  } cases[] = {
      // Scheme, host case, default ports, empty paths.
      {"HTTP://Example.COM", "http://example.com/"},
      {"https://example.com:443/a", "https://example.com/a"},
      {"http://example.com:80/", "http://example.com/"},
      {"ws://example.com:80/s", "ws://example.com/s"},
      {"wss://example.com:443", "wss://example.com/"},
      {"wss://example.com:80", "wss://example.com:80/"},
      {"http://example.com:8080/", "http://example.com:8080/"},
      {"https://example.com:0443/", "https://example.com/"},
      {"http://example.com:/", "http://example.com/"},
      {"  http://example.com/x\t\n ", "http://example.com/x"},
      {"ht\ntp://exa\tmple.com/", "http://example.com/"},
      // Slashes: any number, either way round.
      {"http:example.com/a", "http://example.com/a"},
      {"https:\\\\example.com\\a\\b", "https://example.com/a/b"},
      {"http:////example.com///a", "http://example.com///a"},
      {"http:///path", "http://path/"},
      // Dot segments, also escaped ones; ".." never climbs above the root.
      {"http://example.com/a/./b/../c", "http://example.com/a/c"},
      {"http://example.com/a/%2e%2E/b/%2e", "http://example.com/b/"},
      {"http://example.com/../../x", "http://example.com/x"},
      {"http://example.com/a/..", "http://example.com/"},
      {"http://example.com/a/.../b", "http://example.com/a/.../b"},
      // Escaping by component: each keeps what is its own and escapes the
      // rest; existing escapes are kept as written.
      {"https://example.com/search?trk[]=26&q=a b",
       "https://example.com/search?trk[]=26&q=a%20b"},
      {"http://example.com/a b<c>\"d`{e}^|[]", "http://example.com/a%20b%3Cc%3E%22d%60%7Be%7D%5E|[]"},
      {"http://example.com/?q='x'\"<>`{}^|", "http://example.com/?q=%27x%27%22%3C%3E`{}^|"},
      {"http://example.com/p#a b#c\"`", "http://example.com/p#a%20b#c%22%60"},
      {"http://example.com/%7euser/%zz?%41", "http://example.com/%7euser/%zz?%41"},
      {"http://example.com/caf\xc3\xa9?\xc3\xa9#\xc3\xa9",
       "http://example.com/caf%C3%A9?%C3%A9#%C3%A9"},
      {"http://example.com/a?b?c", "http://example.com/a?b?c"},
      {"http://example.com/p?q=1#frag", "http://example.com/p?q=1#frag"},
      {"http://example.com/?#", "http://example.com/?#"},
      // User info: the last '@' ends it, the first ':' splits it.
      {"http://user:pass@example.com/", "http://user:pass@example.com/"},
      {"http://a b:c:d@example.com/", "http://a%20b:c%3Ad@example.com/"},
      {"http://u@v@example.com/", "http://u%40v@example.com/"},
      {"http://:@example.com/", "http://example.com/"},
      {"http://:pw@example.com/", "http://:pw@example.com/"},
      // Internationalised and escaped domain names (UTS 46).
      {"https://b\xc3\xbc" "cher.example/", "https://xn--bcher-kva.example/"},
      {"https://B\xc3\x9c" "CHER.example/", "https://xn--bcher-kva.example/"},
      {"http://ex%41mple.com/", "http://example.com/"},
      {"http://b%C3%BCcher.example/", "http://xn--bcher-kva.example/"},
      {"http://xn--bcher-kva.example/", "http://xn--bcher-kva.example/"},
      {"http://\xef\xbd\x85" "xample\xe3\x80\x82" "com/", "http://example.com/"},
      {"http://fa\xc3\x9f.de/", "http://xn--fa-hia.de/"},
      {"http://a_b.example.com/", "http://a_b.example.com/"},
      {"http://-x-.example/", "http://-x-.example/"},
      {"https://www.Example.com./x", "https://www.example.com./x"},
      // IPv4 in its many spellings.
      {"http://127.0.0.1:5000/models/", "http://127.0.0.1:5000/models/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://0177.0.0.01/", "http://127.0.0.1/"},
      {"http://0x7F000001/", "http://127.0.0.1/"},
      {"http://192.168.257/", "http://192.168.1.1/"},
      {"http://1.2.3.4./", "http://1.2.3.4/"},
      {"http://%31%32%37.0.0.1/", "http://127.0.0.1/"},
      {"http://0x/", "http://0.0.0.0/"},
      // IPv6, compressed and in lower case.
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://[0:0:0:0:0:0:0:1]/", "http://[::1]/"},
      {"http://[2001:DB8:0:0:1:0:0:1]/", "http://[2001:db8::1:0:0:1]/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
      {"http://[1:2:3:4:5:6:7:8]/", "http://[1:2:3:4:5:6:7:8]/"},
      {"http://[1::]/", "http://[1::]/"},
      // File URLs.
      {"file:///tmp/a.txt", "file:///tmp/a.txt"},
      {"file:/tmp/a", "file:///tmp/a"},
      {"file:tmp", "file:///tmp"},
      {"FILE://LocalHost/etc", "file:///etc"},
      {"file://server/share/x", "file://server/share/x"},
      {"file:///C|/x/../..", "file:///C:/"},
      {"file://c:/x", "file:///c:/x"},
      {"file:///a b?q#r", "file:///a%20b?q#r"},
  };
  for (const auto& c : cases) {
    GURL url(c.input);
    EXPECT_TRUE(url.is_valid()) << c.input;
    EXPECT_EQ(url.spec(), c.spec) << c.input;
    // A canonical URL is a fixed point.
    EXPECT_EQ(GURL(url.spec()).spec(), url.spec()) << c.input;
  }
}

// Schemes outside the special ones keep their generic reading.
TEST(GURLTest, KeepsOtherSchemes) {
  const struct {
    const char* input;
    const char* spec;
    const char* host;
    const char* path;
  } cases[] = {
      {"about:blank", "about:blank", "", "blank"},
      {"data:text/plain,hi", "data:text/plain,hi", "", "text/plain,hi"},
      {"mailto:someone@example.com", "mailto:someone@example.com", "",
       "someone@example.com"},
      {"chrome://settings/welmSettings", "chrome://settings/welmSettings",
       "settings", "/welmSettings"},
      {"welm://newtab/", "welm://newtab/", "newtab", "/"},
      // A path that starts with "//" stays a path.
      {"htfp:.///00'i2.", "htfp:/.//00'i2.", "", "//00'i2."},
      {"com.getwelma.welma:/oauth2redirect?code=a&state=b",
       "com.getwelma.welma:/oauth2redirect?code=a&state=b", "",
       "/oauth2redirect"},
  };
  for (const auto& c : cases) {
    GURL url(c.input);
    EXPECT_TRUE(url.is_valid()) << c.input;
    EXPECT_EQ(url.spec(), c.spec) << c.input;
    EXPECT_EQ(url.host(), c.host) << c.input;
    EXPECT_EQ(url.path(), c.path) << c.input;
    EXPECT_FALSE(url.IsStandard()) << c.input;
  }
}

TEST(GURLTest, InvalidInputsKeepTheirText) {
  const char* cases[] = {"",
                         "example.com/path",
                         "/relative/only",
                         "http://",
                         "https://:443/",
                         "http://user@/",
                         "https://example.com:99999/",
                         "https://example.com:65536/",
                         "http://example.com:port/",
                         "http://example.com:1:2/",
                         "http://exa mple.com/",
                         "http://exa%20mple.com/",
                         "http://ex<ample.com/",
                         "http://a%25b/",
                         "http://%C2%AD/",
                         "http://xn--a.example/",
                         "http://a\xe2\x80\x8d.example/",
                         "http://\xff\xfe.example/",
                         "http://1.2.3.4.5/",
                         "http://256.0.0.1/",
                         "http://1.2.3.09/",
                         "http://4294967296/",
                         "http://example.1/",
                         "http://[::1/",
                         "http://[1:2:3:4:5:6:7:8:9]/",
                         "http://[1::2::3]/",
                         "http://[::1.2.3]/",
                         "http://[::01.2.3.4]/",
                         "http://[g::]/",
                         "file://exa mple/x",
                         "file://host:8080/x",
                         "ht tp://example.com/"};
  for (const char* input : cases) {
    GURL url(input);
    EXPECT_FALSE(url.is_valid()) << input;
    EXPECT_EQ(url.spec(), "") << input;
    EXPECT_EQ(url.possibly_invalid_spec(), input);
    EXPECT_EQ(url.host(), "") << input;
    EXPECT_FALSE(url.SchemeIsHTTPOrHTTPS()) << input;
  }
}

TEST(GURLTest, Components) {
  GURL url("https://User:Pw@Sub.Example.com:8443/dir/file.bin?x=1&y=2#top");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.username(), "User");
  EXPECT_EQ(url.password(), "Pw");
  EXPECT_EQ(url.host(), "sub.example.com");
  EXPECT_EQ(url.host_piece(), "sub.example.com");
  EXPECT_EQ(url.port(), "8443");
  EXPECT_EQ(url.IntPort(), 8443);
  EXPECT_EQ(url.path(), "/dir/file.bin");
  EXPECT_EQ(url.query(), "x=1&y=2");
  EXPECT_EQ(url.ref(), "top");
  EXPECT_EQ(url.PathForRequest(), "/dir/file.bin?x=1&y=2");
  EXPECT_EQ(url.ExtractFileName(), "file.bin");
  EXPECT_TRUE(url.SchemeIs(url::kHttpsScheme));
  EXPECT_TRUE(url.SchemeIsCryptographic());

  GURL plain("http://example.com");
  EXPECT_EQ(plain.port(), "");
  EXPECT_EQ(plain.IntPort(), url::PORT_UNSPECIFIED);
  EXPECT_EQ(plain.EffectiveIntPort(), 80);
  EXPECT_FALSE(plain.has_query());
  EXPECT_TRUE(GURL("http://example.com/?").has_query());
  EXPECT_EQ(GURL("wss://example.com/").EffectiveIntPort(), 443);
  EXPECT_EQ(GURL("about:blank").EffectiveIntPort(), url::PORT_UNSPECIFIED);
  EXPECT_FALSE(GURL("ws://example.com/").SchemeIsCryptographic());
  EXPECT_EQ(GURL("http://[::1]/").HostNoBrackets(), "::1");
  EXPECT_TRUE(GURL("http://[::1]/").HostIsIPAddress());
  EXPECT_FALSE(GURL("http://example.com/").HostIsIPAddress());
  EXPECT_TRUE(GURL("http://0x7f.1/").HostIsIPAddress());
  EXPECT_EQ(GURL("http://0x7f.1/").host(), "127.0.0.1");
  EXPECT_EQ(GURL("http://[::1]:81/").IntPort(), 81);
}

TEST(GURLTest, DomainIs) {
  GURL url("https://www.Example.com./x");
  EXPECT_TRUE(url.DomainIs("example.com"));
  EXPECT_TRUE(url.DomainIs("www.example.com"));
  EXPECT_TRUE(url.DomainIs("example.com."));
  EXPECT_FALSE(url.DomainIs("ample.com"));
  EXPECT_FALSE(url.DomainIs("com.example"));
  EXPECT_FALSE(url.DomainIs(""));
  EXPECT_FALSE(GURL("https://notexample.com/").DomainIs("example.com"));
  EXPECT_FALSE(GURL("invalid").DomainIs("invalid"));
}

TEST(GURLTest, Resolve) {
  GURL base("https://models.example.com/models/captions/v1/index.json?x#y");
  const struct {
    const char* relative;
    const char* expected;
  } cases[] = {
      {"hi/encoder.onnx",
       "https://models.example.com/models/captions/v1/hi/encoder.onnx"},
      {"../v2/a", "https://models.example.com/models/captions/v2/a"},
      {"/root", "https://models.example.com/root"},
      {"../../../../../x", "https://models.example.com/x"},
      {"?q=2", "https://models.example.com/models/captions/v1/index.json?q=2"},
      {"//other.example/p", "https://other.example/p"},
      {"http://elsewhere/", "http://elsewhere/"},
      {"a b", "https://models.example.com/models/captions/v1/a%20b"},
      {"", "https://models.example.com/models/captions/v1/index.json?x"},
      {"#z", "https://models.example.com/models/captions/v1/index.json?x#z"},
      {".", "https://models.example.com/models/captions/v1/"},
      {"..", "https://models.example.com/models/captions/"},
      {"\\\\other.example\\p", "https://other.example/p"},
      {"https:rel", "https://models.example.com/models/captions/v1/rel"},
      {"http:rel", "http://rel/"},
      {"//b\xc3\xbc" "cher.example", "https://xn--bcher-kva.example/"},
      {"mailto:x@example.com", "mailto:x@example.com"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base.Resolve(c.relative).spec(), c.expected) << c.relative;
  }
  EXPECT_FALSE(base.Resolve("//exa mple/").is_valid());
  EXPECT_EQ(GURL("file:///C:/a/b").Resolve("/x").spec(), "file:///C:/x");
  EXPECT_EQ(GURL("file:///tmp/a").Resolve("b?q").spec(), "file:///tmp/b?q");
  EXPECT_EQ(GURL("chrome://settings/a").Resolve("b").spec(),
            "chrome://settings/b");
  EXPECT_FALSE(GURL("data:text/plain,x").Resolve("y").is_valid());
  EXPECT_FALSE(GURL().Resolve("y").is_valid());
}

TEST(GURLTest, DerivedURLs) {
  GURL url("https://u:p@example.com:8443/a/b?q#r");
  EXPECT_EQ(url.GetWithEmptyPath().spec(), "https://u:p@example.com:8443/");
  EXPECT_EQ(url.GetWithoutRef().spec(), "https://u:p@example.com:8443/a/b?q");
  EXPECT_EQ(url.DeprecatedGetOriginAsURL().spec(), "https://example.com:8443/");
  EXPECT_TRUE(
      url.EqualsIgnoringRef(GURL("https://u:p@example.com:8443/a/b?q#other")));

  GURL::Replacements replacements;
  replacements.SetPathStr("new/path");
  replacements.SetQueryStr("k=v");
  replacements.ClearRef();
  replacements.SetPortStr("443");
  EXPECT_EQ(url.ReplaceComponents(replacements).spec(),
            "https://u:p@example.com/new/path?k=v");

  GURL::Replacements bad_port;
  bad_port.SetPortStr("x");
  EXPECT_FALSE(url.ReplaceComponents(bad_port).is_valid());
  EXPECT_FALSE(GURL("about:blank").GetWithEmptyPath().is_valid());
}

// The fuzz target's body over seeds of every kind and a bounded number of
// mutations of them: each canonical form parses back to itself.
TEST(GURLTest, FuzzBodyRoundTrips) {
  const std::string seeds[] = {
      "https://u:p@b\xc3\xbc" "cher.example:8443/a/./b/../c?trk[]=26#f",
      "http://0x7f.1/%2e%2E/x y",
      "http://[::ffff:1.2.3.4]/",
      "file:///C|/a/../..",
      "file://host/share",
      "chrome://settings/x?y",
      "data:text/plain,hi",
      "..\\//x?#",
      "HTTP:\\\\EX%41MPLE.com:80",
  };
  const char kAlphabet[] = "/\\.:@[]%?#2eAxX0 \t\xc3\xbc\xe3\x80\x82";
  std::mt19937 random(17);
  for (const std::string& seed : seeds) {
    ASSERT_TRUE(url::GURLRoundTripHolds(seed)) << seed;
    for (int i = 0; i < 400; ++i) {
      std::string input = seed;
      for (int edit = 1 + random() % 3; edit > 0; --edit) {
        size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        switch (random() % 3) {
          case 0:
            input.insert(at, 1, kAlphabet[random() % (sizeof kAlphabet - 1)]);
            break;
          case 1:
            if (at < input.size()) {
              input.erase(at, 1);
            }
            break;
          default:
            if (at < input.size()) {
              input[at] = kAlphabet[random() % (sizeof kAlphabet - 1)];
            }
        }
      }
      ASSERT_TRUE(url::GURLRoundTripHolds(input)) << input;
    }
  }
}

TEST(OriginTest, TupleOrigins) {
  url::Origin a = url::Origin::Create(GURL("https://Example.com/a?b"));
  url::Origin b = url::Origin::Create(GURL("https://example.com:443/other"));
  EXPECT_FALSE(a.opaque());
  EXPECT_EQ(a.scheme(), "https");
  EXPECT_EQ(a.host(), "example.com");
  EXPECT_EQ(a.port(), 443);
  EXPECT_TRUE(a.IsSameOriginWith(b));
  EXPECT_TRUE(a.IsSameOriginWith(GURL("https://example.com/x")));
  EXPECT_EQ(a.Serialize(), "https://example.com");
  EXPECT_EQ(a.GetURL().spec(), "https://example.com/");

  const char* other_origins[] = {"http://example.com/",
                                 "https://example.com:8443/",
                                 "https://www.example.com/"};
  for (const char* other : other_origins) {
    EXPECT_FALSE(a.IsSameOriginWith(GURL(other))) << other;
  }
  url::Origin port = url::Origin::Create(GURL("http://127.0.0.1:5000/"));
  EXPECT_EQ(port.Serialize(), "http://127.0.0.1:5000");
  EXPECT_EQ(port.port(), 5000);
}

TEST(OriginTest, OpaqueOriginsEqualOnlyThemselves) {
  for (const char* spec : {"data:text/plain,x", "about:blank", "not a url"}) {
    url::Origin origin = url::Origin::Create(GURL(spec));
    EXPECT_TRUE(origin.opaque()) << spec;
    EXPECT_EQ(origin.Serialize(), "null");
    EXPECT_FALSE(origin.GetURL().is_valid());
    url::Origin copy = origin;
    EXPECT_TRUE(origin.IsSameOriginWith(copy));
    EXPECT_FALSE(origin.IsSameOriginWith(url::Origin::Create(GURL(spec))));
    EXPECT_FALSE(origin.IsSameOriginWith(GURL(spec)));
  }
  EXPECT_FALSE(url::Origin() == url::Origin());
}

}  // namespace
