#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port for the tests of anything that talks
// HTTP: one thread per connection, every wait bounded so that a broken client cannot hang a test.
// What it answers is up to the test's handler, which runs on the connection's thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string body;
  };
  struct Reply {
    int status = 200;
    std::string body;
    bool withLength = true;  // without it the end of the body is the end of the connection
    bool send = true;        // false: close without answering
  };
  using Handler = std::function<Reply(const Request&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // False when the socket could not listen.
  bool ok() const { return m_port != 0; }
  int port() const { return m_port; }
  // "http://127.0.0.1:PORT" + path
  std::string url(const std::string& path) const;
  // Every request read so far, in arrival order.
  std::vector<Request> seen();

  // For handlers that hold their answer back: waits until the pred holds, the server stops or the
  // time is up; true when the pred held. The pred runs under the server's lock.
  bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit);
  // Wakes the handlers waiting in waitFor, after the caller changed what their preds look at.
  void notifyAll();
  bool stopping() const { return m_stop; }

 private:
  void acceptLoop();
  bool readRequest(int fd, Request* out);
  void serve(int fd);

  Handler m_handler;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Request> m_seen;
};

// A loopback port that nothing listens on.
int ClosedLoopbackPort();

// Sets an environment variable (or clears it, for nullptr) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void set(const char* value);

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

}  // namespace testsupport
