/*
 * Checks how icons get onto a layer and what a tap on one does, first for the downloaded entries
 * of GNetTuiJianMgr and then for the built-in list of TuiJianStaticData. Nothing comes from a
 * server: a test writes the entries, the scale and the icon files where a download would leave
 * them, and then calls init, which reads them. addTuiJianOnLayer turns the entries into menus on
 * the fixture's layer. Taps end in the store hook, which the fixture swaps for a function that
 * records the link.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Net/TuiJianStaticData.h"
#include "Classes/Sprite/GSeed.h"
#include "NetFixture.h"
#include "core/gmSetting.h"
#include "core/gmTimer.h"
#include "engine/log/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItem.h"
#include "engine/nodes/Layer.h"
#include "engine/storage/FileUtils.h"

namespace {

using nettest::S;

// The hook is a plain function pointer and cannot carry the fixture along, so RecordLink finds the
// test's list here. It points into the fixture, so it is good only while that lives.
std::vector<std::string>* s_links = nullptr;
void RecordLink(const S& link) {
  s_links->push_back(link.c_str());
}

// A screen that answers the built-in icons by tag, as the main menu does.
class Screen : public engine::Layer {
 public:
  void onIcon(engine::Ref* sender) {
    TSingleton<TuiJianStaticData>::Instance()->GoStorePage(static_cast<engine::Node*>(sender)->getTag());
  }
};

class GNetTuiJianPanelTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    nettest::NetFixture::SetUp();
    MakeWorld({});
    png = nettest::PngBytes(20, 10);
    layer = engine::Layer::create();
    // Matched by the release in TearDown; the layer has no parent that would hold it.
    layer->retain();
    s_links = &links;
    m_savedGoStore = GNetTuiJianMgr::ms_pfnGoStore;
    GNetTuiJianMgr::ms_pfnGoStore = &RecordLink;
  }
  void TearDown() override {
    GNetTuiJianMgr::ms_pfnGoStore = m_savedGoStore;
    layer->release();
    nettest::NetFixture::TearDown();
  }

  // The stored entries (version 5) and the start-up configuration's icon scale.
  void Store(const std::vector<std::string>& entries, const std::string& scale = "") {
    // Entry i is stored under the key tuijian followed by i. With no scale given, config.xml is
    // left as it is.
    std::string xml = "<version>5</version>\n";
    for (size_t i = 0; i < entries.size(); ++i)
      xml += "<tuijian" + std::to_string(i) + ">" + entries[i] + "</tuijian" + std::to_string(i) + ">\n";
    testsupport::WriteFile(SdFile("pack0/net_tuijian/tuijian.xml"), xml);
    if (!scale.empty())
      testsupport::WriteFile(SdFile("pack0/net_tuijian/config.xml"),
                             "<TUIJIAN_ICON_SCALE>" + scale + "</TUIJIAN_ICON_SCALE>\n");
  }
  void Downloaded(const std::string& identifier) {
    testsupport::WriteFile(SdFile("pack0/net_tuijian/" + identifier + ".png"), png);
  }
  // A menu's tag is 9357 plus the entry's position, so entry 1 is found under 9358. Null when that
  // position has no menu.
  engine::Menu* MenuAt(int i) { return dynamic_cast<engine::Menu*>(layer->getChildByTag(9357 + i)); }
  int Version() {
    gm::Setting stored(S("pack0/net_tuijian/tuijian.xml"));
    // The default -1 tells a missing version from one that was reset to 0.
    return stored.GetValueInt(S("version"), -1);
  }

  std::string png;
  engine::Layer* layer = nullptr;
  std::vector<std::string> links;

 private:
  void (*m_savedGoStore)(const S&) = nullptr;
};

TEST_F(GNetTuiJianPanelTest, OneMenuPerUsableEntryWithItsTagZAndScale) {
  Store({"padding_lefttop,10,-10,com.qm.one", "padding_rightbottom,-50,20,com.qm.two",
         "padding_righttop,-100,-100,null"});
  Downloaded("com.qm.one");
  Downloaded("com.qm.two");
  GNetTuiJianMgr mgr;
  mgr.init();
  engine::log::Capture cap;
  mgr.addTuiJianOnLayer(layer);

  EXPECT_EQ(2u, layer->getChildrenCount());
  for (int i = 0; i < 2; ++i) {
    engine::Menu* menu = MenuAt(i);
    ASSERT_NE(nullptr, menu) << i;
    EXPECT_EQ(GNetTuiJianMgr::kIconMenuZ, menu->getZOrder());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FLOAT_EQ(1.0f, menu->getScale());
    ASSERT_EQ(1u, menu->getChildrenCount());
    // The item keeps the entry's position as its tag and sits at the menu's origin; the menu
    // carries the place on the screen.
    EXPECT_EQ(i, menu->getChildren()[0]->getTag());
    EXPECT_EQ(engine::Vec2(0, 0), menu->getChildren()[0]->getPosition());
  }
  EXPECT_EQ(nullptr, MenuAt(2));
  // The visible area is 1280 by 720. Left top gives 0 + 10 and 720 - 10, right bottom gives 1280 -
  // 50 and 0 + 20.
  EXPECT_EQ(engine::Vec2(10, 710), MenuAt(0)->getPosition());
  EXPECT_EQ(engine::Vec2(1230, 20), MenuAt(1)->getPosition());
  const std::string full = gm::Archive::GetFullWritePath(S("pack0/net_tuijian/com.qm.one.png")).c_str();
  EXPECT_TRUE(cap.Has("net tuijian info: check file on sd"));
  EXPECT_TRUE(cap.Has(full));
  EXPECT_EQ(2, cap.Count("file exit"));

  // Again on the same layer: the menus are replaced, not doubled.
  mgr.addTuiJianOnLayer(layer);
  EXPECT_EQ(2u, layer->getChildrenCount());
  mgr.addTuiJianOnLayer(nullptr);
}

TEST_F(GNetTuiJianPanelTest, CornersOffsetsAndScale) {
  // Offsets are multiplied by the scale, added to the corner and then cut toward zero. With -3 and
  // 1.5 the offset is -4.5: x is 0 - 4.5, cut to -4, and y is 720 - 4.5 = 715.5, cut to 715.
  // Cutting the offset first would give 716.
  struct Case {
    const char* entry;
    const char* scale;
    float x, y, s;
  } cases[] = {
      {"padding_righttop,-100,-100,com.qm.one", "1.0", 1180, 620, 1.0f},
      {"padding_leftbottom,33,0,com.qm.one", "1.5", 49, 0, 1.5f},
      {"padding_lefttop,-3,-3,com.qm.one", "1.5", -4, 715, 1.5f},
      {"padding_rightbottom,0,0,com.qm.one", "2", 1280, 0, 2.0f},
      // A scale that is no finite number above 0 keeps 1.
      {"padding_leftbottom,5,5,com.qm.one", "nan", 5, 5, 1.0f},
      {"padding_leftbottom,5,5,com.qm.one", "inf", 5, 5, 1.0f},
      {"padding_leftbottom,5,5,com.qm.one", "-2", 5, 5, 1.0f},
      {"padding_leftbottom,5,5,com.qm.one", "0", 5, 5, 1.0f},
      // Offsets from the server are clamped before they become whole numbers.
      {"padding_rightbottom,2147483647,-2147483648,com.qm.one", "1e30", static_cast<float>(INT_MAX),
       static_cast<float>(INT_MIN), 1e30f},
      // A corner we do not know: the icon stands at the visible origin.
      {"padding_middle,40,40,com.qm.one", "1", 0, 0, 1.0f},
  };
  Downloaded("com.qm.one");
  for (const Case& c : cases) {
    // The files must be written before init, so each case gets a new manager that reads them.
    Store({c.entry}, c.scale);
    GNetTuiJianMgr mgr;
    mgr.init();
    mgr.addTuiJianOnLayer(layer);
    ASSERT_NE(nullptr, MenuAt(0)) << c.entry;
    EXPECT_EQ(engine::Vec2(c.x, c.y), MenuAt(0)->getPosition()) << c.entry << " " << c.scale;
    EXPECT_FLOAT_EQ(c.s, MenuAt(0)->getScale()) << c.entry << " " << c.scale;
  }
}

TEST_F(GNetTuiJianPanelTest, TheShippedIconStandsInAndWithoutAnyTheVersionIsReset) {
  // This icon lies in the package and not under the writable root: the search there fails and is
  // logged, and the shipped file is used.
  testsupport::WriteFile(package.file("pack0/net_tuijian/com.qm.shipped.png"), png);
  Store({"padding_lefttop,0,0,com.qm.shipped"});
  GNetTuiJianMgr mgr;
  mgr.init();
  engine::log::Capture cap;
  mgr.addTuiJianOnLayer(layer);
  EXPECT_NE(nullptr, MenuAt(0));
  EXPECT_TRUE(cap.Has("file not find"));
  EXPECT_EQ(5, Version());

  // The first icon is in neither place. The second still gets its menu, but the stored version
  // drops from 5 to 0, so a server list with version 5 counts as newer again.
  Store({"padding_lefttop,0,0,com.qm.nowhere", "padding_lefttop,0,0,com.qm.one"});
  Downloaded("com.qm.one");
  GNetTuiJianMgr missing;
  missing.init();
  missing.addTuiJianOnLayer(layer);
  EXPECT_NE(nullptr, MenuAt(1));
  EXPECT_EQ(0, Version());
}

TEST_F(GNetTuiJianPanelTest, ACorruptIconOnDiskOrABadEntryGetsNoIcon) {
  // The signature is right and what follows is not, so the file is found but cannot be decoded.
  testsupport::WriteFile(SdFile("pack0/net_tuijian/com.qm.broken.png"), "\x89PNG\r\n\x1a\nrubbish");
  Store({"padding_lefttop,0,0,com.qm.broken", "padding_lefttop,0,0", "padding_lefttop,0,0,../../x"});
  GNetTuiJianMgr mgr;
  mgr.init();
  engine::log::Capture cap;
  mgr.addTuiJianOnLayer(layer);
  EXPECT_EQ(0u, layer->getChildrenCount());
  EXPECT_TRUE(cap.Has("net tuijian: icon of entry 0 does not load"));
  EXPECT_TRUE(cap.Has("net tuijian: refused package identifier of entry 2"));
  // A file that is there but broken does not reset the version, unlike a missing one.
  EXPECT_EQ(5, Version());
}

TEST_F(GNetTuiJianPanelTest, ATapOpensTheStorePageOfTheEntryNowAtThatPosition) {
  Store({"padding_lefttop,0,0,com.qm.one", "padding_lefttop,0,0,com.qm.two"});
  Downloaded("com.qm.one");
  Downloaded("com.qm.two");
  GNetTuiJianMgr mgr;
  mgr.init();
  mgr.addTuiJianOnLayer(layer);
  ASSERT_NE(nullptr, MenuAt(1));
  engine::MenuItem* item = dynamic_cast<engine::MenuItem*>(MenuAt(1)->getChildren()[0]);
  ASSERT_NE(nullptr, item);
  item->activate();
  EXPECT_EQ(std::vector<std::string>{"market://details?id=com.qm.two"}, links);

  // Out of range, malformed or "null": nothing.
  for (int index : {-1, 2, 99}) mgr.onClickTuijianIndex(index);
  EXPECT_EQ(1u, links.size());

  // Icons outlive a manager that is gone: a tap then does nothing.
  GNetTuiJianMgr* gone = new GNetTuiJianMgr();
  gone->init();
  gone->addTuiJianOnLayer(layer);
  delete gone;
  // The second manager's call replaced the menus, so this item belongs to the manager just
  // deleted, and its callback must not reach into it.
  dynamic_cast<engine::MenuItem*>(MenuAt(0)->getChildren()[0])->activate();
  EXPECT_EQ(1u, links.size());
}

TEST_F(GNetTuiJianPanelTest, BuiltInListAndItsRowOfIcons) {
  TuiJianStaticData* data = TSingleton<TuiJianStaticData>::Instance();
  // The count includes slot 0, which has no name; the names are in slots 1 to 21.
  EXPECT_EQ(22, data->getCount());
  EXPECT_TRUE(data->getPackageName(0).empty());
  EXPECT_TRUE(data->getPackageName(22).empty());
  EXPECT_TRUE(data->getPackageName(49).empty());
  EXPECT_TRUE(data->getPackageName(50).empty());
  for (int slot = 1; slot <= 21; ++slot) EXPECT_FALSE(data->getPackageName(slot).empty()) << slot;
  const int picks[5] = {4, 8, 10, 0, 0};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(picks[n], data->getPickIndex(n));

  // The game's own icons; the row seeds the game's generator with the clock's milliseconds.
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  gm::Timer::SetTimeSource([] { return int64_t(2500000000); });
  // A different seed first, so that 2500 can only come from addToLayer. The time source counts
  // nanoseconds, and 2500000000 of them are 2500 milliseconds.
  GSeed::Set(1);
  Screen* screen = new Screen();
  data->addToLayer(screen, ENGINE_MENU_SELECTOR(Screen::onIcon));
  EXPECT_EQ(2500u, GSeed::Get());
  ASSERT_EQ(1u, screen->getChildrenCount());
  engine::Menu* menu = dynamic_cast<engine::Menu*>(screen->getChildren()[0]);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(1, menu->getZOrder());
  ASSERT_EQ(3u, menu->getChildrenCount());
  // The choice follows from the seed, so with 2500 the row is the same on every run.
  const int tags[3] = {6, 21, 10};
  for (int n = 0; n < 3; ++n) {
    engine::MenuItem* item = dynamic_cast<engine::MenuItem*>(menu->getChildren()[n]);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(tags[n], item->getTag());
    const engine::Size size = item->getContentSize();
    // Counted from the right edge: a margin of 30, half an icon, then one and a half widths per
    // step. An icon 100 wide would stand at 1200, 1050 and 900.
    EXPECT_FLOAT_EQ(static_cast<float>(1280 - 30 - size.width / 2 - 1.5 * size.width * n),
                    item->getPositionX());
    EXPECT_FLOAT_EQ(20 + size.height / 2, item->getPositionY());
    EXPECT_FLOAT_EQ(1.2f, item->getScale());
  }
  // The second item is slot 21. The tap goes through Screen::onIcon to GoStorePage and ends in the
  // recorded link.
  dynamic_cast<engine::MenuItem*>(menu->getChildren()[1])->activate();
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ("market://details?id=" + std::string(data->getPackageName(21).c_str()), links[0]);
  data->GoStorePage(30);
  data->GoStorePage(0);
  EXPECT_EQ(1u, links.size());
  screen->release();

  // Without icon 21 the row ends after the first icon.
  testsupport::WriteFile(package.file("data/res/img/tuijianicon/6.png"), png);
  // Icon 10 has a file as well, so a row that skipped the gap would show a second item.
  testsupport::WriteFile(package.file("data/res/img/tuijianicon/10.png"), png);
  engine::FileUtils::getInstance()->setPackageRoot(package.path());
  // Images loaded from the first package root must be forgotten, or icon 21 could still come from
  // memory.
  engine::TextureCache::getInstance()->removeAllTextures();
  // A clock at 0 gives the generator's fresh-process seed.
  gm::Timer::SetTimeSource([] { return int64_t(0); });
  Screen* bare = new Screen();
  data->addToLayer(bare, ENGINE_MENU_SELECTOR(Screen::onIcon));
  EXPECT_EQ(GSeed::kStart, GSeed::Get());
  ASSERT_EQ(1u, bare->getChildrenCount());
  EXPECT_EQ(1u, bare->getChildren()[0]->getChildrenCount());
  bare->release();
  // Clock and seed are shared by the whole process, so both are put back for the tests that
  // follow.
  gm::Timer::SetTimeSource(nullptr);
  GSeed::Set(GSeed::kStart);
}

}  // namespace
