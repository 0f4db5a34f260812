// A loopback HTTP server for tests, run as a child process so that its TLS
// library never shares a process with the browser's. It binds 127.0.0.1 on a
// free port, prints "PORT <n>" on stdout, serves files from --root and the
// scripted routes of --routes (a JSON file), logs every request as one JSON
// line to --log before answering it, and exits when its stdin closes.
//
// A route: {"path": "/x", "method": "GET", "status": 200, "headers": {"Name":
// "value"},
//           "body": "text", "body_size": 1000, "declared_length": 5000,
//           "stall_after_bytes": 10, "fail_first": 2, "fail_status": 503,
//           "echo": true, "chunked": true, "prefix": true}
// "body_size" makes a body of that many bytes (a repeating alphabet);
// "declared_length" sends a Content-Length other than the body's and then drops
// the connection; "stall_after_bytes" sends that much of the body and then
// waits until the client goes away; "fail_first" answers the first N requests
// with "fail_status"; "echo" answers with the request body and its
// Content-Type; "chunked" sends the body in chunked encoding, without a
// Content-Length; "prefix" answers every path that starts with "path".
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Route {
  std::string path;
  std::string method;
  int status = 200;
  std::map<std::string, std::string> headers;
  std::string body;
  long long declared_length = -1;
  long long stall_after_bytes = -1;
  int fail_first = 0;
  int fail_status = 503;
  bool echo = false;
  bool chunked = false;
  bool prefix = false;
  std::atomic<int> served{0};
};

std::string MakeBody(size_t size) {
  std::string body(size, 'a');
  for (size_t i = 0; i < size; ++i) {
    body[i] = static_cast<char>('a' + i % 26);
  }
  return body;
}

std::vector<std::unique_ptr<Route>> ReadRoutes(const std::string& path) {
  std::vector<std::unique_ptr<Route>> routes;
  if (path.empty()) {
    return routes;
  }
  std::ifstream in(path);
  nlohmann::json json = nlohmann::json::parse(in);
  for (const nlohmann::json& item : json.at("routes")) {
    auto route = std::make_unique<Route>();
    route->path = item.at("path").get<std::string>();
    route->method = item.value("method", "");
    route->status = item.value("status", 200);
    if (item.contains("headers")) {
      for (const auto& [name, value] : item.at("headers").items()) {
        route->headers[name] = value.get<std::string>();
      }
    }
    route->body = item.contains("body_size")
                      ? MakeBody(item.at("body_size").get<size_t>())
                      : item.value("body", "");
    route->declared_length = item.value("declared_length", -1LL);
    route->stall_after_bytes = item.value("stall_after_bytes", -1LL);
    route->fail_first = item.value("fail_first", 0);
    route->fail_status = item.value("fail_status", 503);
    route->echo = item.value("echo", false);
    route->chunked = item.value("chunked", false);
    route->prefix = item.value("prefix", false);
    routes.push_back(std::move(route));
  }
  return routes;
}

std::string ContentTypeFor(const std::filesystem::path& path) {
  static const std::map<std::string, std::string> kTypes = {
      {".json", "application/json"}, {".txt", "text/plain"},
      {".html", "text/html"},        {".zip", "application/zip"},
      {".js", "text/javascript"},    {".css", "text/css"}};
  auto it = kTypes.find(path.extension().string());
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

class Server {
 public:
  Server(std::string root,
         std::vector<std::unique_ptr<Route>> routes,
         std::string log_path)
      : root_(std::move(root)), routes_(std::move(routes)) {
    if (!log_path.empty()) {
      log_ = std::fopen(log_path.c_str(), "a");
    }
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    Log(request);
    for (const auto& route : routes_) {
      const bool path_matches = route->prefix
                                    ? request.path.rfind(route->path, 0) == 0
                                    : route->path == request.path;
      if (path_matches &&
          (route->method.empty() || route->method == request.method)) {
        Answer(*route, request, response);
        return;
      }
    }
    ServeFile(request, response);
  }

  httplib::Server& http() { return http_; }

 private:
  void Log(const httplib::Request& request) {
    if (!log_) {
      return;
    }
    nlohmann::json line;
    line["method"] = request.method;
    line["path"] = request.path;
    std::string query;
    for (const auto& [name, value] : request.params) {
      query += (query.empty() ? "" : "&") + name + "=" + value;
    }
    line["query"] = query;
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
      // The library adds the socket's addresses as pseudo-headers.
      if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" ||
          name == "REMOTE_ADDR" || name == "REMOTE_PORT") {
        continue;
      }
      std::string lower = name;
      for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      headers[lower] = value;
    }
    line["headers"] = headers;
    line["body"] = request.body;
    std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    std::lock_guard<std::mutex> lock(log_mutex_);
    std::fputs(text.c_str(), log_);
    std::fflush(log_);
  }

  void Answer(Route& route,
              const httplib::Request& request,
              httplib::Response& response) {
    if (route.served++ < route.fail_first) {
      response.status = route.fail_status;
      response.set_content("failing on purpose", "text/plain");
      return;
    }
    response.status = route.status;
    for (const auto& [name, value] : route.headers) {
      response.set_header(name, value);
    }
    std::string content_type = route.headers.count("Content-Type")
                                   ? route.headers["Content-Type"]
                                   : "text/plain";
    if (route.echo) {
      response.set_content(request.body,
                           request.get_header_value("Content-Type"));
      return;
    }
    if (route.chunked) {
      const std::string body = route.body;
      response.set_chunked_content_provider(
          content_type, [body](size_t offset, httplib::DataSink& sink) {
            // Several chunks, so that a client sees the body arrive in pieces.
            size_t n = std::min<size_t>(body.size() - offset, 4096);
            if (n > 0) {
              return sink.write(body.data() + offset, n);
            }
            sink.done();
            return true;
          });
      return;
    }
    if (route.declared_length >= 0 || route.stall_after_bytes >= 0) {
      const std::string body = route.body;
      const size_t length = route.declared_length >= 0
                                ? static_cast<size_t>(route.declared_length)
                                : body.size();
      const long long stall = route.stall_after_bytes;
      response.set_content_provider(
          length, content_type,
          [body, stall](size_t offset, size_t, httplib::DataSink& sink) {
            size_t end = body.size();
            if (stall >= 0) {
              end = std::min(end, static_cast<size_t>(stall));
            }
            if (offset < end) {
              return sink.write(body.data() + offset, end - offset);
            }
            if (stall < 0) {
              // The body is shorter than the length sent: drop the connection.
              return false;
            }
            while (sink.is_writable()) {
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
          });
      return;
    }
    response.set_content(route.body, content_type);
  }

  void ServeFile(const httplib::Request& request, httplib::Response& response) {
    std::filesystem::path relative =
        std::filesystem::path(request.path).relative_path();
    for (const auto& part : relative) {
      if (part == "..") {
        response.status = 403;
        return;
      }
    }
    std::filesystem::path file = std::filesystem::path(root_) / relative;
    std::ifstream in(file, std::ios::binary);
    if (root_.empty() || !std::filesystem::is_regular_file(file) || !in) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    std::ostringstream content;
    content << in.rdbuf();
    response.set_content(content.str(), ContentTypeFor(file));
  }

  std::string root_;
  std::vector<std::unique_ptr<Route>> routes_;
  std::FILE* log_ = nullptr;
  std::mutex log_mutex_;
  httplib::Server http_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string root, routes_path, log_path;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--root") {
      root = argv[i + 1];
    } else if (flag == "--routes") {
      routes_path = argv[i + 1];
    } else if (flag == "--log") {
      log_path = argv[i + 1];
    } else {
      std::cerr << "unknown flag " << flag << "\n";
      return 2;
    }
  }
  std::vector<std::unique_ptr<Route>> routes;
  try {
    routes = ReadRoutes(routes_path);
  } catch (const std::exception& e) {
    std::cerr << "bad routes file " << routes_path << ": " << e.what() << "\n";
    return 2;
  }
  Server server(root, std::move(routes), log_path);
  auto handler = [&server](const httplib::Request& request,
                           httplib::Response& response) {
    server.Handle(request, response);
  };
  server.http().Get(".*", handler);
  server.http().Post(".*", handler);
  server.http().Put(".*", handler);
  server.http().Delete(".*", handler);
  server.http().Patch(".*", handler);
  server.http().Options(".*", handler);
  // Headers and body go out in separate writes; without this the body waits
  // for the client's delayed acknowledgement, some 40 ms a response.
  server.http().set_tcp_nodelay(true);
  int port = server.http().bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "cannot bind 127.0.0.1\n";
    return 1;
  }
  std::cout << "PORT " << port << std::endl;
  // The parent closes our stdin (or dies): time to go.
  // Every log line is flushed as written, so nothing is lost by leaving at
  // once; a graceful stop would wait for the clients' idle keep-alive
  // connections.
  std::thread([] {
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
    }
    std::_Exit(0);
  }).detach();
  server.http().listen_after_bind();
  std::_Exit(0);
}
