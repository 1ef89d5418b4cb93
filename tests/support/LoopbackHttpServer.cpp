/*
 * Answers HTTP requests on a loopback socket for tests, and also finds an unused port and swaps
 * environment variables. The acceptor thread starts one thread per connection, which parses a
 * request, records it in m_seen, asks the handler for a reply and closes the socket. m_mutex
 * guards m_seen and pairs with m_cv, while the atomic m_stop ends the loops and waits.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace testsupport {

namespace {

// How long one request may take to arrive.
constexpr auto kReadLimit = std::chrono::seconds(5);
constexpr int kPollMilliseconds = 50;

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
  m_listen = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  int one = 1;
  setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0)
    return;
  socklen_t len = sizeof addr;
  // Port 0 left the choice to the kernel, so the real number has to be read back after bind.
  getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
  m_port = ntohs(addr.sin_port);
  m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  m_stop = true;
  notifyAll();
  // The acceptor is the only thread that adds to m_connections, so it must end before the loop
  // below walks the vector.
  if (m_acceptor.joinable()) m_acceptor.join();
  for (std::thread& t : m_connections) t.join();
  if (m_listen >= 0) close(m_listen);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::seen() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_seen;
}

bool LoopbackHttpServer::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The pred is tested again after the wait, so a stop with the pred still false gives false. It
  // runs with m_mutex held, so it must not call seen() or notifyAll(), which lock the same mutex.
  return m_cv.wait_for(lock, limit, [&] { return m_stop || pred(); }) && pred();
}

void LoopbackHttpServer::notifyAll() {
  // Taking the lock first means a waiter is either before its check or already waiting.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cv.notify_all();
}

void LoopbackHttpServer::acceptLoop() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    if (poll(&p, 1, kPollMilliseconds) <= 0) continue;
    int fd = accept(m_listen, nullptr, nullptr);
    if (fd >= 0) m_connections.emplace_back([this, fd] { serve(fd); });
  }
}

// Reads until the headers and Content-Length bytes are in, or the time is up.
bool LoopbackHttpServer::readRequest(int fd, Request* out) {
  std::string data;
  char buf[4096];
  auto deadline = std::chrono::steady_clock::now() + kReadLimit;
  size_t headerEnd = std::string::npos;
  size_t want = 0;
  while (!m_stop && std::chrono::steady_clock::now() < deadline) {
    // The 4 is the length of the blank line that ends the headers: with headerEnd 40 and want 5,
    // the request is complete at 49 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPollMilliseconds) <= 0) continue;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    data.append(buf, static_cast<size_t>(n));
    if (data[0] < 'A' || data[0] > 'Z') return false;  // not HTTP (a TLS hello, say)
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      size_t cl = data.find("Content-Length: ");
      if (cl != std::string::npos && cl < headerEnd) want = std::strtoul(data.c_str() + cl + 16, nullptr, 10);
    }
  }
  if (headerEnd == std::string::npos) return false;
  size_t sp1 = data.find(' ');
  size_t sp2 = data.find(' ', sp1 + 1);
  out->method = data.substr(0, sp1);
  out->path = data.substr(sp1 + 1, sp2 - sp1 - 1);
  out->body = data.substr(headerEnd + 4, want);
  return true;
}

void LoopbackHttpServer::serve(int fd) {
  Request req;
  if (readRequest(fd, &req)) {
    {
      // The lock ends before the handler runs, since the handler may call seen() or waitFor(),
      // which take it too.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_seen.push_back(req);
    }
    Reply reply = m_handler ? m_handler(req) : Reply{404, "nope"};
    if (reply.send) {
      std::string all =
          "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
      if (reply.withLength) all += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
      all += "Connection: close\r\n\r\n" + reply.body;
      // MSG_NOSIGNAL turns a client that already hung up into an error return instead of a SIGPIPE
      // that could end the test process.
      send(fd, all.data(), all.size(), MSG_NOSIGNAL);
    }
  }
  close(fd);
}

int ClosedLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  // The socket was bound only to have the kernel pick a free port; addr keeps the number after the
  // close.
  close(s);
  return ntohs(addr.sin_port);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  const char* old = std::getenv(name);
  // m_had tells an unset variable from one set to an empty string, so the destructor clears the
  // first and restores the second.
  m_had = old != nullptr;
  if (old) m_old = old;
  set(value);
}

ScopedEnv::~ScopedEnv() {
  set(m_had ? m_old.c_str() : nullptr);
}

void ScopedEnv::set(const char* value) {
  if (value) {
    setenv(m_name.c_str(), value, 1);
  } else {
    unsetenv(m_name.c_str());
  }
}

}  // namespace testsupport
