#include "server/http_server.hpp"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "http/api_error.hpp"
#include "text/ascii_case.hpp"

namespace korvel::service {

namespace {

constexpr const char* loopback = "127.0.0.1";
constexpr std::size_t max_body_bytes = 2 * 1024 * 1024;
// A connection reaches a worker once its request has arrived whole (see request_gate), so
// slow clients hold none; the workers only answer.
constexpr std::size_t worker_threads = 64;
constexpr int write_timeout_seconds = 30;
constexpr const char* allow_header = "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS";

bool served(const std::string& method) {
  return is_served_method(method);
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

// Whether the request a worker is answering came with a body over the limit (the gate kept
// its head alone).
thread_local bool arrival_body_too_large = false;

std::string address_text(const sockaddr_storage& address, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
    port = ntohs(in.sin6_port);
  }
  return text;
}

// A request the gate read whole, answered on its connection: the library reads the kept bytes
// and writes to the socket.
class arrived_stream : public httplib::Stream {
 public:
  arrived_stream(int socket, std::string request) : m_socket(socket), m_request(std::move(request)) {}

  bool is_readable() const override { return m_read < m_request.size(); }
  bool is_writable() const override {
    pollfd ready{m_socket, POLLOUT, 0};
    return ::poll(&ready, 1, write_timeout_seconds * 1000) > 0 && (ready.revents & POLLOUT) != 0;
  }
  ssize_t read(char* ptr, size_t size) override {
    auto n = std::min(size, m_request.size() - m_read);
    std::copy_n(m_request.data() + m_read, n, ptr);
    m_read += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return ::send(m_socket, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      ip = address_text(address, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      ip = address_text(address, port);
  }
  socket_t socket() const override { return m_socket; }

 private:
  int m_socket;
  std::string m_request;
  std::size_t m_read = 0;
};

// The library's server with each accepted connection handed to the gate instead of read on
// a worker; the gate's workers answer what arrives.
class gated_server : public httplib::Server {
 public:
  std::function<void(int)> on_connection;

  void answer(request_gate::arrival in) {
    arrival_body_too_large = in.body_too_large;
    arrived_stream stream(in.socket, std::move(in.request));
    // One request a connection: the gate kept nothing after it, so a body the service refused
    // unread can never be taken for a request of its own, and no idle connection is kept.
    bool closed = false;
    process_request(stream, true, closed, nullptr);
    arrival_body_too_large = false;
    ::shutdown(in.socket, SHUT_RDWR);
    ::close(in.socket);
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    on_connection(sock);
    return true;
  }
};

// The library's task for a connection only hands it to the gate, so it runs at once on the
// listening thread; when the library stops listening, the gate and the workers stop too.
class handing_queue : public httplib::TaskQueue {
 public:
  explicit handing_queue(std::function<void()> on_shutdown) : m_on_shutdown(std::move(on_shutdown)) {}
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override { m_on_shutdown(); }

 private:
  std::function<void()> m_on_shutdown;
};

}  // namespace

struct http_server::impl {
  explicit impl(request_time_limits time_limits) : limits(time_limits) {}
  request_time_limits limits;
  gated_server server;
  std::unique_ptr<httplib::ThreadPool> workers;
  std::unique_ptr<request_gate> gate;
  int listening_socket = -1;
};

http_server::http_server(request_time_limits limits) : m_impl(std::make_unique<impl>(limits)) {
  auto& server = m_impl->server;
  server.new_task_queue = [this] {
    return new handing_queue([this] {
      m_impl->gate->stop();
      m_impl->workers->shutdown();
    });
  };
  server.set_payload_max_length(max_body_bytes);
  // Answers go out in several writes (headers, body, event frames); without this the
  // client's delayed acknowledgement holds the later writes back by about 40 ms.
  server.set_tcp_nodelay(true);
  server.set_write_timeout(write_timeout_seconds, 0);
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
  m_impl->workers = std::make_unique<httplib::ThreadPool>(worker_threads);
  m_impl->gate =
      std::make_unique<request_gate>(m_impl->limits, max_body_bytes, [this](request_gate::arrival in) {
        m_impl->workers->enqueue(
            [this, in = std::move(in)]() mutable { m_impl->server.answer(std::move(in)); });
      });
  server.on_connection = [this](int socket) { m_impl->gate->hold(socket); };
  auto dispatch = [handler](const httplib::Request& request, httplib::Response& response) {
    write_response(handler(to_request(request)), response);
  };
  // Every request goes through the handler, whatever its method or path: routing, the
  // bearer check and CORS happen there. (Not in the pre-routing step: that one runs
  // before the library has read the body.)
  // Requests whose body would not be read, or could be read two ways, are refused first.
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (!served(request.method)) {
      refuse(response, 405);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (auto status = framing_fault(request)) {
      refuse(response, *status);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (arrival_body_too_large) {
      refuse(response, 413);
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
