// The about panel: its layout and text, the back button that hides it on the first touch phase, the
// panel's place on screens of several shapes, and a missing layout.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Screens/AboutLayer.h"
#include "core/gmInternational.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "support/GameHarness.h"

namespace {

typedef gm::TStringBase<char> S;

class AboutLayerTest : public ::testing::Test {
 protected:
  // The panel needs no game: the director and a scene of its own.
  void SetUp() override {
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    game.Frame();
    ASSERT_EQ(testsupport::GameHarness::RunningScene(), scene);
  }
  AboutLayer* MakeInScene() {
    AboutLayer* about = AboutLayer::create();
    if (about) scene->addChild(about, 10);
    return about;
  }
  static void SetFrame(float width, float height) {
    engine::Director::getInstance()->setFrameSize(width, height);
  }
  std::string Text(AboutLayer* about) {
    return about->m_pTextLabel ? about->m_pTextLabel->getStringValue() : "<none>";
  }

  testsupport::GameHarness game;
  engine::Scene* scene = nullptr;
};

TEST_F(AboutLayerTest, ItsLayoutGivesTheTextLabelThePanelAndTheBackButton) {
  AboutLayer* about = MakeInScene();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(AboutLayer::sme, about);
  ASSERT_NE(about->m_pLayoutGroup, nullptr);
  EXPECT_EQ(about->getChildByTag(100), about->m_pLayoutGroup);
  EXPECT_EQ(about->m_pLayoutGroup->getZOrder(), 1);
  ASSERT_NE(about->m_pTextLabel, nullptr);
  ASSERT_NE(about->m_pPanel, nullptr);
  EXPECT_EQ(about->m_pPanel->getName(), "Panel");
  engine::ui::Widget* back = about->m_pLayoutGroup->getWidgetByName("backButton");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->hasTouchEventListener());
  EXPECT_FALSE(game.log().Has("AboutLayer create"));
}

TEST_F(AboutLayerTest, ShowPutsTheAboutTextUpAndTheBackButtonHidesOnItsFirstPhase) {
  AboutLayer* about = MakeInScene();
  ASSERT_NE(about, nullptr);
  about->hide();
  gm::International::ms_TransMap[S("AboutContext")] = S("Made on the reef\nby the diving team");
  about->show();
  EXPECT_EQ(Text(about), "Made on the reef\nby the diving team");
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(about->m_pLayoutGroup->isVisible());
  EXPECT_TRUE(about->m_pLayoutGroup->isTouchEnabled());

  const engine::Vec2 at =
      testsupport::GameHarness::CentreOf(about->m_pLayoutGroup->getWidgetByName("backButton"));
  game.TouchDown(0, at);
  EXPECT_FALSE(about->isVisible());
  EXPECT_FALSE(about->m_pLayoutGroup->isVisible());
  EXPECT_FALSE(about->m_pLayoutGroup->isTouchEnabled());
  game.TouchUp(0, at);
  EXPECT_FALSE(about->isVisible());

  // Without its entry the key stands for itself.
  gm::International::ms_TransMap.clear();
  about->show();
  EXPECT_EQ(Text(about), "AboutContext");
}

TEST_F(AboutLayerTest, ThePanelIsPlacedByTheScreensShape) {
  // The design is 720 high with a fixed height: a frame of w x h shows 720 w / h by 720.
  struct Case {
    float frameWidth, frameHeight;
    float x;
  } cases[] = {
      {2340, 1080, 240},  // 1560 wide, 2.17: 100 + (1560 - 1280) / 2
      {1280, 720, 100},   // 1280 wide, 1.78: 100 + 0
      {1152, 720, 36},    // 1152 wide, 1.6: (1152 - 1080) / 2
      {960, 640, 0},      // 1080 wide, 1.5: (1080 - 1080) / 2
      {1024, 768, 0},     // 960 wide, 1.33: left where the layout put it
  };
  for (const Case& c : cases) {
    SetFrame(c.frameWidth, c.frameHeight);
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    AboutLayer* about = AboutLayer::create();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->m_pPanel, nullptr);
    EXPECT_NEAR(about->m_pPanel->getPositionX(), origin.x + c.x, 0.01f)
        << c.frameWidth << "x" << c.frameHeight;
    EXPECT_NEAR(about->m_pPanel->getPositionY(), origin.y, 0.01f) << c.frameWidth << "x" << c.frameHeight;
  }
}

// A package without the panel's layout.
TEST(AboutLayerWithoutLayout, IsAnEmptyLayer) {
  testsupport::GameHarness scratch{testsupport::GameHarness::ScratchPackage()};
  AboutLayer* about = AboutLayer::create();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(scratch.log().Has("Layout data/Export/AboutLayer.json not loaded: cannot read the file"));
  EXPECT_EQ(about->m_pLayoutGroup, nullptr);
  EXPECT_EQ(about->m_pTextLabel, nullptr);
  EXPECT_EQ(about->m_pPanel, nullptr);
  about->show();
  EXPECT_TRUE(about->isVisible());
  about->hide();
  EXPECT_FALSE(about->isVisible());
}

}  // namespace
