// The recommendation downloads in the booted game, pointed at a loopback server the way a player's
// data folder can point them (its own "pack0/config.xml"): the world's start runs the chain, the
// main menu shows the stored entries and opens their store page, and what was downloaded shows and
// switches from the next start on.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Screens/MainLayer.h"
#include "NetFixture.h"
#include "core/gmSetting.h"
#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/menus/Menu.h"
#include "support/GameHarness.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

typedef gm::TStringBase<char> S;
using testsupport::GameHarness;
using testsupport::LoopbackHttpServer;

const char kPack[] = "/stylesheets/com.qm.frowlet/";
const char kConfig[] =
    "<PACKAGE_CODE_VERSION_ANDROID>12</PACKAGE_CODE_VERSION_ANDROID>\n"
    "<AD_IS_ADMOB_ENABLE_ANDROID>0</AD_IS_ADMOB_ENABLE_ANDROID>\n";
const char kEntries[] = "version:2|tuijian0:padding_rightbottom,-80,10,com.qm.fresh";

std::vector<std::string>* s_links = nullptr;

class GNetInGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    png = nettest::PngBytes(16, 16);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_answers[std::string(kPack) + "config.xml"] = kConfig;
      m_answers[std::string(kPack) + "tuijian.txt"] = kEntries;
      m_answers["/stylesheets/packnamelst.xml"] = "<com.qm.fresh>1</com.qm.fresh>\n";
      m_answers["/stylesheets/com.qm.fresh.png"] = png;
    }

    // The pack's own settings with the server named, and one entry of an earlier run with its icon.
    std::string config = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/config.xml"));
    const std::string empty = "<TuiJianServerA></TuiJianServerA>";
    ASSERT_NE(std::string::npos, config.find(empty));
    config.replace(config.find(empty), empty.size(),
                   "<TuiJianServerA>" + server.url("/") + "</TuiJianServerA>");
    testsupport::WriteFile(game.writableFile("pack0/config.xml"), config);
    testsupport::WriteFile(
        game.writableFile("pack0/net_tuijian/tuijian.xml"),
        "<version>1</version>\n<tuijian0>padding_lefttop,20,-20,com.qm.stored</tuijian0>\n");
    testsupport::WriteFile(game.writableFile("pack0/net_tuijian/com.qm.stored.png"), png);

    s_links = &links;
    m_savedGoStore = GNetTuiJianMgr::ms_pfnGoStore;
    GNetTuiJianMgr::ms_pfnGoStore = [](const S& link) { s_links->push_back(link.c_str()); };
  }
  void TearDown() override {
    GNetTuiJianMgr::ms_pfnGoStore = m_savedGoStore;
    engine::http::HttpClient::destroyInstance();
  }

  bool BootToMenu() { return game.BootToMain() && game.SettleScenes() && MainLayer::sme; }
  // Frames, with time for the loopback server, until no request is outstanding (about ten seconds).
  void FramesUntilTheChainEnds() {
    for (int i = 0; i < 1000 && engine::http::HttpClient::getInstance()->outstanding() > 0; ++i) {
      game.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::vector<std::string> Asked() {
    std::vector<std::string> paths;
    for (const LoopbackHttpServer::Request& r : server.seen()) paths.push_back(r.path);
    return paths;
  }
  static engine::Menu* IconMenu() {
    return dynamic_cast<engine::Menu*>(MainLayer::sme->getChildByTag(GNetTuiJianMgr::kIconMenuTag));
  }
  static engine::Vec2 Corner(bool right, bool top) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    return engine::Vec2(static_cast<float>(static_cast<int>(origin.x + (right ? size.width : 0))),
                        static_cast<float>(static_cast<int>(origin.y + (top ? size.height : 0))));
  }

  testsupport::ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
  testsupport::ScopedEnv upperNoProxy{"NO_PROXY", "127.0.0.1,localhost"};
  std::string png;
  std::vector<std::string> links;
  std::mutex m_mutex;
  std::map<std::string, std::string> m_answers;
  std::atomic<bool> m_go{false};  // the server holds its answers until the test lets them go
  LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) {
    server.waitFor([this] { return m_go.load(); }, std::chrono::seconds(20));
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_answers.find(r.path);
    return it == m_answers.end() ? LoopbackHttpServer::Reply{404, "nope"}
                                 : LoopbackHttpServer::Reply{200, it->second};
  }};
  GameHarness game;

 private:
  void (*m_savedGoStore)(const S&) = nullptr;
};

TEST_F(GNetInGameTest, TheStartRunsTheChainAndTheNextStartShowsWhatCame) {
  ASSERT_TRUE(BootToMenu());
  gm::Setting& adSwitch = TSingleton<GNetTuiJianMgr>::Instance()->ServerConfigSetting();
  EXPECT_EQ(1, adSwitch.GetValueInt(S("AD_IS_ADMOB_ENABLE_ANDROID"), 1));

  // The stored entry stands at its corner of the menu, and a tap opens its store page.
  engine::Menu* icon = IconMenu();
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(GNetTuiJianMgr::kIconMenuZ, icon->getZOrder());
  EXPECT_EQ(Corner(false, true) + engine::Vec2(20, -20), icon->getPosition());
  ASSERT_EQ(1u, icon->getChildrenCount());
  ASSERT_TRUE(game.TapCentreOf(icon->getChildren()[0]));
  EXPECT_EQ(std::vector<std::string>{"market://details?id=com.qm.stored"}, links);

  m_go = true;
  server.notifyAll();
  FramesUntilTheChainEnds();
  const std::vector<std::string> chain = {std::string(kPack) + "config.xml",
                                          std::string(kPack) + "tuijian.txt", "/stylesheets/packnamelst.xml",
                                          "/stylesheets/com.qm.fresh.png"};
  EXPECT_EQ(chain, Asked());
  EXPECT_EQ(png, testsupport::ReadFile(game.writableFile("pack0/net_tuijian/com.qm.fresh.png")));
  EXPECT_EQ(12, GameHarness::WorldSetting().GetValueInt(S("PACKAGE_CODE_VERSION"), 0));
  // This run keeps the configuration it started with; the icon opens the entry now at its position.
  EXPECT_EQ(1, adSwitch.GetValueInt(S("AD_IS_ADMOB_ENABLE_ANDROID"), 1));
  ASSERT_TRUE(game.TapCentreOf(icon->getChildren()[0]));
  EXPECT_EQ("market://details?id=com.qm.fresh", links.back());

  // The next start: the new entry from its downloaded icon, and the downloaded switch.
  game.Shutdown();
  ASSERT_TRUE(BootToMenu());
  icon = IconMenu();
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(Corner(true, false) + engine::Vec2(-80, 10), icon->getPosition());
  EXPECT_EQ(0, adSwitch.GetValueInt(S("AD_IS_ADMOB_ENABLE_ANDROID"), 1));
}

}  // namespace
