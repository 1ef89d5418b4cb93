#pragma once
// Writable storage and a package in scratch folders, a world whose settings name the servers, and a
// loopback server whose answers the test sets by path. Frames run the HTTP client's callbacks on
// this thread. A proxy the machine may have set is kept away from the loopback server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/gmGameWorld.h"
#include "core/gmString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/LoopbackHttpServer.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace nettest {

typedef gm::TStringBase<char> S;
using Reply = testsupport::LoopbackHttpServer::Reply;
using Request = testsupport::LoopbackHttpServer::Request;

// A PNG of the size, in one colour.
inline std::string PngBytes(int width, int height) {
  testsupport::TempDir dir;
  engine::Image image(width, height);
  for (size_t i = 0; i < image.pixels().size(); ++i) image.pixels()[i] = (i % 4 == 3) ? 255 : 90;
  image.saveToPNG(dir.file("icon.png"));
  return testsupport::ReadFile(dir.file("icon.png"));
}

// A server whose every answer waits (a few seconds at most) until the test lets it go.
class HeldServer {
 public:
  explicit HeldServer(const std::string& body) : m_body(body) {}
  std::string url(const std::string& path) const { return m_server.url(path); }
  // True once a request has come in; waits about five seconds at most.
  bool WaitForRequest() {
    for (int i = 0; i < 500 && m_server.seen().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !m_server.seen().empty();
  }
  void LetGo() {
    m_go = true;
    m_server.notifyAll();
  }

 private:
  Reply Answer() {
    m_server.waitFor([this] { return m_go.load(); }, std::chrono::seconds(5));
    return Reply{200, m_body};
  }

  std::string m_body;
  std::atomic<bool> m_go{false};
  testsupport::LoopbackHttpServer m_server{[this](const Request&) { return Answer(); }};
};

class NetFixture : public testsupport::StorageFixture {
 protected:
  NetFixture() : testsupport::StorageFixture(true) {}

  void SetUp() override {
    testsupport::StorageFixture::SetUp();
    engine::Director::getInstance()->reset();
    ASSERT_TRUE(server.ok());
  }

  void TearDown() override {
    engine::http::HttpClient::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    world.reset();
    testsupport::StorageFixture::TearDown();
  }

  // A world whose settings file holds the keys (and whatever else the test adds).
  void MakeWorld(const std::map<std::string, std::string>& keys) {
    std::string xml = "<Language>0</Language>\n";
    for (const auto& k : keys) xml += "<" + k.first + ">" + k.second + "</" + k.first + ">\n";
    testsupport::WriteFile(sd.file("pack0/config.xml"), xml);
    world.reset(new gm::GameWorld());
    world->GetSetting().LoadSetting(S("pack0/config.xml"));
    ASSERT_TRUE(world->GetSetting().IsValid());
  }

  void Route(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = reply;
  }
  void Route(const std::string& path, const std::string& body) { Route(path, Reply{200, body}); }
  // Paths the server was asked for, in order.
  std::vector<std::string> Asked() {
    std::vector<std::string> paths;
    for (const Request& r : server.seen()) paths.push_back(r.path);
    return paths;
  }

  // Runs frames until nothing is outstanding (at most about ten seconds).
  static void RunFrames() {
    for (int i = 0; i < 1000 && engine::http::HttpClient::getInstance()->outstanding() > 0; ++i) {
      engine::Scheduler::getInstance()->update(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string SdFile(const std::string& name) const { return sd.file(name); }
  std::string SdText(const std::string& name) const { return testsupport::ReadFile(sd.file(name)); }
  bool OnSd(const std::string& name) const { return testsupport::FileExists(sd.file(name)); }

  testsupport::ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
  testsupport::ScopedEnv upperNoProxy{"NO_PROXY", "127.0.0.1,localhost"};
  std::unique_ptr<gm::GameWorld> world;

 private:
  Reply Answer(const Request& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_routes.find(request.path);
    return it == m_routes.end() ? Reply{404, "nope"} : it->second;
  }

  std::mutex m_mutex;
  std::map<std::string, Reply> m_routes;

 protected:
  testsupport::LoopbackHttpServer server{[this](const Request& r) { return Answer(r); }};
};

}  // namespace nettest
