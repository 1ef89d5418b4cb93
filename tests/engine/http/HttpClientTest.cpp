#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

using engine::http::HttpClient;
using engine::http::HttpRequest;
using engine::http::HttpResponse;

namespace {

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port; one thread per connection, every wait
// bounded so that a broken client cannot hang the test.
class LoopbackServer {
 public:
  struct Seen {
    std::string method;
    std::string path;
    std::string body;
  };

  LoopbackServer() {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      return;
    }
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    m_stop = true;
    m_cv.notify_all();
    m_acceptor.join();
    for (std::thread& t : m_connections) t.join();
    close(m_listen);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
  }
  bool bothWaitersOpenAtOnce() const { return m_bothOpen; }

 private:
  void acceptLoop() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(m_listen, nullptr, nullptr);
      if (fd >= 0) m_connections.emplace_back([this, fd] { serve(fd); });
    }
  }

  // Reads until the headers and Content-Length bytes are in, or the time is up.
  bool readRequest(int fd, Seen* out) {
    std::string data;
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    size_t headerEnd = std::string::npos;
    size_t want = 0;
    while (!m_stop && std::chrono::steady_clock::now() < deadline) {
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want) break;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
      if (data[0] < 'A' || data[0] > 'Z') return false;  // not HTTP (a TLS hello, say)
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        size_t cl = data.find("Content-Length: ");
        if (cl != std::string::npos && cl < headerEnd) want = std::stoul(data.substr(cl + 16));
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

  static void reply(int fd, int status, const std::string& body, bool withLength = true) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") + "\r\n";
    head += withLength ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : std::string();
    head += "Connection: close\r\n\r\n";
    std::string all = head + body;
    send(fd, all.data(), all.size(), MSG_NOSIGNAL);
  }

  // Holds the answer until the other waiter has arrived too (at most a few seconds).
  void waitForPartner(const std::string& path) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiting;
    m_cv.notify_all();
    bool met = m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_waiting >= 2 || m_stop; });
    if (met && m_waiting >= 2) m_bothOpen = true;
  }

  void serve(int fd) {
    Seen req;
    if (readRequest(fd, &req)) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(req);
      }
      if (req.path == "/hello") {
        reply(fd, 200, "hello");
      } else if (req.path == "/echo") {
        reply(fd, 200, req.body);
      } else if (req.path == "/big") {
        reply(fd, 200, std::string(2000, 'x'));
      } else if (req.path == "/big-unsized") {
        reply(fd, 200, std::string(2000, 'x'), false);
      } else if (req.path == "/wait-a" || req.path == "/wait-b") {
        waitForPartner(req.path);
        reply(fd, 200, req.path);
      } else if (req.path == "/stall") {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_stop.load(); });
      } else {
        reply(fd, 404, "nope");
      }
    }
    close(fd);
  }

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Seen> m_seen;
  int m_waiting = 0;
  std::atomic<bool> m_bothOpen{false};
};

// The callback target: records what arrived and on which thread.
class Target : public engine::Ref {
 public:
  struct Got {
    bool ok;
    long status;
    std::string tag;
    std::string body;
    std::string error;
    std::thread::id thread;
  };
  explicit Target(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~Target() override {
    if (m_destroyed) *m_destroyed = true;
  }
  void onResponse(engine::Ref* self, HttpResponse* r) {
    EXPECT_EQ(this, self);
    const std::vector<char>& b = r->getResponseData();
    got.push_back({r->isSucceed(), r->getResponseCode(), r->getHttpRequest()->getTag(),
                   std::string(b.begin(), b.end()), r->getErrorBuffer(), std::this_thread::get_id()});
  }
  std::vector<Got> got;

 private:
  bool* m_destroyed;
};

HttpRequest* MakeRequest(HttpRequest::Method method, const std::string& url, const std::string& tag,
                         Target* t) {
  HttpRequest* request = HttpRequest::create();
  request->setMethod(method);
  request->setUrl(url);
  request->setTag(tag);
  request->setCallback(t, &Target::onResponse);
  return request;
}

// Runs frames on this thread until nothing is outstanding (at most about ten seconds).
void RunFrames() {
  for (int i = 0; i < 1000 && HttpClient::getInstance()->outstanding() > 0; ++i) {
    engine::Scheduler::getInstance()->update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Sets an environment variable (or clears it, for nullptr) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    set(value);
  }
  ~ScopedEnv() { set(m_had ? m_old.c_str() : nullptr); }
  void set(const char* value) {
    if (value) {
      setenv(m_name.c_str(), value, 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }

 private:
  std::string m_name;
  std::string m_old;
  bool m_had = false;
};

// A loopback port that nothing listens on.
int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// The client takes its proxy from the environment as libcurl does; the loopback server is never
// behind one, so these tests keep it off a proxy the machine may have set.
class HttpClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HttpClient::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
  }
  ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
  LoopbackServer server;
};

}  // namespace

TEST_F(HttpClientTest, GetAndPostAnswerOnTheFrameThreadWithTheirTagsAndBodies) {
  bool destroyed = false;
  Target* target = new Target(&destroyed);
  HttpClient* client = HttpClient::getInstance();
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "7", target));
  HttpRequest* post = MakeRequest(HttpRequest::Method::kPost, server.url("/echo"), "150", target);
  post->setBody(std::string("EventId=150&nStartIndex=20\0tail", 31));
  client->send(post);
  EXPECT_EQ(3u, target->getReferenceCount());  // one per request in flight

  // Nothing is delivered off the frame thread, however long the worker has been done.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(target->got.empty());
  RunFrames();

  ASSERT_EQ(2u, target->got.size());
  for (const Target::Got& g : target->got) {
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(200, g.status);
    EXPECT_EQ("", g.error);
    EXPECT_EQ(std::this_thread::get_id(), g.thread);
    EXPECT_EQ(g.tag == "7" ? std::string("hello") : std::string("EventId=150&nStartIndex=20\0tail", 31),
              g.body);
  }
  std::vector<LoopbackServer::Seen> seen = server.seen();
  ASSERT_EQ(2u, seen.size());
  for (const LoopbackServer::Seen& s : seen) {
    if (s.path == "/echo") {
      EXPECT_EQ("POST", s.method);
      EXPECT_EQ(31u, s.body.size());
    } else {
      EXPECT_EQ("GET", s.method);
    }
  }
  EXPECT_EQ(1u, target->getReferenceCount());
  target->release();
  EXPECT_TRUE(destroyed);
}

TEST_F(HttpClientTest, TheTargetLivesUntilItsRequestEnds) {
  bool destroyed = false;
  Target* target = new Target(&destroyed);
  size_t answers = 0;
  HttpRequest* request = HttpRequest::create();
  request->setUrl(server.url("/hello"));
  request->setCallback(target, [&](engine::Ref* t, HttpResponse* r) {
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(target, t);
    ++answers;
  });
  HttpClient::getInstance()->send(request);
  target->release();  // the owner lets go while the request runs
  EXPECT_FALSE(destroyed);
  RunFrames();
  EXPECT_EQ(1u, answers);
  EXPECT_TRUE(destroyed);
}

TEST_F(HttpClientTest, OnlyACompletedTransferWithA2xxStatusSucceeds) {
  const int closedPort = ClosedPort();
  struct Case {
    const char* tag;
    std::string url;
    long status;
    std::string body;
  } cases[] = {
      {"404", server.url("/missing"), 404, "nope"},
      {"oversize", server.url("/big"), 200, ""},
      {"oversize without length", server.url("/big-unsized"), 200, ""},
      {"closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/hello", 0, ""},
      {"timeout", server.url("/stall"), 0, ""},
      {"https to a plain server", "https://127.0.0.1:" + server.url("/hello").substr(17), 0, ""},
      {"not http", "file:///etc/hostname", 0, ""},
      {"no address", "", 0, ""},
  };
  HttpClient* client = HttpClient::getInstance();
  client->setMaxBodySize(1000);
  client->setTimeoutForRead(1);
  Target target;
  for (const Case& c : cases) client->send(MakeRequest(HttpRequest::Method::kGet, c.url, c.tag, &target));
  RunFrames();

  ASSERT_EQ(sizeof cases / sizeof cases[0], target.got.size());
  for (const Case& c : cases) {
    for (const Target::Got& g : target.got) {
      if (g.tag != c.tag) continue;
      EXPECT_FALSE(g.ok) << c.tag;
      if (c.status) {
        EXPECT_EQ(c.status, g.status) << c.tag;
      }
      EXPECT_EQ(c.body, g.body) << c.tag;
      EXPECT_NE("", g.error) << c.tag;
    }
  }
}

TEST_F(HttpClientTest, TwoRequestsAreInFlightAtOnce) {
  Target target;
  HttpClient* client = HttpClient::getInstance();
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/wait-a"), "a", &target));
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/wait-b"), "b", &target));
  RunFrames();
  ASSERT_EQ(2u, target.got.size());
  EXPECT_TRUE(target.got[0].ok && target.got[1].ok);
  EXPECT_TRUE(server.bothWaitersOpenAtOnce());
}

TEST_F(HttpClientTest, AProxyFromTheEnvironmentIsUsedExceptForNoProxyHosts) {
  // The proxy is a loopback port nobody answers on: a request sent through it fails.
  const std::string proxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
  ScopedEnv httpProxy("http_proxy", proxy.c_str());
  ScopedEnv upperNoProxy("NO_PROXY", nullptr);
  Target target;
  HttpClient* client = HttpClient::getInstance();

  noProxy.set(nullptr);
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "via proxy", &target));
  RunFrames();
  noProxy.set("localhost, 127.0.0.1");
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "direct", &target));
  RunFrames();

  ASSERT_EQ(2u, target.got.size());
  EXPECT_FALSE(target.got[0].ok);
  EXPECT_NE("", target.got[0].error);
  EXPECT_TRUE(target.got[1].ok) << target.got[1].error;
  EXPECT_EQ("hello", target.got[1].body);
  EXPECT_EQ(1u, server.seen().size());
}
