/*
 * Sends requests through the HTTP client to a server on the loopback address and checks what the
 * callbacks receive. Transfers run in the background, and a finished response waits until the
 * scheduler's update hands it over on the frame thread. A test therefore sends its requests, runs
 * frames until none is outstanding and then looks at what its target recorded. The server picks
 * its reply by path, with oversized, held and stalled ones among them to bring out the client's
 * limits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "support/LoopbackHttpServer.h"

using engine::http::HttpClient;
using engine::http::HttpRequest;
using engine::http::HttpResponse;

namespace {

// The answers of these tests, by path, from the shared loopback server.
class LoopbackServer {
 public:
  using Seen = testsupport::LoopbackHttpServer::Request;
  using Reply = testsupport::LoopbackHttpServer::Reply;

  // A constructor cannot use the ASSERT macros, which return from the function, so this records
  // the failure and goes on.
  LoopbackServer() {
    if (!m_server.ok()) ADD_FAILURE() << "cannot listen on 127.0.0.1";
  }
  std::string url(const std::string& path) const { return m_server.url(path); }
  std::vector<Seen> seen() { return m_server.seen(); }
  bool bothWaitersOpenAtOnce() const { return m_bothOpen; }

 private:
  // Called on the server's threads, possibly two at a time, which is why the counters it changes
  // are atomic.
  Reply answer(const Seen& req) {
    if (req.path == "/hello") return Reply{200, "hello"};
    if (req.path == "/echo") return Reply{200, req.body};
    if (req.path == "/big") return Reply{200, std::string(2000, 'x')};
    if (req.path == "/big-unsized") return Reply{200, std::string(2000, 'x'), false};
    if (req.path == "/wait-a" || req.path == "/wait-b") {
      // Holds the answer until the other waiter has arrived too (at most a few seconds).
      ++m_waiting;
      // The first waiter finds a count of 1 and sleeps. The second raises it to 2, and this call
      // wakes the first to look again.
      m_server.notifyAll();
      if (m_server.waitFor([this] { return m_waiting >= 2; }, std::chrono::seconds(5))) m_bothOpen = true;
      return Reply{200, req.path};
    }
    if (req.path == "/stall") {
      // The condition never holds, so the reply is kept back for up to five seconds, longer than
      // the one-second read timeout the client gets in the test that uses it.
      m_server.waitFor([] { return false; }, std::chrono::seconds(5));
      return Reply{200, "", true, false};
    }
    return Reply{404, "nope"};
  }

  std::atomic<int> m_waiting{0};
  std::atomic<bool> m_bothOpen{false};
  // Last, so that its threads are gone before the rest.
  testsupport::LoopbackHttpServer m_server{[this](const Seen& req) { return answer(req); }};
};

// The callback target: records what arrived and on which thread.
class Target : public engine::Ref {
 public:
  // Holds copies, so a test can read them after the callback has returned.
  struct Got {
    bool ok;
    long status;
    std::string tag;
    std::string body;
    std::string error;
    std::thread::id thread;
  };
  explicit Target(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  // Tells the test the moment the last reference is gone.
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

// The tag is what matches an answer to its request later, since answers may come in another order
// than the requests were sent.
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
    // The update is what delivers finished responses; the sleep below gives the transfers time to
    // go on.
    engine::Scheduler::getInstance()->update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The client takes its proxy from the environment as libcurl does; the loopback server is never
// behind one, so these tests keep it off a proxy the machine may have set.
class HttpClientTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the client is gone while the server still
  // stands. Limits that a test set on the client go with it.
  void TearDown() override {
    HttpClient::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
  }
  testsupport::ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
  LoopbackServer server;
};

}  // namespace

TEST_F(HttpClientTest, GetAndPostAnswerOnTheFrameThreadWithTheirTagsAndBodies) {
  bool destroyed = false;
  Target* target = new Target(&destroyed);
  HttpClient* client = HttpClient::getInstance();
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "7", target));
  HttpRequest* post = MakeRequest(HttpRequest::Method::kPost, server.url("/echo"), "150", target);
  // The length is given because the body holds a NUL: 26 characters, the NUL and "tail" make 31.
  // Measured as a C string it would end after 26.
  post->setBody(std::string("EventId=150&nStartIndex=20\0tail", 31));
  client->send(post);
  // The test's own reference and one for each of the two requests.
  EXPECT_EQ(3u, target->getReferenceCount());  // one per request in flight

  // Nothing is delivered off the frame thread, however long the worker has been done.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(target->got.empty());
  RunFrames();

  ASSERT_EQ(2u, target->got.size());
  // Tells the answers apart by tag, as their order is not fixed.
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
  // Both requests have given up their references, so the release below is the last one and
  // destroys the target.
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
  // Checked before the fixture clears the autorelease pool, so the target does not have to wait
  // for that to be let go.
  EXPECT_TRUE(destroyed);
}

TEST_F(HttpClientTest, OnlyACompletedTransferWithA2xxStatusSucceeds) {
  const int closedPort = testsupport::ClosedLoopbackPort();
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
  // Half the size of the two big replies. One of them comes without a length, so the limit has to
  // hold for the bytes received and not just for an announced size.
  client->setMaxBodySize(1000);
  client->setTimeoutForRead(1);
  // Lives on the stack, so the requests must have let go of it before the test returns;
  // RunFrames() waits for them.
  Target target;
  for (const Case& c : cases) client->send(MakeRequest(HttpRequest::Method::kGet, c.url, c.tag, &target));
  RunFrames();

  // Every request gets its callback, even those that never reach a server.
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
  const std::string proxy = "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort());
  testsupport::ScopedEnv httpProxy("http_proxy", proxy.c_str());
  // libcurl reads the upper-case name too, so a value set on the machine could exempt the loopback
  // address.
  testsupport::ScopedEnv upperNoProxy("NO_PROXY", nullptr);
  Target target;
  HttpClient* client = HttpClient::getInstance();

  // Lifts the fixture's exemption for the loopback address.
  noProxy.set(nullptr);
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "via proxy", &target));
  // Finishes the first request before the environment changes, which also fixes the order of the
  // two results.
  RunFrames();
  noProxy.set("localhost, 127.0.0.1");
  client->send(MakeRequest(HttpRequest::Method::kGet, server.url("/hello"), "direct", &target));
  RunFrames();

  ASSERT_EQ(2u, target.got.size());
  EXPECT_FALSE(target.got[0].ok);
  EXPECT_NE("", target.got[0].error);
  EXPECT_TRUE(target.got[1].ok) << target.got[1].error;
  EXPECT_EQ("hello", target.got[1].body);
  // Just the direct request arrived at the server.
  EXPECT_EQ(1u, server.seen().size());
}
