// A loopback HTTP server for tests: starts the welm_test_http_server program as
// a child process (its TLS library must never load into a process with
// BoringSSL) and reads back the requests it logged. Used on the test's main
// thread; the server stops with this object.
#ifndef TEST_TEST_HTTP_SERVER_H_
#define TEST_TEST_HTTP_SERVER_H_

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace welm::test {

class TestHttpServer {
 public:
  // A scripted answer for one path (the path without its query), or for every
  // path under a prefix.
  struct Route {
    std::string path;
    // Empty answers every method.
    std::string method;
    int status = 200;
    std::map<std::string, std::string> headers;
    std::string body;
    // A generated body of this many bytes instead of |body|.
    std::optional<size_t> body_size;
    // A Content-Length larger than the body; the connection drops after the
    // body.
    std::optional<int64_t> declared_length;
    // Sends this many bytes of the body, then waits until the client goes away.
    std::optional<int64_t> stall_after_bytes;
    // The first |fail_first| requests get |fail_status|.
    int fail_first = 0;
    int fail_status = 503;
    // Answers with the request's body and Content-Type.
    bool echo = false;
    // Sends the body in chunked encoding, without a Content-Length.
    bool chunked = false;
    // Answers every path that starts with |path|.
    bool prefix = false;
  };

  // A request as the server received it; header names in lower case.
  struct Request {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;
    std::string body;
  };

  TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;
  ~TestHttpServer();

  // Before Start: files under |root| are served at their relative paths.
  void ServeFilesFrom(const base::FilePath& root);
  // Before Start: routes take precedence over files.
  void AddRoute(Route route);
  // A 3xx route to |location|.
  void AddRedirect(std::string_view path,
                   std::string_view location,
                   int status = 302);

  // Launches the server and waits for its port. False (with a log line) when it
  // cannot start.
  [[nodiscard]] bool Start();
  bool started() const { return port_ != 0; }

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by |relative_url| (which starts with
  // '/').
  GURL GetURL(std::string_view relative_url) const;

  // Every request logged so far, oldest first. A request whose response reached
  // the client is always among them.
  std::vector<Request> GetRequests() const;

  // The server program next to the test binaries.
  static base::FilePath ServerProgramPath();

 private:
  void Stop();

  base::FilePath root_;
  std::vector<Route> routes_;
  base::FilePath work_dir_;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace welm::test

#endif  // TEST_TEST_HTTP_SERVER_H_
