/*
 * Checks the reply parser on literal JSON, then the whole fetch against a fake network factory.
 * The fetch tests register canned replies first, since the Fetch helper starts the request and
 * runs the loop until idle before it returns. Most failure cases carry a body that would read as
 * signed in if it were accepted, so an empty result shows that the reply was refused for the
 * reason under test.
 */
#include "chrome/browser/welm_ombrevan/whoami_fetcher.h"

#include <optional>

#include "base/functional/bind.h"
#include "chrome/browser/welm_ombrevan/ombrevan_signin_ui_test_util.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/url_loader_completion_status.h"

namespace {

constexpr char kWhoamiUrl[] = "https://accounts.ombrevan.com/sessions/whoami";
// Complete and valid by itself; tests add trailing spaces to change its size and nothing else.
constexpr char kSignedInReply[] =
    R"({"active":true,"identity":{"id":"id-1",)"
    R"("traits":{"name":"Ada","email":"ada@example.test"}}})";

TEST(ParseWhoamiReplyTest, ReadsIdentityAndTraits) {
  struct Case {
    const char* body;
    bool signed_in;
    const char* id;
    const char* name;
    const char* email;
  };
  // The signed-in cases show how little is needed: a non-empty string id and no explicit false.
  // When the id is missing, empty or not a string, every other field must stay empty too.
  const Case cases[] = {
      {kSignedInReply, true, "id-1", "Ada", "ada@example.test"},
      {R"({"identity":{"id":"x","traits":{"name":{"first":"","last":"Lovelace"}}}})",
       true, "x", "Lovelace", ""},
      {R"({"identity":{"id":"x","traits":{"name":{"first":" Ada ","last":"L"}}}})",
       true, "x", "Ada  L", ""},
      {R"({"identity":{"id":"x","traits":{"name":{"first":"Ada"}}}})", true,
       "x", "Ada", ""},
      {R"({"identity":{"id":"x","traits":{"name":"  Ada\t"}}})", true, "x",
       "Ada", ""},
      {R"({"identity":{"id":"x"}})", true, "x", "", ""},
      {R"({"active":false,"identity":{"id":"x"}})", false, "", "", ""},
      {R"({"active":"no","identity":{"id":"x"}})", true, "x", "", ""},
      {R"({"identity":{"id":""}})", false, "", "", ""},
      {R"({"identity":{"id":7}})", false, "", "", ""},
      {R"({"identity":"x"})", false, "", "", ""},
      {R"([{"identity":{"id":"x"}}])", false, "", "", ""},
      {R"({"identity":{"id":"x")", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const WhoamiResult result = ParseWhoamiReply(c.body);
    EXPECT_EQ(result.signed_in, c.signed_in);
    EXPECT_EQ(result.identity_id, c.id);
    EXPECT_EQ(result.name, c.name);
    EXPECT_EQ(result.email, c.email);
  }
  // 300 nested objects go past the parser's limit of 200 levels.
  std::string deep;
  for (int i = 0; i < 300; ++i) {
    deep += R"({"a":)";
  }
  EXPECT_FALSE(ParseWhoamiReply(deep).signed_in);
  // Trailing spaces are legal JSON, so size is the only ground for refusing this body.
  EXPECT_FALSE(
      ParseWhoamiReply(std::string(kSignedInReply) + std::string(70000, ' '))
          .signed_in);
}

class FetchWhoamiTest : public ombrevan_test::BrowserWithProfilesTest {
 protected:
  // Returns nothing if the callback never ran, which callers have to assert on before reading the
  // result. Each call uses a new profile.
  std::optional<WhoamiResult> Fetch(const GURL& accounts_url) {
    std::optional<WhoamiResult> out;
    FetchWhoami(
        MakeProfile(), accounts_url,
        base::BindOnce([](std::optional<WhoamiResult>* out,
                          WhoamiResult result) { *out = std::move(result); },
                       &out));
    // Still empty here, which proves that the callback did not run inside FetchWhoami.
    EXPECT_FALSE(out);
    env_.RunUntilIdle();
    return out;
  }
};

TEST_F(FetchWhoamiTest, AsksTheOriginWithCookiesAndNoRedirects) {
  std::optional<network::ResourceRequest> seen;
  // Copies the request as it goes out, because the fetcher hands its own copy over to the loader.
  factory_.SetInterceptor(base::BindRepeating(
      [](std::optional<network::ResourceRequest>* seen,
         const network::ResourceRequest& request) { *seen = request; },
      &seen));
  factory_.AddResponse(kWhoamiUrl, kSignedInReply);
  // The path and query must be dropped, as the URL check below confirms.
  std::optional<WhoamiResult> result =
      Fetch(GURL("https://accounts.ombrevan.com/some/page?q=1"));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->signed_in);
  EXPECT_EQ(result->identity_id, "id-1");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->url.spec(), kWhoamiUrl);
  EXPECT_EQ(seen->method, "GET");
  EXPECT_EQ(seen->headers.GetHeader("Accept"), "application/json");
  EXPECT_EQ(seen->credentials_mode, network::mojom::CredentialsMode::kInclude);
  EXPECT_EQ(seen->redirect_mode, network::mojom::RedirectMode::kError);
  const url::Origin origin =
      url::Origin::Create(GURL("https://accounts.ombrevan.com/"));
  EXPECT_EQ(seen->request_initiator, origin);
  EXPECT_EQ(seen->site_for_cookies, net::SiteForCookies::FromOrigin(origin));
  // Stops the test here if the params are missing, since the next line reads through them.
  ASSERT_TRUE(seen->trusted_params);
  const net::IsolationInfo& isolation = seen->trusted_params->isolation_info;
  EXPECT_EQ(isolation.request_type(), net::IsolationInfo::RequestType::kOther);
  EXPECT_EQ(isolation.top_frame_origin(), origin);
  EXPECT_EQ(isolation.frame_origin(), origin);
  EXPECT_EQ(isolation.site_for_cookies(),
            net::SiteForCookies::FromOrigin(origin));
}

TEST_F(FetchWhoamiTest, FailuresReadAsNotSignedIn) {
  struct Case {
    const char* name;
    net::HttpStatusCode status;
    std::string body;
  };
  // Only status 200 counts, so even 201 with a good body is refused. The third body is the valid
  // reply plus 65536 spaces, which puts it over the limit by the length of the reply.
  const Case cases[] = {
      {"201", net::HTTP_CREATED, kSignedInReply},
      {"401", net::HTTP_UNAUTHORIZED, kSignedInReply},
      {"over 64 KiB", net::HTTP_OK,
       std::string(kSignedInReply) + std::string(65536, ' ')},
      {"malformed", net::HTTP_OK, "{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's reply for the same URL.
    factory_.ClearResponses();
    factory_.AddResponse(kWhoamiUrl, c.body, c.status);
    std::optional<WhoamiResult> result =
        Fetch(GURL("https://accounts.ombrevan.com/"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->signed_in);
  }
  // Not https: answered at once, with nothing sent.
  const int before = factory_.total_requests();
  std::optional<WhoamiResult> result =
      Fetch(GURL("http://accounts.ombrevan.com/"));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->signed_in);
  // The unchanged count shows that the http address was refused before any request was made.
  EXPECT_EQ(factory_.total_requests(), before);
}

// Signed-in replies wait both behind the redirect and at its target, so following it would give a
// signed-in result and fail the test.
TEST_F(FetchWhoamiTest, RedirectFailsInsteadOfBeingFollowed) {
  constexpr char kElsewhere[] = "https://evil.example/whoami";
  net::RedirectInfo redirect;
  redirect.status_code = 302;
  redirect.new_method = "GET";
  redirect.new_url = GURL(kElsewhere);
  network::TestURLLoaderFactory::Redirects redirects;
  redirects.emplace_back(
      redirect,
      network::TestURLLoaderFactory::CreateURLResponseHead(net::HTTP_FOUND));
  factory_.AddResponse(
      GURL(kWhoamiUrl),
      network::TestURLLoaderFactory::CreateURLResponseHead(net::HTTP_OK),
      kSignedInReply, network::URLLoaderCompletionStatus(),
      std::move(redirects));
  factory_.AddResponse(kElsewhere, kSignedInReply);
  std::optional<WhoamiResult> result =
      Fetch(GURL("https://accounts.ombrevan.com/"));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->signed_in);
}

// No reply is registered, so the request stays pending and only the timeout can end it.
// FetchWhoami is called directly because the clock has to move between the checks.
TEST_F(FetchWhoamiTest, TimesOutAfterTenSeconds) {
  std::optional<WhoamiResult> out;
  FetchWhoami(
      MakeProfile(), GURL("https://accounts.ombrevan.com/"),
      base::BindOnce([](std::optional<WhoamiResult>* out,
                        WhoamiResult result) { *out = std::move(result); },
                     &out));
  env_.FastForwardBy(base::Seconds(9));
  EXPECT_FALSE(out);
  // Brings the total to 11 seconds, past the limit of 10, and the callback must then have run with
  // the empty result.
  env_.FastForwardBy(base::Seconds(2));
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->signed_in);
}

}  // namespace
