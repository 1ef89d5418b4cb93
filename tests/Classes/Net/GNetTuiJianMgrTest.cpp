/*
 * Runs the download chain of GNetTuiJianMgr against a loopback server and checks what each step
 * asks for, stores and refuses. The chain starts with config.xml, which also probes the servers,
 * then takes the entry list, the package name list and one icon after another; a step that fails
 * ends it. A test sets addresses and routes before it starts a manager, since init sends the first
 * request. The list of requests grows for a whole test, so counts after or inside a loop cover the
 * earlier rounds too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Classes/Net/GNetEventSender.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "NetFixture.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"

namespace {

using nettest::Reply;
using nettest::S;

// Begins and ends with a slash, so it joins a base without a last slash, such as /a, to a file
// name.
const char kPack[] = "/stylesheets/com.qm.frowlet/";
const char kConfig[] =
    "<PACKAGE_CODE_VERSION_ANDROID>7</PACKAGE_CODE_VERSION_ANDROID>\n<TUIJIAN_ICON_SCALE>1.5</"
    "TUIJIAN_ICON_SCALE>\n";
// Fields are split at |, and a value reads corner, x, y, package identifier. The identifier null
// marks a position without an icon. The _cn entries are for a device whose language is 1;
// tuijian1_cn has no value, and its key must still be stored.
const char kEntries[] =
    "version:3|tuijian0:padding_lefttop,10,-10,com.qm.one|tuijian1:padding_righttop,-100,-100,null"
    "|tuijian2:padding_rightbottom,-50,20,com.qm.three|tuijian0_cn:padding_lefttop,0,0,com.qm.cn"
    "|tuijian1_cn:|tuijian2_cn:padding_leftbottom,1,2,com.qm.cntwo";
const char kPacknames[] = "<com.qm.one>1</com.qm.one>\n";

class GNetTuiJianMgrTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    nettest::NetFixture::SetUp();
    TSingleton<GNetEventSender>::Instance()->setNetError(false);
    png = nettest::PngBytes(8, 8);
  }

  // Every file of a server at base ("/a" say) answers.
  void Serve(const std::string& base) {
    // A test that needs one different answer calls Route again for that path after Serve, and the
    // later answer is the one given.
    Route(base + kPack + "config.xml", kConfig);
    Route(base + kPack + "tuijian.txt", kEntries);
    Route(base + "/stylesheets/packnamelst.xml", kPacknames);
    Route(base + "/stylesheets/com.qm.one.png", png);
    Route(base + "/stylesheets/com.qm.three.png", png);
    Route(base + "/stylesheets/com.qm.cn.png", png);
    Route(base + "/stylesheets/com.qm.cntwo.png", png);
  }
  void Servers(const std::string& a, const std::string& b) {
    MakeWorld({{"TuiJianServerA", a}, {"TuiJianServerB", b}});
  }
  std::string Closed() {
    return "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/";
  }
  // Runs the whole chain of one start.
  void Start(GNetTuiJianMgr& mgr) {
    mgr.init();
    RunFrames();
  }
  int Count(const std::string& path) {
    int n = 0;
    for (const std::string& p : Asked()) n += p == path;
    return n;
  }
  // Every file under the writable root, relative to it.
  std::vector<std::string> SdFiles() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sd.path())) {
      if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), sd.path()).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  static bool HasLineStarting(const engine::log::Capture& cap, const std::string& start) {
    for (const std::string& line : cap.Texts()) {
      if (line.compare(0, start.size(), start) == 0) return true;
    }
    return false;
  }

  std::string png;
};

TEST_F(GNetTuiJianMgrTest, EveryStepOfTheChainInOrder) {
  Servers(server.url("/a"), "");
  Serve("/a");
  GNetTuiJianMgr mgr;
  engine::log::Capture cap;
  Start(mgr);

  // The second entry is null, so com.qm.three follows com.qm.one directly. The order counts, as
  // each step waits for the one before it.
  std::vector<std::string> expected = {
      std::string("/a") + kPack + "config.xml", std::string("/a") + kPack + "tuijian.txt",
      "/a/stylesheets/packnamelst.xml", "/a/stylesheets/com.qm.one.png", "/a/stylesheets/com.qm.three.png"};
  EXPECT_EQ(expected, Asked());
  for (const nettest::Request& r : server.seen()) EXPECT_EQ("GET", r.method);
  EXPECT_TRUE(cap.Has("Available Priority Server : " + server.url("/a/")));
  EXPECT_TRUE(mgr.isServerChosen());
  EXPECT_TRUE(TSingleton<GNetEventSender>::Instance()->isNetOk());

  // Answers are kept as they came; the entries only by their values.
  EXPECT_EQ(kConfig, SdText("pack0/net_tuijian/config.xml"));
  EXPECT_EQ(kPacknames, SdText("pack0/net_tuijian/packnamelst.xml"));
  EXPECT_EQ(png, SdText("pack0/net_tuijian/com.qm.one.png"));
  EXPECT_EQ(png, SdText("pack0/net_tuijian/com.qm.three.png"));
  EXPECT_FALSE(OnSd("pack0/net_tuijian/tuijian.txt"));
  gm::Setting stored(S("pack0/net_tuijian/tuijian.xml"));
  EXPECT_EQ(3, stored.GetValueInt(S("version"), 0));
  EXPECT_STREQ("padding_lefttop,10,-10,com.qm.one", stored.GetValue(S("tuijian0"), S()).c_str());
  EXPECT_STREQ("padding_lefttop,0,0,com.qm.cn", stored.GetValue(S("tuijian0_cn"), S()).c_str());
  EXPECT_TRUE(stored.Contains(S("tuijian1_cn")));

  ASSERT_EQ(3, mgr.getTuiJianEntries().count());
  EXPECT_STREQ("padding_righttop,-100,-100,null", mgr.getTuiJianEntries()[1].c_str());
  ASSERT_EQ(2, mgr.getIconNames().count());

  // The package version reaches the saved world settings; the advertising switch keeps reading the
  // configuration of the start until the next one.
  EXPECT_EQ(7, world->GetSetting().GetValueInt(S("PACKAGE_CODE_VERSION"), 0));
  gm::Setting saved(S("pack0/config.xml"));
  EXPECT_EQ(7, saved.GetValueInt(S("PACKAGE_CODE_VERSION"), 0));
  EXPECT_EQ(7, mgr.DownloadConfigSetting().GetValueInt(S("PACKAGE_CODE_VERSION_ANDROID"), -1));
  // The two settings differ here: the download one holds the new file, the server one holds what
  // lay on disk at init, which had no scale.
  EXPECT_FALSE(mgr.ServerConfigSetting().Contains(S("TUIJIAN_ICON_SCALE")));

  // The next start reads what this one stored, and finds nothing newer.
  GNetTuiJianMgr next;
  // The stored version is 3 and the server offers 3 again, so this chain stops after the entry
  // list and the package names have still been asked for just once. The scale 1.5 comes from the
  // config.xml that the first run left on disk.
  Start(next);
  EXPECT_FLOAT_EQ(1.5f, next.getIconScale());
  EXPECT_STREQ("padding_lefttop,10,-10,com.qm.one", next.getTuiJianEntries()[0].c_str());
  EXPECT_EQ(1, Count("/a/stylesheets/packnamelst.xml"));
}

TEST_F(GNetTuiJianMgrTest, ServerBServesTheRunWhenAFails) {
  Servers(Closed(), server.url("/b/"));
  Serve("/b");
  GNetTuiJianMgr mgr;
  engine::log::Capture cap;
  Start(mgr);
  EXPECT_TRUE(cap.Has("fail response of event: 100"));
  EXPECT_TRUE(cap.Has("Available Priority Server : " + server.url("/b/")));
  EXPECT_EQ(server.url("/b/"), mgr.getCurServerPath().c_str());
  // B's config.xml, entry list, package names and two icons; what is sent to A's closed port never
  // shows up here.
  EXPECT_EQ(5u, Asked().size());
  for (const std::string& p : Asked()) EXPECT_EQ(0u, p.find("/b/")) << p;
  // The failed probe was above 1, so the flag went on; B's answers cleared it again.
  EXPECT_TRUE(TSingleton<GNetEventSender>::Instance()->isNetOk());
}

TEST_F(GNetTuiJianMgrTest, OnlyTheFirstProbeAnswerStartsTheChain) {
  Servers(server.url("/a/"), server.url("/b/"));
  Serve("/a");
  Serve("/b");
  GNetTuiJianMgr mgr;
  Start(mgr);
  EXPECT_EQ(1, Count("/a/stylesheets/com.qm.frowlet/config.xml"));
  EXPECT_EQ(1, Count("/b/stylesheets/com.qm.frowlet/config.xml"));
  // Either probe may be answered first, so the two counts are added: one entry list in total, from
  // whichever server won.
  EXPECT_EQ(1, Count("/a/stylesheets/com.qm.frowlet/tuijian.txt") +
                   Count("/b/stylesheets/com.qm.frowlet/tuijian.txt"));
  // Two probes, then one entry list, one package name list and two icons.
  EXPECT_EQ(6u, Asked().size());
}

TEST_F(GNetTuiJianMgrTest, ATraversalIdentifierIsNeverAFileNameNorAStoreLink) {
  Servers(server.url("/a/"), "");
  Serve("/a");
  Route("/a/stylesheets/com.qm.frowlet/tuijian.txt",
        "version:1|tuijian0:padding_lefttop,0,0,../../evil|tuijian1:padding_lefttop,0,0,com.qm.one"
        "|tuijian2:padding_leftbottom,0,0,..");
  // With this route a request for the bad name would get a real image. Stored beside the others it
  // would land at the writable root as evil.png, which the file list below would show.
  Route("/a/stylesheets/../../evil.png", png);
  std::vector<std::string> links;
  // The hook is a plain function pointer, so the lambda cannot capture links and reaches it
  // through a static.
  static std::vector<std::string>* s_links;
  s_links = &links;
  auto saved = GNetTuiJianMgr::ms_pfnGoStore;
  GNetTuiJianMgr::ms_pfnGoStore = [](const S& link) { s_links->push_back(link.c_str()); };

  GNetTuiJianMgr mgr;
  engine::log::Capture cap;
  Start(mgr);
  EXPECT_TRUE(cap.Has("net tuijian: refused package identifier of entry 0"));
  EXPECT_TRUE(cap.Has("net tuijian: refused package identifier of entry 2"));
  ASSERT_EQ(1, mgr.getIconNames().count());
  EXPECT_EQ(1, Count("/a/stylesheets/com.qm.one.png"));
  std::vector<std::string> files = {"pack0/config.xml", "pack0/net_tuijian/com.qm.one.png",
                                    "pack0/net_tuijian/config.xml", "pack0/net_tuijian/packnamelst.xml",
                                    "pack0/net_tuijian/tuijian.xml"};
  EXPECT_EQ(files, SdFiles());

  for (int i = 0; i < 3; ++i) mgr.onClickTuijianIndex(i);
  EXPECT_EQ(std::vector<std::string>{"market://details?id=com.qm.one"}, links);
  // The hook is shared, and the function now in it points at a local vector, so it must not
  // outlive this test.
  GNetTuiJianMgr::ms_pfnGoStore = saved;
}

TEST_F(GNetTuiJianMgrTest, ARefusedIconIsAFailedStepThatEndsTheChain) {
  // A valid image with zero bytes behind it, over the limit by the size of the image itself.
  std::string bigPng = png + std::string(GNetTuiJianMgr::kMaxIconBytes, '\0');
  std::string hugeHeader = png;
  // PNG keeps the width in four bytes from offset 16, highest first, so each unit at offset 18
  // counts 256 and 0x13 adds 4864. The header's checksum is left as it was, yet the refusal is for
  // the size, so the size is looked at before decoding.
  hugeHeader[16 + 2] = 0x13;  // width 0x1300 = 4864 pixels
  // The first 40 bytes of the image hold the signature and the whole header chunk, 8 and 25 bytes,
  // and stop inside the next chunk. The size can be read and the decoding fails.
  struct Case {
    std::string body;
    const char* why;
  } cases[] = {
      {"GIF89a\x01\x00\x01\x00", "not a PNG image"},    {"", "not a PNG image"},
      {hugeHeader, "not a PNG image of a usable size"}, {png.substr(0, 40), "PNG image does not decode"},
      {bigPng, "answer larger than 524288 bytes"},
  };
  for (const Case& c : cases) {
    // Without this the second round would find version 3 stored, take the entry list as nothing
    // new and never ask for an icon.
    std::filesystem::remove_all(SdFile("pack0/net_tuijian"));
    Servers(server.url("/a/"), "");
    Serve("/a");
    Route("/a/stylesheets/com.qm.one.png", c.body);
    TSingleton<GNetEventSender>::Instance()->setNetError(false);
    GNetTuiJianMgr mgr;
    engine::log::Capture cap;
    Start(mgr);
    EXPECT_TRUE(cap.Has("fail response of event: 0")) << c.why;
    EXPECT_TRUE(cap.Has(std::string("error buffer: ") + c.why)) << c.why;
    EXPECT_FALSE(OnSd("pack0/net_tuijian/com.qm.one.png")) << c.why;
    EXPECT_EQ(0, Count("/a/stylesheets/com.qm.three.png")) << c.why;
    // Icon 0 says nothing about the connection.
    EXPECT_TRUE(TSingleton<GNetEventSender>::Instance()->isNetOk()) << c.why;
  }
}

TEST_F(GNetTuiJianMgrTest, ABadConfigurationAnswerKeepsTheOldFile) {
  const std::string old = "<TUIJIAN_ICON_SCALE>2</TUIJIAN_ICON_SCALE>\n";
  // The last body has closed tags and is just too long: 65536 letters plus 7 bytes of tags.
  struct Case {
    std::string body;
    const char* why;
  } cases[] = {
      {"<broken", "error buffer: not a settings document ("},
      {"<html><body>busy", "error buffer: not a settings document ("},
      {"plain text", "error buffer: not a settings document ("},
      {"<a>" + std::string(GNetTuiJianMgr::kMaxConfigBytes, 'x') + "</a>",
       "error buffer: answer larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    testsupport::WriteFile(SdFile("pack0/net_tuijian/config.xml"), old);
    Servers(server.url("/a/"), "");
    Serve("/a");
    Route("/a/stylesheets/com.qm.frowlet/config.xml", c.body);
    GNetTuiJianMgr mgr;
    engine::log::Capture cap;
    Start(mgr);
    EXPECT_TRUE(cap.Has("fail response of event: 100")) << c.body.substr(0, 20);
    EXPECT_TRUE(HasLineStarting(cap, c.why)) << c.body.substr(0, 20);
    EXPECT_EQ(old, SdText("pack0/net_tuijian/config.xml"));
    EXPECT_FALSE(mgr.isServerChosen());
    EXPECT_FALSE(world->GetSetting().Contains(S("PACKAGE_CODE_VERSION")));
    // The scale 2 was read from the old file at init, before the bad answer came.
    EXPECT_FLOAT_EQ(2.0f, mgr.getIconScale());
    EXPECT_FALSE(TSingleton<GNetEventSender>::Instance()->isNetOk());
  }
  EXPECT_EQ(0, Count("/a/stylesheets/com.qm.frowlet/tuijian.txt"));
}

TEST_F(GNetTuiJianMgrTest, AZeroByteEndsTheTextButTheFileKeepsEveryByte) {
  static const char kConfigWithZero[] = "<PACKAGE_CODE_VERSION_ANDROID>9</PACKAGE_CODE_VERSION_ANDROID>\0<x";
  static const char kEntriesWithZero[] =
      "version:2|tuijian0:padding_lefttop,0,0,com.qm.one\0|tuijian1:padding_lefttop,0,0,com.qm.three";
  // The length is given because a string built from the pointer alone would end at the zero byte.
  // The minus 1 drops the literal's own terminator.
  const std::string config(kConfigWithZero, sizeof kConfigWithZero - 1);
  Servers(server.url("/a/"), "");
  Serve("/a");
  Route("/a/stylesheets/com.qm.frowlet/config.xml", config);
  Route("/a/stylesheets/com.qm.frowlet/tuijian.txt",
        std::string(kEntriesWithZero, sizeof kEntriesWithZero - 1));
  GNetTuiJianMgr mgr;
  Start(mgr);
  EXPECT_EQ(config, SdText("pack0/net_tuijian/config.xml"));
  // The text is read up to the zero byte, so the broken tag behind it does not spoil the version.
  EXPECT_EQ(9, world->GetSetting().GetValueInt(S("PACKAGE_CODE_VERSION"), 0));
  ASSERT_EQ(1, mgr.getIconNames().count());
  EXPECT_STREQ("com.qm.one", mgr.getIconNames()[0].c_str());
  // tuijian1 stood behind the zero byte and was never read.
  EXPECT_TRUE(mgr.getTuiJianEntries()[1].empty());
}

TEST_F(GNetTuiJianMgrTest, EntriesThatAreNotNewerOrRefusedChangeNothing) {
  const std::string stored = "<version>3</version>\n<tuijian0>padding_lefttop,0,0,com.qm.old</tuijian0>\n";
  // The first answer has the stored version 3 and so is not newer. The second has 9, which is
  // newer, but its ErrorString field gets the whole answer refused.
  for (const char* answer : {"version:3|tuijian0:padding_lefttop,0,0,com.qm.one",
                             "version:9|ErrorString:later|tuijian0:padding_lefttop,0,0,com.qm.one"}) {
    testsupport::WriteFile(SdFile("pack0/net_tuijian/tuijian.xml"), stored);
    Servers(server.url("/a/"), "");
    Serve("/a");
    Route("/a/stylesheets/com.qm.frowlet/tuijian.txt", answer);
    GNetTuiJianMgr mgr;
    Start(mgr);
    EXPECT_EQ(stored, SdText("pack0/net_tuijian/tuijian.xml")) << answer;
    EXPECT_STREQ("padding_lefttop,0,0,com.qm.old", mgr.getTuiJianEntries()[0].c_str());
  }
  EXPECT_EQ(0, Count("/a/stylesheets/packnamelst.xml"));
}

TEST_F(GNetTuiJianMgrTest, AChineseDeviceTakesTheCnEntriesAndStoresAllSix) {
  // Set before the manager starts, as the language picks between tuijian0 and tuijian0_cn. The
  // director is shared, so the last line of the test sets it back to 0.
  engine::Director::getInstance()->setCurrentLanguage(1);
  Servers(server.url("/a/"), "");
  Serve("/a");
  GNetTuiJianMgr mgr;
  Start(mgr);
  EXPECT_STREQ("padding_lefttop,0,0,com.qm.cn", mgr.getTuiJianEntries()[0].c_str());
  EXPECT_TRUE(mgr.getTuiJianEntries()[1].empty());
  EXPECT_EQ(1, Count("/a/stylesheets/com.qm.cn.png"));
  EXPECT_EQ(1, Count("/a/stylesheets/com.qm.cntwo.png"));
  EXPECT_EQ(0, Count("/a/stylesheets/com.qm.one.png"));
  gm::Setting stored(S("pack0/net_tuijian/tuijian.xml"));
  EXPECT_STREQ("padding_rightbottom,-50,20,com.qm.three", stored.GetValue(S("tuijian2"), S()).c_str());
  engine::Director::getInstance()->setCurrentLanguage(0);
}

TEST_F(GNetTuiJianMgrTest, AFailedWriteEndsTheChain) {
  struct Case {
    const char* file;  // the download that cannot be written
    const char* next;  // the step that must not follow
  } cases[] = {
      {"config.xml", "/a/stylesheets/com.qm.frowlet/tuijian.txt"},
      {"packnamelst.xml", "/a/stylesheets/com.qm.one.png"},
      {"com.qm.one.png", "/a/stylesheets/com.qm.three.png"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(SdFile("pack0/net_tuijian"));
    // A folder where the file should go: the commit cannot replace it.
    const std::string name = std::string("pack0/net_tuijian/") + c.file;
    // A folder with something in it cannot be replaced by a file, hence the x inside.
    std::filesystem::create_directories(SdFile(name + "/x"));
    Servers(server.url("/a/"), "");
    Serve("/a");
    // Asked() also holds the requests of earlier rounds, so the search below starts behind them.
    const size_t before = Asked().size();
    GNetTuiJianMgr mgr;
    engine::log::Capture cap;
    Start(mgr);
    EXPECT_TRUE(cap.Has("net tuijian: cannot write " + name)) << c.file;
    const std::vector<std::string> asked = Asked();
    EXPECT_EQ(asked.end(), std::find(asked.begin() + before, asked.end(), c.next)) << c.file;
    // A write that fails must not leave its temporary file behind.
    EXPECT_FALSE(OnSd(name + ".tmp")) << c.file;
  }
}

TEST_F(GNetTuiJianMgrTest, AnEmptyAddressSendsNothing) {
  Servers("", "");
  GNetTuiJianMgr mgr;
  mgr.init();
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());
  // The stores are there, empty, for the advertising switch and the panel.
  EXPECT_TRUE(mgr.ServerConfigSetting().IsValid());
  EXPECT_EQ(1, mgr.ServerConfigSetting().GetValueInt(S("AD_IS_ADMOB_ENABLE_ANDROID"), 1));
  EXPECT_TRUE(OnSd("pack0/net_tuijian/tuijian.xml"));
  EXPECT_TRUE(mgr.PacknameLstSetting().IsValid());
}

TEST_F(GNetTuiJianMgrTest, AnAnswerAfterTheManagerIsGoneIsDropped) {
  nettest::HeldServer held(kConfig);
  Servers(held.url("/"), "");
  GNetTuiJianMgr* mgr = new GNetTuiJianMgr();
  engine::log::Capture cap;
  mgr->init();
  // Without the wait the manager could be gone before its request reached the server, and no late
  // answer would be tested.
  ASSERT_TRUE(held.WaitForRequest());
  delete mgr;
  held.LetGo();
  RunFrames();
  EXPECT_EQ(0u, engine::http::HttpClient::getInstance()->outstanding());
  EXPECT_FALSE(cap.Has("Available Priority Server : " + held.url("/")));
  // The held answer is a good configuration, so it is the missing manager that keeps it off the
  // disk.
  EXPECT_NE(kConfig, SdText("pack0/net_tuijian/config.xml"));
}

}  // namespace
