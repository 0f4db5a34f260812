/*
 * Checks the alias in three parts: rewriting through the browser URL handler, the table of handled
 * schemes, and the display text. The rewriting tests share a process-wide handler, which the
 * fixture empties and fills again for each test. Load runs a typed address through it and reports
 * both the URL to load and whether the typed address survives.
 */
#include "chrome/browser/welm_shell_additions/welm_scheme_alias.h"

#include "chrome/browser/browser_about_handler.h"
#include "chrome/browser/profiles/profile_io_data.h"
#include "content/public/browser/browser_url_handler.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// The browser URL handler as the browser sets it up: the alias first, then the
// platform's own.
class SchemeAliasTest : public testing::Test {
 protected:
  SchemeAliasTest() {
    // The handler is a singleton, so what earlier code registered must go first; the destructor
    // clears it again for whatever runs next.
    handler_->ResetForTesting();
    AddSchemeAliasHandlers(handler_);
    // Registered without a reverse half, so a kept address can come from the alias pair alone.
    handler_->AddHandlerPair(&HandleChromeAboutAndChromeSyncRewrite,
                             content::BrowserURLHandler::null_handler());
  }
  ~SchemeAliasTest() override { handler_->ResetForTesting(); }

  // What the browser loads for |typed|, and whether the page keeps the typed
  // address.
  std::string Load(const std::string& typed, bool* keeps_typed = nullptr) {
    GURL url(typed);
    bool reverse = false;
    handler_->RewriteURLIfNecessary(&url, nullptr, &reverse);
    if (keeps_typed) {
      // Reversed on a copy, since the result is compared with the loaded URL. The address counts
      // as kept when the rewrite asked for a reversal, the reverse handler accepted, and it
      // changed nothing.
      GURL shown = url;
      *keeps_typed =
          reverse &&
          handler_->ReverseURLRewrite(&shown, GURL(typed), nullptr) &&
          shown == url;
    }
    // Unlike spec(), this also gives the text of a URL that did not parse as valid.
    return url.possibly_invalid_spec();
  }

  content::BrowserURLHandler* const handler_ =
      content::BrowserURLHandler::GetInstance();
};

TEST_F(SchemeAliasTest, AliasesLoadInternalPages) {
  const struct {
    const char* typed;
    const char* loaded;
  } kCases[] = {
      // Compared as the URL library canonicalises "chrome:" URLs.
      {"welm://settings", "chrome://settings"},
      {"welma://settings/privacy?q=1#top", "chrome://settings/privacy?q=1#top"},
      {"WELM://history", "chrome://history"},
      // The platform's own handlers run over the rewritten URL.
      {"welm://about", "chrome://chrome-urls/"},
  };
  for (const auto& c : kCases) {
    bool keeps_typed = false;
    EXPECT_EQ(Load(c.typed, &keeps_typed), GURL(c.loaded).spec()) << c.typed;
    EXPECT_TRUE(keeps_typed) << c.typed;
  }
}

TEST_F(SchemeAliasTest, LeavesOtherUrlsAlone) {
  // Renderer debug pages under both aliases, an alias name that is just part of a host, a URL that
  // is "chrome:" already, and a scheme that merely begins with "welm".
  const char* kUnchanged[] = {
      "welm://kill/",      "welm://crash/",         "welma://hang/",
      "welm://gpucrash/",  "https://welm.example/", "chrome://settings/",
      "welmx://settings/",
  };
  for (const char* url : kUnchanged) {
    EXPECT_EQ(Load(url), GURL(url).possibly_invalid_spec()) << url;
  }
}

TEST_F(SchemeAliasTest, RewriterAnswersOnlyForAliases) {
  GURL debug("welm://kill");
  // Calls the rewriter directly, as its return value decides whether the handler goes on to other
  // handlers. A refusal must leave the URL as it was.
  EXPECT_FALSE(SchemeAliasRewriter(&debug, nullptr));
  EXPECT_EQ(debug, GURL("welm://kill"));

  GURL page("welm://settings");
  EXPECT_TRUE(SchemeAliasRewriter(&page, nullptr));
  EXPECT_EQ(page, GURL("chrome://settings"));

  GURL http("http://example.com/");
  EXPECT_FALSE(SchemeAliasRewriter(&http, nullptr));
}

TEST(WelmHandledSchemesTest, ListsTheBrowsersSchemes) {
  for (const char* scheme :
       {"about", "blob", "chrome", "chrome-distiller", "chrome-extension",
        "chrome-search", "chrome-untrusted", "data", "devtools", "file",
        "filesystem", "http", "https", "isolated-app", "welm", "welma", "ws",
        "wss"}) {
    EXPECT_TRUE(ProfileIOData::IsHandledProtocol(scheme)) << scheme;
  }
  // Near misses for the bisection: "" sorts before the first entry, "zzz" after the last, and
  // "chrome-" between "chrome" and "chrome-distiller". "WELM" fails because the lookup is exact
  // and expects a lower-case scheme.
  for (const char* scheme :
       {"", "WELM", "welmx", "ftp", "javascript", "mailto", "chrome-", "zzz"}) {
    EXPECT_FALSE(ProfileIOData::IsHandledProtocol(scheme)) << scheme;
  }
}

TEST(WelmSchemeAliasDisplayTest, ReplacesLeadingChromeSchemeOnly) {
  // The match is case-sensitive, needs the slashes and holds at the start of the text alone; the
  // bare prefix is the shortest text that changes.
  const struct {
    const char16_t* platform_text;
    const char16_t* shown;
  } kCases[] = {
      {u"chrome://settings/", u"welm://settings/"},
      {u"chrome://", u"welm://"},
      {u"settings", u"settings"},
      {u"Chrome://settings/", u"Chrome://settings/"},
      {u"chrome:settings", u"chrome:settings"},
      {u"see chrome://settings/", u"see chrome://settings/"},
      {u"", u""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WelmSchemeAliasForDisplay(std::u16string(c.platform_text)),
              c.shown);
  }
}

TEST(WelmSchemeAliasDisplayTest, UrlDisplaysApplyToChromeUrlsOnly) {
  EXPECT_EQ(WelmSchemeAliasForDisplay(GURL("chrome://settings/"),
                                      u"chrome://settings/"),
            u"welm://settings/");
  // An elided form keeps the platform's text.
  EXPECT_EQ(WelmSchemeAliasForDisplay(GURL("chrome://settings/"), u"settings"),
            u"settings");
  // The text would match, but the URL decides: an "https:" page cannot have its text changed into
  // an internal address.
  EXPECT_EQ(WelmSchemeAliasForDisplay(GURL("https://example.com/"),
                                      u"chrome://settings/"),
            u"chrome://settings/");
}

}  // namespace
