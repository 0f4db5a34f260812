/*
 * Runs the loopback HTTP server program as a child process on behalf of a test. Routes and a file
 * root are collected first, and Start hands them over through a JSON file and the command line,
 * then learns the port from the child's stdout. Requests come back through a log file in the same
 * temporary directory, which outlives Stop and goes with the object. Routes or a root set after
 * Start don't reach the running server.
 */
#include "test/test_http_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/files/file_util.h"
#include "base/logging.h"

extern char** environ;

namespace welm::test {
namespace {

// The server prints its port at once; a slow machine under sanitizers may need
// a while.
constexpr int kStartTimeoutMs = 30000;

// Optional fields are written only when set, because the server reads meaning into their absence:
// no method matches every method, and no declared_length or stall_after_bytes becomes -1, which
// turns that behavior off.
nlohmann::json RouteToJson(const TestHttpServer::Route& route) {
  nlohmann::json json;
  json["path"] = route.path;
  if (!route.method.empty()) {
    json["method"] = route.method;
  }
  json["status"] = route.status;
  json["headers"] = route.headers;
  json["body"] = route.body;
  // The server tests for the presence of this key, so a set size wins over the body text written
  // above, even a size of 0.
  if (route.body_size) {
    json["body_size"] = *route.body_size;
  }
  if (route.declared_length) {
    json["declared_length"] = *route.declared_length;
  }
  if (route.stall_after_bytes) {
    json["stall_after_bytes"] = *route.stall_after_bytes;
  }
  json["fail_first"] = route.fail_first;
  json["fail_status"] = route.fail_status;
  json["echo"] = route.echo;
  json["chunked"] = route.chunked;
  json["prefix"] = route.prefix;
  return json;
}

}  // namespace

TestHttpServer::TestHttpServer() = default;

TestHttpServer::~TestHttpServer() {
  // The child goes first, since it writes its log inside the directory deleted next.
  Stop();
  if (!work_dir_.empty()) {
    base::DeletePathRecursively(work_dir_);
  }
}

void TestHttpServer::ServeFilesFrom(const base::FilePath& root) {
  root_ = root;
}

// The server takes the first route that matches, so a narrow route must be added before a prefix
// route that covers it.
void TestHttpServer::AddRoute(Route route) {
  routes_.push_back(std::move(route));
}

void TestHttpServer::AddRedirect(std::string_view path,
                                 std::string_view location,
                                 int status) {
  Route route;
  route.path = std::string(path);
  route.status = status;
  route.headers["Location"] = std::string(location);
  AddRoute(std::move(route));
}

base::FilePath TestHttpServer::ServerProgramPath() {
  return base::FilePath(WELM_TEST_HTTP_SERVER_PATH);
}

bool TestHttpServer::Start() {
  if (!base::CreateNewTempDirectory("welm_test_http_server", &work_dir_)) {
    LOG(ERROR) << "Test HTTP server: no temporary directory";
    return false;
  }
  nlohmann::json routes = {{"routes", nlohmann::json::array()}};
  for (const Route& route : routes_) {
    routes["routes"].push_back(RouteToJson(route));
  }
  const base::FilePath routes_path = work_dir_.Append("routes.json");
  if (!base::WriteFile(routes_path, routes.dump())) {
    LOG(ERROR) << "Test HTTP server: cannot write " << routes_path.value();
    return false;
  }
  const std::string program = ServerProgramPath().value();
  const std::string log_path = work_dir_.Append("requests.log").value();
  std::vector<std::string> args = {program, "--routes", routes_path.value(),
                                   "--log", log_path};
  // Without a root the server answers 404 to whatever no route matches.
  if (!root_.empty()) {
    args.push_back("--root");
    args.push_back(root_.value());
  }
  // These pointers aim into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  int stdin_pipe[2];
  int stdout_pipe[2];
  // Close-on-exec keeps the child from inheriting the write end of its own stdin pipe, which would
  // hide the end of input from it. The dup2 copies below don't carry the flag.
  if (pipe2(stdin_pipe, O_CLOEXEC) != 0 || pipe2(stdout_pipe, O_CLOEXEC) != 0) {
    PLOG(ERROR) << "Test HTTP server: pipe";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdin_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, stdout_pipe[1], STDOUT_FILENO);
  int result = posix_spawn(&pid_, program.c_str(), &actions, nullptr,
                           argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(stdin_pipe[0]);
  // With our copy of the write end closed, a child that dies early gives end of file below instead
  // of a wait for the full timeout.
  close(stdout_pipe[1]);
  stdin_fd_ = stdin_pipe[1];
  if (result != 0) {
    LOG(ERROR) << "Test HTTP server: cannot start " << program << " (error "
               << result << ")";
    pid_ = -1;
    close(stdout_pipe[0]);
    return false;
  }

  // Read "PORT <n>\n".
  std::string line;
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(kStartTimeoutMs);
  // The line may arrive in pieces, and the time left is worked out anew on each pass, so the limit
  // covers the whole wait.
  while (line.find('\n') == std::string::npos) {
    int remaining =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now())
                             .count());
    pollfd fd = {stdout_pipe[0], POLLIN, 0};
    if (remaining <= 0 || poll(&fd, 1, remaining) <= 0) {
      break;
    }
    char buffer[64];
    ssize_t n = read(stdout_pipe[0], buffer, sizeof(buffer));
    if (n <= 0) {
      break;
    }
    line.append(buffer, n);
  }
  close(stdout_pipe[0]);
  unsigned port = 0;
  // The range is checked before narrowing to 16 bits, where 65536 would turn into 0.
  if (std::sscanf(line.c_str(), "PORT %u", &port) != 1 || port == 0 ||
      port > 65535) {
    LOG(ERROR) << "Test HTTP server: no port reported (got \"" << line << "\")";
    Stop();
    return false;
  }
  port_ = static_cast<uint16_t>(port);
  return true;
}

// Each field is reset once handled, so a second call, such as the destructor's, does nothing.
void TestHttpServer::Stop() {
  if (stdin_fd_ >= 0) {
    close(stdin_fd_);
    stdin_fd_ = -1;
  }
  if (pid_ > 0) {
    // Closing stdin asks the server to stop; a server stuck in a stalled answer
    // is killed.
    for (int i = 0; i < 200; ++i) {
      int status = 0;
      pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_ || (done < 0 && errno != EINTR)) {
        pid_ = -1;
        break;
      }
      usleep(10000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  port_ = 0;
}

GURL TestHttpServer::GetURL(std::string_view relative_url) const {
  return GURL("http://127.0.0.1:" + std::to_string(port_) +
              std::string(relative_url));
}

// The server flushes each line before it answers, so a request whose response has arrived is
// already here. Header names are in lower case, as the server logs them.
std::vector<TestHttpServer::Request> TestHttpServer::GetRequests() const {
  std::vector<Request> requests;
  std::ifstream in(work_dir_.Append("requests.log").value());
  std::string line;
  while (std::getline(in, line)) {
    // Parsing without exceptions lets a line that is only partly written be skipped.
    nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded()) {
      continue;
    }
    Request request;
    request.method = json.value("method", "");
    request.path = json.value("path", "");
    request.query = json.value("query", "");
    request.body = json.value("body", "");
    for (const auto& [name, value] : json["headers"].items()) {
      request.headers[name] = value.get<std::string>();
    }
    requests.push_back(std::move(request));
  }
  return requests;
}

}  // namespace welm::test
