#include "url/gurl.h"

#include "gtest/gtest.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace {

TEST(GURLTest, Canonicalises) {
  const struct {
    const char* input;
    const char* spec;
  } cases[] = {
      {"HTTP://Example.COM", "http://example.com/"},
      {"https://example.com:443/a", "https://example.com/a"},
      {"http://example.com:80/", "http://example.com/"},
      {"http://example.com:8080/", "http://example.com:8080/"},
      {"https://example.com:0443/", "https://example.com/"},
      {"http://example.com/a/./b/../c", "http://example.com/a/c"},
      {"http://example.com/%7euser", "http://example.com/~user"},
      {"http://ex%41mple.com/", "http://example.com/"},
      {"  http://example.com/x\t\n ", "http://example.com/x"},
      {"http://example.com/a b", "http://example.com/a%20b"},
      {"http://example.com/p?q=1#frag", "http://example.com/p?q=1#frag"},
      {"http://example.com/#a#b", "http://example.com/#a%23b"},
      {"http://[::1]:8080/", "http://[::1]:8080/"},
      {"http://127.0.0.1:5000/models/", "http://127.0.0.1:5000/models/"},
      {"http://user:pass@example.com/", "http://user:pass@example.com/"},
      {"file:///tmp/a.txt", "file:///tmp/a.txt"},
      {"about:blank", "about:blank"},
      {"data:text/plain,hi", "data:text/plain,hi"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
  };
  for (const auto& c : cases) {
    GURL url(c.input);
    EXPECT_TRUE(url.is_valid()) << c.input;
    EXPECT_EQ(url.spec(), c.spec) << c.input;
  }
}

TEST(GURLTest, InvalidInputsKeepTheirText) {
  const char* cases[] = {"",
                         "example.com/path",
                         "/relative/only",
                         "http://",
                         "http:///path",
                         "https://example.com:99999/",
                         "http://example.com:port/",
                         "http://exa mple.com/",
                         "http://\xc3\xa9xample.com/",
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base.Resolve(c.relative).spec(), c.expected) << c.relative;
  }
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
