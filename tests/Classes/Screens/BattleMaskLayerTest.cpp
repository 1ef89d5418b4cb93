// The darkness mask: its grid over the visible area (capped on huge screens), the clear circle of a
// lit point and its widening with fish in the nets, the fade-in while the hero is far from the goal
// early in a stage, the lights on the hero and the goal through the camera, a missing picture and
// a missing stage.

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleMaskLayer.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/Stage/StageTestSupport.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmSingleton.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "support/GameHarness.h"

namespace {

using stagetest::BareSprite;

class MaskStage : public GStage {
 public:
  CSpriteEngineCenter* getSpriteEngineCenter() override { return nullptr; }
};

int Opacity(const BattleMaskLayer* mask, int row, int column) {
  const engine::Sprite* cell = mask->getCell(row, column);
  return cell ? cell->getOpacity() : -1;
}

class BattleMaskLayerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CFactory::spc = nullptr;
    CSpriteEngineCenter::transmit.removeAll();
    TSingleton<GStageMgr>::Instance()->m_pCurStage = nullptr;
  }
  BattleMaskLayer* Make() {
    BattleMaskLayer* mask = BattleMaskLayer::create();
    if (mask) mask->retain();
    made.push_back(mask);
    return mask;
  }
  ~BattleMaskLayerTest() override {
    for (BattleMaskLayer* mask : made)
      if (mask) mask->release();
  }

  testsupport::GameHarness game;
  std::vector<BattleMaskLayer*> made;
};

TEST_F(BattleMaskLayerTest, DarkCellsCoverTheVisibleArea) {
  // The launcher's 960 x 640 view shows 1080 x 720: 1080 / 30 + 1 columns, 720 / 30 + 1 rows.
  BattleMaskLayer* mask = Make();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(BattleMaskLayer::sme, mask);
  EXPECT_EQ(nw, 37);
  EXPECT_EQ(nh, 25);
  EXPECT_EQ(mask->getChildren().size(), 37u * 25u);
  const engine::Sprite* corner = mask->getCell(24, 36);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->getPosition(), engine::Vec2(30 * 36, 30 * 24));
  // The 8-pixel picture stretched to 30 x 30.
  EXPECT_FLOAT_EQ(corner->getScaleX(), 30.0f / 8);
  EXPECT_FLOAT_EQ(corner->getScaleY(), 30.0f / 8);
  for (int i = 0; i < nh; ++i)
    for (int j = 0; j < nw; ++j) ASSERT_EQ(Opacity(mask, i, j), 200) << i << "," << j;
  EXPECT_EQ(mask->getCell(25, 0), nullptr);
  EXPECT_EQ(mask->getCell(0, 37), nullptr);
  EXPECT_EQ(mask->getCell(-1, 0), nullptr);
}

TEST_F(BattleMaskLayerTest, AHugeScreenGetsAtMostAThousandColumns) {
  // 50000 x 640 shows 56250 x 720: 1876 columns wanted, 1000 made.
  engine::Director::getInstance()->setFrameSize(50000, 640);
  BattleMaskLayer* mask = Make();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(nw, BattleMaskLayer::kMaxColumns);
  EXPECT_EQ(nh, 25);
  EXPECT_NE(mask->getCell(24, 999), nullptr);
  EXPECT_EQ(mask->getCell(0, 1000), nullptr);
  EXPECT_EQ(mask->getChildren().size(), 1000u * 25u);
}

TEST_F(BattleMaskLayerTest, ALitPointClearsACircleThatFishWiden) {
  // Cell (i, j) stands at (30 j, 30 i); the light is on cell (10, 10) at (300, 300).
  struct Case {
    int fish;
    int row, column;
    int opacity;
  } cases[] = {
      {0, 10, 10, 30},                    // sqrt(1) * 30
      {0, 10, 13, 94},                    // three cells along one axis: sqrt(10) * 30
      {0, 13, 10, 94},  {0, 11, 11, 51},  // sqrt(3) * 30
      {0, 10, 17, 200},                   // sqrt(50) * 30, no darker than the darkness
      {3, 10, 13, 64},                    // bonus 1: (sqrt(10) - 1) * 30
      {4, 10, 13, 34},                    // bonus 2
      {8, 10, 12, 0},                     // bonus 3: sqrt(5) - 3 is below 0
      {8, 12, 12, 0},                     // sqrt(9) - 3
      {8, 10, 13, 4},                     // (sqrt(10) - 3) * 30
      {8, 10, 16, 92},                    // (sqrt(37) - 3) * 30
  };
  for (const Case& c : cases) {
    BattleMaskLayer* mask = Make();
    ASSERT_NE(mask, nullptr);
    mask->LightUpPoint(300, 300, c.fish);
    EXPECT_EQ(Opacity(mask, c.row, c.column), c.opacity)
        << c.fish << " fish, cell " << c.row << "," << c.column;
  }
  // A second light only ever clears more.
  BattleMaskLayer* mask = Make();
  mask->LightUpPoint(300, 300, 8);
  mask->LightUpPoint(300, 300, 0);
  EXPECT_EQ(Opacity(mask, 10, 12), 0);
  EXPECT_EQ(Opacity(mask, 10, 13), 4);
  mask->LightUpPoint(390, 300, 0);
  EXPECT_EQ(Opacity(mask, 10, 13), 4);
  mask->LightUpPoint(900, 600, 0);
  EXPECT_EQ(Opacity(mask, 20, 30), 30);
}

TEST_F(BattleMaskLayerTest, TheUpdateFadesInThenLightsTheHeroAndTheGoal) {
  ASSERT_NE(game.MakeBattleScene(), nullptr);
  game.Frame();
  BattleLayer* battle = BattleLayer::sme;
  ASSERT_NE(battle, nullptr);
  BattleMaskLayer* mask = Make();
  ASSERT_NE(mask, nullptr);

  // Nothing without a hero.
  mask->getCell(0, 0)->setOpacity(17);
  mask->UpdateUI();
  EXPECT_EQ(Opacity(mask, 0, 0), 17);

  // The camera shows the map from (100, 50): the hero at map (400, 350) is on cell (10, 10), the
  // goal 300 right and 90 up on cell (13, 20). A second goal further on is not the first.
  battle->m_vCameraPos = vq::Vector3(100, 50, 0);
  BareSprite hero(TYPE_SPC, JOB_SPC);
  hero.m_vPos = vq::Vector3(400, 350, 0);
  BareSprite other(TYPE_NPC, JOB_SPC);
  other.m_vPos = vq::Vector3(160, 410, 0);
  BareSprite goal(TYPE_NPC, JOB_TRANSFER_PASS);
  goal.m_vPos = vq::Vector3(700, 440, 0);
  BareSprite later(TYPE_NPC, JOB_TRANSFER_PASS);
  later.m_vPos = vq::Vector3(1000, 650, 0);
  CFactory::spc = &hero;
  for (BareSprite* s : {&other, &goal, &later}) CSpriteEngineCenter::transmit.addElement(s);
  MaskStage stage;
  TSingleton<GStageMgr>::Instance()->m_pCurStage = &stage;

  // d = sqrt(300^2 + 90^2 + 1) / 3 = 104.40: until the stage has run that many updates the whole
  // mask takes 200 x count / d.
  struct Case {
    long long count;
    int all;
  } fades[] = {{0, 0}, {30, 57}, {104, 199}};
  for (const Case& c : fades) {
    stage.m_llUpdateCount = c.count;
    mask->UpdateUI();
    EXPECT_EQ(Opacity(mask, 10, 10), c.all) << c.count;
    EXPECT_EQ(Opacity(mask, 0, 0), c.all) << c.count;
    EXPECT_EQ(Opacity(mask, 13, 20), c.all) << c.count;
  }

  stage.m_llUpdateCount = 105;
  mask->UpdateUI();
  EXPECT_EQ(Opacity(mask, 10, 10), 30);   // the hero
  EXPECT_EQ(Opacity(mask, 10, 13), 94);   // three cells right of the hero
  EXPECT_EQ(Opacity(mask, 13, 20), 30);   // the goal
  EXPECT_EQ(Opacity(mask, 13, 17), 94);   // three cells left of the goal
  EXPECT_EQ(Opacity(mask, 20, 30), 200);  // the later goal is not lit
  EXPECT_EQ(Opacity(mask, 0, 0), 200);

  // Without a goal only the hero is lit, whatever the count.
  CSpriteEngineCenter::transmit.removeAll();
  stage.m_llUpdateCount = 0;
  mask->UpdateUI();
  EXPECT_EQ(Opacity(mask, 10, 10), 30);
  EXPECT_EQ(Opacity(mask, 13, 20), 200);
}

TEST_F(BattleMaskLayerTest, WithoutARunningStageTheFadeIsSkipped) {
  ASSERT_NE(game.MakeBattleScene(), nullptr);
  game.Frame();
  ASSERT_NE(BattleLayer::sme, nullptr);
  BattleLayer::sme->m_vCameraPos = vq::Vector3(0, 0, 0);
  BattleMaskLayer* mask = Make();
  ASSERT_NE(mask, nullptr);
  BareSprite hero(TYPE_SPC, JOB_SPC);
  hero.m_vPos = vq::Vector3(300, 300, 0);
  BareSprite goal(TYPE_NPC, JOB_TRANSFER_PASS);
  goal.m_vPos = vq::Vector3(600, 390, 0);
  CFactory::spc = &hero;
  CSpriteEngineCenter::transmit.addElement(&goal);
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->m_pCurStage, nullptr);
  mask->UpdateUI();
  EXPECT_EQ(Opacity(mask, 10, 10), 30);
  EXPECT_EQ(Opacity(mask, 13, 20), 30);
  EXPECT_EQ(Opacity(mask, 0, 0), 200);
}

TEST_F(BattleMaskLayerTest, TheCloseCallbackQuitsTheApplication) {
  BattleMaskLayer* mask = Make();
  ASSERT_NE(mask, nullptr);
  mask->menuCloseCallback(nullptr);
  EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

// A package without the cell picture: one line, no cells, and nothing to darken or light.
TEST(BattleMaskLayerWithoutPicture, HasAnEmptyGrid) {
  testsupport::GameHarness scratch{testsupport::GameHarness::ScratchPackage()};
  BattleMaskLayer* mask = BattleMaskLayer::create();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(scratch.log().Count("TextureCache: cannot load texture data/res/img/region/back_black.png"), 1);
  EXPECT_TRUE(mask->getChildren().empty());
  EXPECT_EQ(mask->getCell(0, 0), nullptr);
  mask->LightUpPoint(0, 0, 3);
  BareSprite hero(TYPE_SPC, JOB_SPC);
  CFactory::spc = &hero;
  mask->UpdateUI();
  CFactory::spc = nullptr;
}

}  // namespace
