#include "server/http_server.hpp"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "http/api_error.hpp"
#include "http/ascii_case.hpp"
#include "server/head_gate.hpp"
#include "server/request_deadlines.hpp"

namespace korvel::service {

namespace {

constexpr const char* loopback = "127.0.0.1";
constexpr std::size_t max_body_bytes = 2 * 1024 * 1024;
// A connection reaches a worker once its request has arrived (see head_gate), so slow
// clients hold none; the workers run handlers and read large bodies.
constexpr std::size_t worker_threads = 64;
// The methods the service answers; a request with any other is refused before its body is read.
constexpr std::string_view served_methods[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
constexpr const char* allow_header = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";

bool served(const std::string& method) {
  return std::find(std::begin(served_methods), std::end(served_methods), method) != std::end(served_methods);
}

// The status that refuses a request whose body could be read two ways or not at all
// (RFC 9112 section 6): lengths that differ, a length beside chunked framing, or a
// transfer coding the service does not know. Nothing when the framing is sound.
std::optional<int> framing_fault(const httplib::Request& request) {
  auto lengths = request.headers.equal_range("Content-Length");
  for (auto it = lengths.first; it != lengths.second; ++it) {
    if (it->second != lengths.first->second) return 400;
  }
  if (!request.has_header("Transfer-Encoding")) return std::nullopt;
  if (request.has_header("Content-Length")) return 400;
  if (request.get_header_value_count("Transfer-Encoding") != 1 ||
      !equals_ignoring_ascii_case(request.get_header_value("Transfer-Encoding"), "chunked"))
    return 501;
  return std::nullopt;
}

void refuse(httplib::Response& response, int status) {
  auto error = error_response_for_status(status);
  response.status = status;
  response.set_content(error.body, error.content_type.c_str());
  if (status == 405) response.set_header("Allow", allow_header);
}

http_request to_request(const httplib::Request& in) {
  http_request out;
  out.method = in.method;
  out.path = in.path;
  out.body = in.body;
  out.remote_addr = in.remote_addr;
  for (const auto& [name, value] : in.headers) out.headers.emplace(name, value);
  // httplib keeps the query in a sorted map; the target keeps the order it came in.
  auto question = in.target.find('?');
  if (question != std::string::npos) {
    auto query = in.target.substr(question + 1);
    httplib::Params ordered;
    std::string text = query;
    std::size_t start = 0;
    while (start <= text.size()) {
      auto end = text.find('&', start);
      if (end == std::string::npos) end = text.size();
      auto pair = text.substr(start, end - start);
      start = end + 1;
      if (pair.empty()) continue;
      auto equals = pair.find('=');
      auto name = httplib::detail::decode_url(pair.substr(0, equals), true);
      auto value = equals == std::string::npos ? std::string()
                                               : httplib::detail::decode_url(pair.substr(equals + 1), true);
      out.query.emplace_back(std::move(name), std::move(value));
    }
  }
  return out;
}

void write_response(http_response in, httplib::Response& out) {
  out.status = in.status;
  for (const auto& [name, value] : in.headers) out.set_header(name, value);
  if (in.stream) {
    auto stream = std::move(in.stream);
    out.set_chunked_content_provider(in.content_type, [stream](std::size_t, httplib::DataSink& sink) {
      stream([&sink](std::string_view piece) {
        return sink.is_writable() && sink.write(piece.data(), piece.size());
      });
      sink.done();
      return true;
    });
  } else if (!in.content_type.empty()) {
    out.set_content(std::move(in.body), in.content_type.c_str());
  }
}

// The library's worker pool, with each connection held at the gate until its request is in
// and its task then run under its request deadlines.
class watched_pool : public httplib::TaskQueue {
 public:
  watched_pool(request_deadlines& deadlines, std::chrono::milliseconds arrival_limit)
      : m_deadlines(deadlines),
        m_pool(worker_threads),
        m_gate(arrival_limit, [this](head_gate::task task) { m_pool.enqueue(std::move(task)); }) {}
  // Called on the listening thread right after it accepted the connection the task serves.
  void enqueue(std::function<void()> task) override {
    int socket = last_accepted_socket();
    auto watched = [this, socket, task = std::move(task)] { m_deadlines.watch(socket, task); };
    if (socket < 0)
      m_pool.enqueue(std::move(watched));
    else
      m_gate.hold(socket, std::move(watched));
  }
  void shutdown() override {
    m_gate.stop();
    m_pool.shutdown();
  }

 private:
  request_deadlines& m_deadlines;
  httplib::ThreadPool m_pool;
  head_gate m_gate;
};

}  // namespace

struct http_server::impl {
  explicit impl(request_time_limits limits) : limits(limits), deadlines(limits.head, limits.body) {}
  request_time_limits limits;
  request_deadlines deadlines;  // outlives the server's workers
  httplib::Server server;
  int listening_socket = -1;
};

http_server::http_server(request_time_limits limits) : m_impl(std::make_unique<impl>(limits)) {
  auto& server = m_impl->server;
  server.new_task_queue = [this] {
    return new watched_pool(m_impl->deadlines, m_impl->limits.head + m_impl->limits.body);
  };
  server.set_payload_max_length(max_body_bytes);
  // Answers go out in several writes (headers, body, event frames); without this the
  // client's delayed acknowledgement holds the later writes back by about 40 ms.
  server.set_tcp_nodelay(true);
  // Over loopback a client that stops sending for this long has stopped.
  server.set_read_timeout(10, 0);
  server.set_write_timeout(30, 0);
  // One request a connection. A body the service refuses before reading it can then never
  // be taken for a request of its own (the library keeps a connection open after any
  // answer), and no idle connection holds a worker. Over loopback a new connection costs
  // next to nothing.
  server.set_keep_alive_max_count(1);
  // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, with which a second
  // service on the same port starts too and the kernel splits connections between the two.
  server.set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    m_impl->listening_socket = sock;
  });
}

http_server::~http_server() {
  stop();
}

int http_server::bind(int port) {
  int bound = port == 0 ? m_impl->server.bind_to_any_port(loopback)
                        : (m_impl->server.bind_to_port(loopback, port) ? port : -1);
  // The library listens with a backlog of 5: with many clients connecting at once, the
  // kernel would drop new connections and the client would try again only a second later.
  if (bound > 0 && m_impl->listening_socket >= 0) ::listen(m_impl->listening_socket, SOMAXCONN);
  return bound;
}

bool http_server::serve(request_handler handler) {
  auto& server = m_impl->server;
  auto& deadlines = m_impl->deadlines;
  auto dispatch = [handler, &deadlines](const httplib::Request& request, httplib::Response& response) {
    deadlines.request_read();
    write_response(handler(to_request(request)), response);
  };
  // Every request goes through the handler, whatever its method or path: routing, the
  // bearer check and CORS happen there. (Not in the pre-routing step: that one runs
  // before the library has read the body.)
  // Requests whose body would not be read, or could be read two ways, are refused first.
  server.set_pre_routing_handler([&deadlines](const httplib::Request& request, httplib::Response& response) {
    deadlines.head_read();
    if (!served(request.method)) {
      refuse(response, 405);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (auto status = framing_fault(request)) {
      refuse(response, *status);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const std::string any_path = ".*";
  server.Get(any_path, dispatch);
  server.Post(any_path, dispatch);
  server.Put(any_path, dispatch);
  server.Patch(any_path, dispatch);
  server.Delete(any_path, dispatch);
  server.Options(any_path, dispatch);
  // Failures the library finds itself (a body over the limit, a malformed request) get
  // the same error body as the service's own; answers that already have a body keep it.
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& request, httplib::Response& response) {
        // The library refuses a method it does not know itself with 400; it is a method
        // this service does not answer, like any other.
        if (response.status == 400 && !request.method.empty() && !served(request.method)) {
          refuse(response, 405);
          return httplib::Server::HandlerResponse::Handled;
        }
        if (!response.body.empty() || response.has_header("Content-Type"))
          return httplib::Server::HandlerResponse::Unhandled;
        auto error = error_response_for_status(response.status);
        response.set_content(error.body, error.content_type.c_str());
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
        std::cerr << "korvel-service: " << request.method << " " << request.path << " failed unexpectedly\n";
        auto error = error_response_for_status(500);
        response.status = 500;
        response.set_content(error.body, error.content_type.c_str());
      });
  return server.listen_after_bind();
}

bool http_server::stop() {
  if (!m_impl->server.is_running()) return false;
  m_impl->server.stop();
  return true;
}

bool http_server::is_running() const {
  return m_impl->server.is_running();
}

}  // namespace korvel::service
