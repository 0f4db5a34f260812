/*
 * Exercises SimpleURLLoader at two levels: real HTTP against an in-process loopback server, and a
 * fake factory with mock time for cases that need no network. The HTTP tests share routes
 * registered in SetUp, start a load through Fetch or one of the other Download methods, wait on a
 * TestFuture or RunLoop, and then read the result from the loader and the received requests from
 * the server. The loader must stay alive until its results have been read, except where a test
 * destroys it on purpose. Since a loader starts only once, each load gets a new one. Several tests
 * depend on exact byte or request counts that tie a route's settings to the expectation.
 */
#include "services/network/public/cpp/simple_url_loader.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/test/test_url_loader_factory.h"
#include "test/test_http_server.h"

namespace network {
namespace {

using welm::test::TestHttpServer;

// Returns a loader that has not started, so a test can still set options or attach a body.
// Credentials are omitted, and AnswersFromCannedAndPendingResponses checks that this setting
// reaches the factory.
std::unique_ptr<SimpleURLLoader> MakeLoader(const GURL& url,
                                            std::string method = "GET") {
  auto request = std::make_unique<ResourceRequest>();
  request->url = url;
  request->method = std::move(method);
  request->credentials_mode = mojom::CredentialsMode::kOmit;
  return SimpleURLLoader::Create(std::move(request),
                                 TRAFFIC_ANNOTATION_FOR_TESTS);
}

// `count` headers whose lines are about `line_bytes` long.
std::map<std::string, std::string> Headers(int count, size_t line_bytes) {
  std::map<std::string, std::string> headers;
  for (int i = 0; i < count; ++i) {
    std::string name = "X-Header-" + std::to_string(i);
    // The 4 accounts for the colon and space after the name and the CRLF that ends the line. For
    // X-Header-0 (10 characters) and 1024 bytes, the value gets 1024 - 10 - 4 = 1010 characters.
    // The line length must be at least the name's length plus 4, or the unsigned subtraction wraps
    // around.
    headers[name] = std::string(line_bytes - name.size() - 4, 'v');
  }
  return headers;
}

// Gives the body expected from a route that sets only body_size: the letters a to z repeated, so
// index 25 is z and index 26 is a again. Because the content depends on the position, comparing
// against it also catches most lost or reordered pieces, which a body of one repeated letter would
// hide.
std::string Alphabet(size_t size) {
  std::string body(size, 'a');
  for (size_t i = 0; i < size; ++i) {
    body[i] = static_cast<char>('a' + i % 26);
  }
  return body;
}

// Real HTTP against the loopback server.
class SimpleURLLoaderHttpTest : public testing::Test {
 protected:
  // Writes the served file and registers the routes before the server starts. Tests rely on the
  // figures here, such as the 9 bytes of the file's body and the 100000 bytes of the big routes,
  // so a change to one has to be carried into the expectations.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    ASSERT_TRUE(
        base::WriteFile(temp_dir_.GetPath().Append("file.txt"), "file body"));
    server_.ServeFilesFrom(temp_dir_.GetPath());
    server_.AddRoute({.path = "/not-found", .status = 404, .body = "missing"});
    server_.AddRoute({.path = "/big", .body_size = 100000});
    // Same size as the previous route, but chunked, so no Content-Length announces the size and a
    // cap can only be noticed while data arrives.
    server_.AddRoute(
        {.path = "/big-chunked", .body_size = 100000, .chunked = true});
    // Announces 1000 bytes but sends the 5 of its body, which the loader has to report as a length
    // mismatch instead of a short success.
    server_.AddRoute(
        {.path = "/truncated", .body = "short", .declared_length = 1000});
    // Sends 1000 of 5000 bytes and then stalls, which leaves a transfer reliably unfinished for
    // the test that destroys its loader midway.
    server_.AddRoute(
        {.path = "/stall", .body_size = 5000, .stall_after_bytes = 1000});
    // The first two requests to this route fail and the third gets the body. The count belongs to
    // the server, so it carries over from one loader to the next within a test.
    server_.AddRoute({.path = "/flaky", .body = "finally", .fail_first = 2});
    server_.AddRoute({.path = "/echo", .echo = true});
    // One header line of 200 KiB; 300 lines of 1 KiB; 100 lines of 2 KiB,
    // within the 256 KiB the header block may hold.
    server_.AddRoute({.path = "/big-header",
                      .headers = {{"X-Big", std::string(200 * 1024, 'h')}},
                      .body = "body"});
    // Each line is small, but 300 of them at 1 KiB make about 300 KiB, which is over the 256 KiB
    // for the block.
    server_.AddRoute({.path = "/many-headers",
                      .headers = Headers(300, 1024),
                      .body = "body"});
    // 100 lines of 2 KiB make about 200 KiB: the same total as the refused single line, but spread
    // out, and therefore accepted.
    server_.AddRoute({.path = "/headers-within-bound",
                      .headers = Headers(100, 2048),
                      .body = "body"});
    server_.AddRedirect("/redirect", "/file.txt");
    server_.AddRedirect("/redirect-to-redirect", "/redirect", 301);
    // Redirects to itself, so only the loader's redirect limit can end the load.
    server_.AddRedirect("/loop", "/loop");
    server_.AddRedirect("/see-other", "/echo", 303);
    server_.AddRedirect("/to-file-scheme", "file:///etc/passwd");
    ASSERT_TRUE(server_.Start());
    factory_ = base::MakeRefCounted<NetworkURLLoaderFactory>();
  }

  // Downloads |path| to a string; returns the body (null on failure).
  std::unique_ptr<std::string> Fetch(SimpleURLLoader* loader,
                                     size_t max_size = 1 << 20) {
    // Take runs the loop until the callback has delivered the body, so the caller can read
    // NetError and ResponseInfo as soon as this returns. The default cap of 1 << 20 (1048576)
    // bytes is well above the largest body served.
    base::test::TestFuture<std::unique_ptr<std::string>> body;
    loader->DownloadToString(factory_.get(), body.GetCallback(), max_size);
    return body.Take();
  }

  std::vector<std::string> RequestedPaths() {
    std::vector<std::string> paths;
    for (const auto& request : server_.GetRequests()) {
      paths.push_back(request.path);
    }
    return paths;
  }

  // Declared first so that it is built before the other members and destroyed after them; the
  // factory is then released while task runners still exist. For a similar reason the server comes
  // after the directory it serves from.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_dir_;
  TestHttpServer server_;
  scoped_refptr<NetworkURLLoaderFactory> factory_;
};

TEST_F(SimpleURLLoaderHttpTest, DownloadsToString) {
  auto request = std::make_unique<ResourceRequest>();
  request->url = server_.GetURL("/file.txt");
  request->headers.SetHeader("X-Welm-Test", "yes");
  auto loader =
      SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  std::unique_ptr<std::string> body = Fetch(loader.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "file body");
  EXPECT_EQ(loader->NetError(), net::OK);
  ASSERT_TRUE(loader->ResponseInfo());
  EXPECT_EQ(loader->ResponseInfo()->headers->response_code(), 200);
  EXPECT_EQ(loader->ResponseInfo()->mime_type, "text/plain");
  // The length of "file body", taken from the Content-Length header.
  EXPECT_EQ(loader->ResponseInfo()->content_length, 9);
  EXPECT_EQ(loader->GetFinalURL(), server_.GetURL("/file.txt"));

  auto requests = server_.GetRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The server records header names in lower case, so lookups must use that form whatever case the
  // request used.
  EXPECT_EQ(requests[0].headers["x-welm-test"], "yes");
}

TEST_F(SimpleURLLoaderHttpTest, ErrorsOfTransferAndStatus) {
  // The caps of 99999 are one byte below the 100000-byte bodies, once with an announced length and
  // once chunked. The other rows leave ample room, so that the cap cannot be the cause of their
  // failure.
  const struct {
    const char* path;
    size_t max_size;
    int error;
  } cases[] = {
      {"/not-found", 1 << 20, net::ERR_HTTP_RESPONSE_CODE_FAILURE},
      {"/big", 99999, net::ERR_INSUFFICIENT_RESOURCES},
      {"/big-chunked", 99999, net::ERR_INSUFFICIENT_RESOURCES},
      {"/truncated", 1 << 20, net::ERR_CONTENT_LENGTH_MISMATCH},
      {"/loop", 1 << 20, net::ERR_TOO_MANY_REDIRECTS},
      {"/to-file-scheme", 1 << 20, net::ERR_UNSAFE_REDIRECT},
      {"/big-header", 1 << 20, net::ERR_RESPONSE_HEADERS_TOO_BIG},
      {"/many-headers", 1 << 20, net::ERR_RESPONSE_HEADERS_TOO_BIG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto loader = MakeLoader(server_.GetURL(c.path));
    EXPECT_FALSE(Fetch(loader.get(), c.max_size));
    EXPECT_EQ(loader->NetError(), c.error);
  }
  // The counterpart to the two header failures: large headers within the limits must still load,
  // which shows that the limits are not simply too tight.
  auto within = MakeLoader(server_.GetURL("/headers-within-bound"));
  std::unique_ptr<std::string> body = Fetch(within.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "body");
}

// The cap is inclusive: 100000 bytes pass with a cap of 100000, while the error table shows that
// 99999 fails. Both body framings are tried, since only one announces its size.
TEST_F(SimpleURLLoaderHttpTest, BodyAtTheCapIsAccepted) {
  for (const char* path : {"/big", "/big-chunked"}) {
    auto loader = MakeLoader(server_.GetURL(path));
    std::unique_ptr<std::string> body = Fetch(loader.get(), 100000);
    ASSERT_TRUE(body) << path;
    EXPECT_EQ(*body, Alphabet(100000));
  }
}

TEST_F(SimpleURLLoaderHttpTest, HttpErrorResultsWhenAllowed) {
  auto loader = MakeLoader(server_.GetURL("/not-found"));
  // With this option the 404 counts as a success: the body is delivered and NetError is OK, so a
  // caller has to look at the response code to notice the error.
  loader->SetAllowHttpErrorResults(true);
  std::unique_ptr<std::string> body = Fetch(loader.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "missing");
  EXPECT_EQ(loader->NetError(), net::OK);
  EXPECT_EQ(loader->ResponseInfo()->headers->response_code(), 404);
}

TEST_F(SimpleURLLoaderHttpTest, ConnectionRefused) {
  GURL url = server_.GetURL("/file.txt");
  {
    // A port that was free a moment ago and has nothing listening.
    TestHttpServer other;
    ASSERT_TRUE(other.Start());
    // The URL is taken while the server runs and used after the block has destroyed it, so the
    // connection attempt finds no listener.
    url = other.GetURL("/file.txt");
  }
  auto loader = MakeLoader(url);
  EXPECT_FALSE(Fetch(loader.get()));
  EXPECT_EQ(loader->NetError(), net::ERR_CONNECTION_REFUSED);
}

TEST_F(SimpleURLLoaderHttpTest, FollowsRedirectsAndReportsEach) {
  auto loader = MakeLoader(server_.GetURL("/redirect-to-redirect"));
  std::vector<std::pair<GURL, GURL>> redirects;
  loader->SetOnRedirectCallback(base::BindRepeating(
      [](std::vector<std::pair<GURL, GURL>>* redirects, const GURL& before,
         const net::RedirectInfo& info, const mojom::URLResponseHead& head,
         std::vector<std::string>* removed_headers) {
        // Called before each redirect is followed, with the URL being left and the one being moved
        // to. The head is that of the redirect response itself, for example 301 on the first hop,
        // and not that of the final page.
        redirects->emplace_back(before, info.new_url);
        EXPECT_EQ(head.headers->response_code(), info.status_code);
      },
      &redirects));
  std::unique_ptr<std::string> body = Fetch(loader.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "file body");
  ASSERT_EQ(redirects.size(), 2u);
  EXPECT_EQ(redirects[0].first, server_.GetURL("/redirect-to-redirect"));
  EXPECT_EQ(redirects[0].second, server_.GetURL("/redirect"));
  EXPECT_EQ(redirects[1].second, server_.GetURL("/file.txt"));
  EXPECT_EQ(loader->GetFinalURL(), server_.GetURL("/file.txt"));
}

// Two hops separate the cases: /same to /away stays on one server and keeps the Authorization
// header, while /away to /landing goes to another port, hence another origin, and must lose it.
// The ordinary X-Kept header survives both hops, which shows that only the credential is removed.
TEST_F(SimpleURLLoaderHttpTest, CredentialsStayBehindOnCrossOriginRedirect) {
  TestHttpServer other;
  other.AddRoute({.path = "/landing", .body = "landed"});
  ASSERT_TRUE(other.Start());
  TestHttpServer first;
  first.AddRedirect("/same", "/away");
  // The other server has to be started before this line, because its full URL becomes the redirect
  // target.
  first.AddRedirect("/away", other.GetURL("/landing").spec());
  ASSERT_TRUE(first.Start());

  auto request = std::make_unique<ResourceRequest>();
  request->url = first.GetURL("/same");
  request->headers.SetHeader("Authorization", "Bearer secret");
  request->headers.SetHeader("X-Kept", "1");
  auto loader =
      SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  std::unique_ptr<std::string> body = Fetch(loader.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "landed");

  auto first_requests = first.GetRequests();
  ASSERT_EQ(first_requests.size(), 2u);
  EXPECT_EQ(first_requests[1].headers["authorization"], "Bearer secret");
  auto other_requests = other.GetRequests();
  ASSERT_EQ(other_requests.size(), 1u);
  // Uses count because indexing the map would insert an empty entry and could not tell a missing
  // header from an empty one.
  EXPECT_EQ(other_requests[0].headers.count("authorization"), 0u);
  EXPECT_EQ(other_requests[0].headers["x-kept"], "1");
}

// In this mode a redirect is itself the failure: the loader reports ERR_FAILED, the redirect
// callback does not run, and the server sees only the first request.
TEST_F(SimpleURLLoaderHttpTest, RedirectModeErrorFailsWithoutFollowing) {
  auto request = std::make_unique<ResourceRequest>();
  request->url = server_.GetURL("/redirect");
  request->redirect_mode = mojom::RedirectMode::kError;
  auto loader =
      SimpleURLLoader::Create(std::move(request), TRAFFIC_ANNOTATION_FOR_TESTS);
  bool redirect_seen = false;
  loader->SetOnRedirectCallback(
      base::BindRepeating([](bool* seen, const GURL&, const net::RedirectInfo&,
                             const mojom::URLResponseHead&,
                             std::vector<std::string>*) { *seen = true; },
                          &redirect_seen));
  EXPECT_FALSE(Fetch(loader.get()));
  EXPECT_EQ(loader->NetError(), net::ERR_FAILED);
  EXPECT_FALSE(redirect_seen);
  EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/redirect"});
}

TEST_F(SimpleURLLoaderHttpTest, DestroyedInRedirectCallbackStopsThere) {
  std::unique_ptr<SimpleURLLoader> loader =
      MakeLoader(server_.GetURL("/redirect"));
  base::RunLoop run_loop;
  loader->SetOnRedirectCallback(base::BindRepeating(
      [](std::unique_ptr<SimpleURLLoader>* loader, base::RepeatingClosure quit,
         const GURL&, const net::RedirectInfo&, const mojom::URLResponseHead&,
         std::vector<std::string>*) {
        // Destroys the loader from inside its own callback, which is how a caller refuses a
        // redirect. The quit closure is a by-value parameter, so it can still be run after the
        // loader and the callback stored in it are gone.
        loader->reset();
        quit.Run();
      },
      &loader, run_loop.QuitClosure()));
  loader->DownloadToString(factory_.get(),
                           base::BindOnce([](std::unique_ptr<std::string>) {
                             ADD_FAILURE() << "completed";
                           }),
                           1 << 20);
  run_loop.Run();
  // Gives a wrongly surviving task the chance to run, so that a late completion would trip
  // ADD_FAILURE and a followed redirect would show up in the requested paths.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/redirect"});
}

TEST_F(SimpleURLLoaderHttpTest, PostsBodyAnd303TurnsItIntoGet) {
  auto loader = MakeLoader(server_.GetURL("/echo"), "POST");
  loader->AttachStringForUpload("{\"a\":1}", "application/json");
  std::unique_ptr<std::string> body = Fetch(loader.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "{\"a\":1}");
  EXPECT_EQ(loader->ResponseInfo()->mime_type, "application/json");

  auto redirected = MakeLoader(server_.GetURL("/see-other"), "POST");
  redirected->AttachStringForUpload("payload", "text/plain");
  body = Fetch(redirected.get());
  ASSERT_TRUE(body);
  // The 303 made the second request a GET without a body, so the echo has nothing to return.
  EXPECT_EQ(*body, "");

  auto requests = server_.GetRequests();
  // One request for the direct POST, then two for the redirected one: the POST to /see-other and
  // the GET to /echo. The last must have dropped the Content-Type along with the body it
  // described.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "{\"a\":1}");
  EXPECT_EQ(requests[0].headers["content-type"], "application/json");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[2].method, "GET");
  EXPECT_EQ(requests[2].body, "");
  EXPECT_EQ(requests[2].headers.count("content-type"), 0u);
}

TEST_F(SimpleURLLoaderHttpTest, RetriesOn5xx) {
  auto loader = MakeLoader(server_.GetURL("/flaky"));
  // One retry means two requests in all, and the route fails both of them, so the 503 becomes the
  // final result. The response head stays readable after the failure.
  loader->SetRetryOptions(1, SimpleURLLoader::RETRY_ON_5XX);
  EXPECT_FALSE(Fetch(loader.get()));
  EXPECT_EQ(loader->NetError(), net::ERR_HTTP_RESPONSE_CODE_FAILURE);
  EXPECT_EQ(loader->ResponseInfo()->headers->response_code(), 503);

  // The route has failed twice now; one more retry than needed still succeeds.
  auto retrying = MakeLoader(server_.GetURL("/flaky"));
  retrying->SetRetryOptions(3, SimpleURLLoader::RETRY_ON_5XX);
  std::unique_ptr<std::string> body = Fetch(retrying.get());
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "finally");
  // Two requests came from the first loader and one from the second, whose first attempt already
  // succeeded; its three permitted retries were not used.
  EXPECT_EQ(server_.GetRequests().size(), 3u);
}

TEST_F(SimpleURLLoaderHttpTest, DownloadsToFileWithProgress) {
  const base::FilePath path = temp_dir_.GetPath().Append("download.bin");
  auto loader = MakeLoader(server_.GetURL("/big-chunked"));
  std::vector<uint64_t> progress;
  loader->SetOnDownloadProgressCallback(base::BindRepeating(
      [](std::vector<uint64_t>* progress, uint64_t current) {
        progress->push_back(current);
      },
      &progress));
  base::test::TestFuture<base::FilePath> done;
  // The cap equals the body size, so this also checks that the limit is inclusive for files.
  loader->DownloadToFile(factory_.get(), done.GetCallback(), path, 100000);
  EXPECT_EQ(done.Get(), path);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(path, &contents));
  EXPECT_EQ(contents, Alphabet(100000));
  ASSERT_FALSE(progress.empty());
  // The values are running totals, not piece sizes, so they may not decrease and the last one must
  // equal the full body. How many reports arrive depends on how the data is split, so the test
  // does not fix their number.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100000u);
}

TEST_F(SimpleURLLoaderHttpTest, DownloadsToTempFile) {
  auto loader = MakeLoader(server_.GetURL("/file.txt"));
  base::test::TestFuture<base::FilePath> done;
  loader->DownloadToTempFile(factory_.get(), done.GetCallback());
  const base::FilePath path = done.Get();
  ASSERT_FALSE(path.empty());
  std::string contents;
  EXPECT_TRUE(base::ReadFileToString(path, &contents));
  EXPECT_EQ(contents, "file body");
  // The caller owns the temporary file, so the test has to remove it.
  EXPECT_TRUE(base::DeleteFile(path));

  auto failing = MakeLoader(server_.GetURL("/big"));
  base::test::TestFuture<base::FilePath> failed;
  failing->DownloadToTempFile(factory_.get(), failed.GetCallback(), 10);
  EXPECT_TRUE(failed.Get().empty());
  // Exceeding the cap of a file download has its own error, unlike the ERR_INSUFFICIENT_RESOURCES
  // of a string download.
  EXPECT_EQ(failing->NetError(), net::ERR_FILE_TOO_BIG);
}

TEST_F(SimpleURLLoaderHttpTest, FailedFileDownloadsLeaveNoFile) {
  const struct {
    const char* path;
    int64_t max_size;
    int error;
  } cases[] = {
      {"/big", 1000, net::ERR_FILE_TOO_BIG},
      {"/big-chunked", 1000, net::ERR_FILE_TOO_BIG},
      {"/truncated", 1 << 20, net::ERR_CONTENT_LENGTH_MISMATCH},
      {"/not-found", 1 << 20, net::ERR_HTTP_RESPONSE_CODE_FAILURE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Every case uses the same path, and the check at the end of each pass ensures that the next
    // one starts without a leftover file.
    const base::FilePath path = temp_dir_.GetPath().Append("download.bin");
    auto loader = MakeLoader(server_.GetURL(c.path));
    base::test::TestFuture<base::FilePath> done;
    loader->DownloadToFile(factory_.get(), done.GetCallback(), path,
                           c.max_size);
    EXPECT_TRUE(done.Get().empty());
    EXPECT_EQ(loader->NetError(), c.error);
    EXPECT_FALSE(base::PathExists(path));
  }
}

TEST_F(SimpleURLLoaderHttpTest, DestroyedMidTransferCancelsAndDeletesTheFile) {
  const base::FilePath path = temp_dir_.GetPath().Append("partial.bin");
  std::unique_ptr<SimpleURLLoader> loader =
      MakeLoader(server_.GetURL("/stall"));
  base::RunLoop run_loop;
  loader->SetOnDownloadProgressCallback(base::BindRepeating(
      [](std::unique_ptr<SimpleURLLoader>* loader, base::RepeatingClosure quit,
         uint64_t current) {
        // Data may arrive in several pieces, so the loader is destroyed only when the total
        // reaches the 1000 bytes after which the route stalls. At that point the transfer is
        // underway and 4000 bytes are still missing.
        if (current == 1000) {
          loader->reset();
          quit.Run();
        }
      },
      &loader, run_loop.QuitClosure()));
  loader->DownloadToFile(factory_.get(), base::BindOnce([](base::FilePath) {
                           ADD_FAILURE() << "completed";
                         }),
                         path);
  run_loop.Run();
  // The file is handled on a thread-pool sequence, so its deletion may still be pending when the
  // loader is gone. The task environment's RunUntilIdle waits for the pool as well, which has to
  // happen before the path is checked.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(path));
}

TEST_F(SimpleURLLoaderHttpTest, HeadersOnly) {
  auto loader = MakeLoader(server_.GetURL("/file.txt"));
  base::test::TestFuture<scoped_refptr<net::HttpResponseHeaders>> headers;
  loader->DownloadHeadersOnly(factory_.get(), headers.GetCallback());
  ASSERT_TRUE(headers.Get());
  EXPECT_EQ(headers.Get()->GetContentLength(), 9);
  // DownloadHeadersOnly replaces the GET set by MakeLoader with HEAD; the length of 9 above
  // therefore comes from the header and not from a received body.
  EXPECT_EQ(server_.GetRequests().at(0).method, "HEAD");
}

// Behaviour that needs no network, against the test factory and mock time.
class SimpleURLLoaderTest : public testing::Test {
 protected:
  // With mock time the ten-second timeout can be tested without really waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestURLLoaderFactory factory_;
};

TEST_F(SimpleURLLoaderTest, TimesOut) {
  auto loader = MakeLoader(GURL("https://example.com/slow"));
  loader->SetTimeoutDuration(base::Seconds(10));
  base::test::TestFuture<std::unique_ptr<std::string>> body;
  loader->DownloadToString(&factory_, body.GetCallback(), 100);
  // After 9 of the 10 seconds the load must still be pending; the further second below brings the
  // clock exactly to the limit.
  task_environment_.FastForwardBy(base::Seconds(9));
  EXPECT_FALSE(body.IsReady());
  EXPECT_EQ(factory_.NumPending(), 1);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(body.Take());
  EXPECT_EQ(loader->NetError(), net::ERR_TIMED_OUT);
  // A timeout also has to drop the load itself, not just report the error, so the factory no
  // longer lists it.
  EXPECT_EQ(factory_.NumPending(), 0);
}

TEST_F(SimpleURLLoaderTest, InvalidURLFailsAsynchronously) {
  auto loader = MakeLoader(GURL("not a url"));
  base::test::TestFuture<std::unique_ptr<std::string>> body;
  loader->DownloadToString(&factory_, body.GetCallback(), 100);
  // The failure must not be reported from within DownloadToString, since callers may not be ready
  // for their callback yet. Take then runs the loop to receive it, and the factory is never asked
  // for a load.
  EXPECT_FALSE(body.IsReady());
  EXPECT_FALSE(body.Take());
  EXPECT_EQ(loader->NetError(), net::ERR_INVALID_URL);
  EXPECT_EQ(factory_.total_requests(), 0);
}

TEST_F(SimpleURLLoaderTest, AnswersFromCannedAndPendingResponses) {
  factory_.AddResponse("https://example.com/canned", "canned body");
  auto canned = MakeLoader(GURL("https://example.com/canned"));
  base::test::TestFuture<std::unique_ptr<std::string>> canned_body;
  canned->DownloadToString(&factory_, canned_body.GetCallback(), 100);
  EXPECT_EQ(*canned_body.Take(), "canned body");

  auto pending = MakeLoader(GURL("https://example.com/later"));
  base::test::TestFuture<std::unique_ptr<std::string>> pending_body;
  pending->DownloadToString(&factory_, pending_body.GetCallback(), 100);
  // Running to idle shows that a request without a canned answer remains pending until the test
  // supplies one.
  task_environment_.RunUntilIdle();
  const ResourceRequest* request = nullptr;
  ASSERT_TRUE(factory_.IsPending("https://example.com/later", &request));
  EXPECT_EQ(request->credentials_mode, mojom::CredentialsMode::kOmit);
  EXPECT_TRUE(factory_.SimulateResponseForPendingRequest(
      "https://example.com/later", "late", net::HTTP_OK));
  EXPECT_EQ(*pending_body.Take(), "late");
  // The request has been answered and has left the pending list, so a second answer finds nothing
  // to match.
  EXPECT_FALSE(factory_.SimulateResponseForPendingRequest(
      "https://example.com/later", "again"));
}

TEST_F(SimpleURLLoaderTest, DestroyedLoaderLeavesThePendingList) {
  auto loader = MakeLoader(GURL("https://example.com/x"));
  loader->DownloadToString(
      &factory_,
      base::BindOnce([](std::unique_ptr<std::string>) { ADD_FAILURE(); }), 100);
  EXPECT_EQ(factory_.NumPending(), 1);
  loader.reset();
  EXPECT_EQ(factory_.NumPending(), 0);
  // Once the loader is destroyed there is no client left to answer, so the simulated response is
  // turned down and the completion callback must stay silent.
  EXPECT_FALSE(factory_.SimulateResponseForPendingRequest(
      "https://example.com/x", "late"));
  task_environment_.RunUntilIdle();
}

// Destroys the loader in the response callback (stage 0), the progress callback (stage 1) or the
// completion callback (stage 2). After stages 0 and 1 no completion may follow.
TEST_F(SimpleURLLoaderTest, DestroyedInsideEachCallback) {
  // The body is not empty, so there is progress to report in stage 1, and its 300 bytes are below
  // the cap of 1000, so stage 2 is reached by a success.
  factory_.AddResponse("https://example.com/a", std::string(300, 'x'));
  for (int stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE(stage);
    std::unique_ptr<SimpleURLLoader> loader =
        MakeLoader(GURL("https://example.com/a"));
    bool completed = false;
    if (stage == 0) {
      loader->SetOnResponseStartedCallback(base::BindOnce(
          [](std::unique_ptr<SimpleURLLoader>* loader, const GURL&,
             const mojom::URLResponseHead&) { loader->reset(); },
          &loader));
    } else if (stage == 1) {
      loader->SetOnDownloadProgressCallback(
          base::BindRepeating([](std::unique_ptr<SimpleURLLoader>* loader,
                                 uint64_t) { loader->reset(); },
                              &loader));
    }
    SimpleURLLoader* raw = loader.get();
    raw->DownloadToString(
        &factory_,
        base::BindOnce(
            [](std::unique_ptr<SimpleURLLoader>* loader, bool* completed,
               std::unique_ptr<std::string> body) {
              *completed = true;
              loader->reset();
            },
            &loader, &completed),
        1000);
    task_environment_.RunUntilIdle();
    // An empty pointer proves that the callback under test really ran; without this check, stages
    // 0 and 1 would also pass if nothing had happened at all.
    EXPECT_FALSE(loader);
    EXPECT_EQ(completed, stage == 2);
  }
}

TEST_F(SimpleURLLoaderTest, NetworkErrorsAndRetryOfNameResolution) {
  auto head = TestURLLoaderFactory::CreateURLResponseHead(net::HTTP_OK);
  // The head says 200, but the completion status carries the error, and that decides the outcome.
  factory_.AddResponse(GURL("https://unknown.example/"), std::move(head), "",
                       URLLoaderCompletionStatus(net::ERR_NAME_NOT_RESOLVED));
  auto loader = MakeLoader(GURL("https://unknown.example/"));
  loader->SetRetryOptions(2, SimpleURLLoader::RETRY_ON_NAME_NOT_RESOLVED);
  base::test::TestFuture<std::unique_ptr<std::string>> body;
  loader->DownloadToString(&factory_, body.GetCallback(), 100);
  EXPECT_FALSE(body.Take());
  EXPECT_EQ(loader->NetError(), net::ERR_NAME_NOT_RESOLVED);
  // The first attempt plus two retries, each meeting the same canned failure.
  EXPECT_EQ(factory_.total_requests(), 3);
}

TEST_F(SimpleURLLoaderTest, WeakWrapperFailsOnceTheFactoryIsGone) {
  scoped_refptr<SharedURLLoaderFactory> shared;
  {
    TestURLLoaderFactory factory;
    // The wrapper is reference-counted and outlives the factory, which is destroyed at the end of
    // this block. A load started through it afterwards must end in an ordinary ERR_FAILED,
    // delivered through the usual callback.
    shared = factory.GetSafeWeakWrapper();
  }
  auto loader = MakeLoader(GURL("https://example.com/"));
  base::test::TestFuture<std::unique_ptr<std::string>> body;
  loader->DownloadToString(shared.get(), body.GetCallback(), 100);
  EXPECT_FALSE(body.Take());
  EXPECT_EQ(loader->NetError(), net::ERR_FAILED);
}

}  // namespace
}  // namespace network
