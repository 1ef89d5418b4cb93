// The battle controls and heads-up display in the headless game: buttons sized from the screen
// height; under injected touches the held flags, the hero's run and jump and the stage's bullets;
// the display's texts and lives, and the pause button.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSetting.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "support/GameHarness.h"

namespace {

typedef gm::TStringBase<char> S;

// The launcher's 960 x 640 view at the design height of 720 shows 1080 x 720; the buttons are a
// quarter of the height.
const float kW = 1080.0f;
const float kA = 720.0f / 4;

class BattleUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_NE(game.MakeBattleScene(), nullptr);
    ASSERT_TRUE(game.SettleScenes());  // the battle scene runs: its groups take touches
    ui = BattleUILayer::sme;
    ASSERT_NE(ui, nullptr);
  }

  static void SetInt(const char* key, int value) {
    testsupport::GameHarness::WorldSetting().SetValueInt(S(key), value);
  }
  static int Int(const char* key) {
    return testsupport::GameHarness::WorldSetting().GetValueInt(S(key), -99);
  }
  engine::ui::Widget* Bottom(const char* name) const { return ui->m_pGroupBotton->getWidgetByName(name); }
  // The middle of a widget, where a finger would press it.
  static engine::Vec2 Middle(engine::ui::Widget* w) {
    const engine::Size size = w->getContentSize();
    return w->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
  }
  int PressSounds() const {
    int n = 0;
    for (const std::string& call : game.audio()->calls())
      n += call.find("menu_press.mp3") != std::string::npos;
    return n;
  }
  static std::string Text(engine::ui::LabelBMFontWidget* label) {
    return label ? label->getStringValue() : "<none>";
  }

  testsupport::GameHarness game;
  BattleUILayer* ui = nullptr;
};

TEST_F(BattleUITest, ButtonsAreSizedAndPlacedFromTheScreen) {
  EXPECT_TRUE(game.log().Has("BattleUILayer create"));
  EXPECT_FALSE(ui->isTouchEnabled());
  struct Case {
    const char* name;
    int tag;
    float x;
  };
  const Case cases[] = {{"leftButton", 1, 0},
                        {"rightButton", 2, kA},
                        {"upButton", 3, kW - kA},
                        {"attackButton", 4, kW - 2 * kA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* button = dynamic_cast<engine::ui::Button*>(Bottom(c.name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), c.tag);
    EXPECT_TRUE(button->hasTouchEventListener());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getOpacity(), 80);
    EXPECT_FLOAT_EQ(button->getContentSize().width, kA);
    EXPECT_FLOAT_EQ(button->getContentSize().height, kA);
    const engine::Vec2 corner = button->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, c.x);
    EXPECT_FLOAT_EQ(corner.y, 0);
  }
  // Our bottom layout has the four buttons, not the one-button form.
  EXPECT_EQ(Bottom("upButton_0"), nullptr);

  // The top-right panel (1800 x 110, wider than the screen) has its right edge on the screen's and
  // its top on the screen's top.
  engine::ui::Widget* panel = ui->m_pGroupTopRight->getWidgetByName("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->getPosition().x, kW - 1800);
  EXPECT_FLOAT_EQ(panel->getPosition().y, 720 - 110);
  EXPECT_NE(ui->m_pStageLabel, nullptr);
  EXPECT_NE(ui->m_pPointLabel, nullptr);
  EXPECT_NE(ui->m_pBulletLabel, nullptr);
  for (engine::ui::ImageView* life : ui->m_pLifeImage) EXPECT_NE(life, nullptr);
  EXPECT_EQ(ui->m_pGroupTip, nullptr);
  EXPECT_EQ(ui->m_pGroupBottonRight, nullptr);
}

TEST_F(BattleUITest, ATallerScreenHasBiggerButtons) {
  // 960 x 960 at a design width of 1280 shows 1280 x 1280: buttons of 320.
  engine::Director* director = engine::Director::getInstance();
  director->setFrameSize(960, 960);
  director->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedWidth);
  BattleUILayer* tall = BattleUILayer::create();
  ASSERT_NE(tall, nullptr);
  tall->retain();
  auto* up = tall->m_pGroupBotton->getWidgetByName("upButton");
  auto* attack = tall->m_pGroupBotton->getWidgetByName("attackButton");
  EXPECT_FLOAT_EQ(up->getContentSize().width, 320);
  EXPECT_FLOAT_EQ(up->getPosition().x, 1280 - 320);
  EXPECT_FLOAT_EQ(attack->getPosition().x, 1280 - 640);
  // The top-right panel is wider than the screen: its right edge on the screen's.
  EXPECT_FLOAT_EQ(tall->m_pGroupTopRight->getWidgetByName("Panel")->getPosition().x, 1280 - 1800);
  EXPECT_FLOAT_EQ(tall->m_pGroupTopRight->getWidgetByName("Panel")->getPosition().y, 1280 - 110);
  tall->release();
}

TEST_F(BattleUITest, DirectionButtonsSetTheHeldFlags) {
  const engine::Vec2 left = Middle(Bottom("leftButton"));
  const engine::Vec2 right = Middle(Bottom("rightButton"));
  const engine::Vec2 away(540, 400);

  game.TouchDown(0, left);
  EXPECT_TRUE(ui->m_bLeftHeld);
  EXPECT_FALSE(ui->m_bRightHeld);
  game.TouchUp(0, left);
  EXPECT_FALSE(ui->m_bLeftHeld);

  // Released off the button the press is cancelled and the flag stays.
  game.TouchDown(0, left);
  game.TouchMove(0, away);
  EXPECT_TRUE(ui->m_bLeftHeld);
  game.TouchUp(0, away);
  EXPECT_TRUE(ui->m_bLeftHeld);
  // A right press clears the left flag at once; its release clears its own.
  game.TouchDown(0, right);
  EXPECT_FALSE(ui->m_bLeftHeld);
  EXPECT_TRUE(ui->m_bRightHeld);
  game.TouchUp(0, right);
  EXPECT_FALSE(ui->m_bRightHeld);

  // Jumps touch no flag.
  game.Tap(Middle(Bottom("upButton")));
  EXPECT_FALSE(ui->m_bLeftHeld);
  EXPECT_FALSE(ui->m_bRightHeld);
}

TEST_F(BattleUITest, TheButtonsReachTheHero) {
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
  game.Frames(GStageMgr::kLoadFrames + 1);
  ASSERT_TRUE(game.SettleScenes());
  auto* hero = dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->m_pBody, nullptr);

  // A run press hands the hero its speed, to the right or the left; the release does too.
  game.TouchDown(0, Middle(Bottom("rightButton")));
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().x, 8);
  game.TouchUp(0, Middle(Bottom("rightButton")));
  hero->m_frameMove.stop();
  game.TouchDown(0, Middle(Bottom("leftButton")));
  EXPECT_FLOAT_EQ(hero->m_pBody->GetLinearVelocity().x, -8);
  game.TouchUp(0, Middle(Bottom("leftButton")));

  // The jump press starts the hero's jump cool-down.
  hero->m_frameExtra.stop();
  game.TouchDown(0, Middle(Bottom("upButton")));
  EXPECT_TRUE(hero->m_frameExtra.running());
  game.TouchUp(0, Middle(Bottom("upButton")));
}

TEST_F(BattleUITest, AttackSpendsOneBulletPerPress) {
  SetInt("StageBulletsCurStage", 2);
  const engine::Vec2 attack = Middle(Bottom("attackButton"));
  game.TouchDown(0, attack);
  EXPECT_EQ(Int("StageBulletsCurStage"), 1);
  // Only the press shoots: moves and the release do not.
  game.TouchMove(0, attack + engine::Vec2(3, 3));
  game.TouchUp(0, attack);
  EXPECT_EQ(Int("StageBulletsCurStage"), 1);
  game.Tap(attack);
  EXPECT_EQ(Int("StageBulletsCurStage"), 0);
  game.Tap(attack);
  EXPECT_EQ(Int("StageBulletsCurStage"), 0);
  ui->UpdateUI();
  EXPECT_EQ(Text(ui->m_pBulletLabel), "x0");
}

TEST_F(BattleUITest, TheDisplayShowsStagePointsBulletsAndLives) {
  SetInt("StageSteps", 120);
  SetInt("StageStepsCurStage", 5);
  SetInt("StageBulletsCurStage", 30);
  ui->UpdateUI();
  EXPECT_EQ(Text(ui->m_pPointLabel), "120+5");
  EXPECT_EQ(Text(ui->m_pBulletLabel), "x30");
  EXPECT_EQ(Text(ui->m_pStageLabel), "1");  // no stage runs: the layout's text stays

  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(3), 1);
  ui->UpdateUI();
  EXPECT_EQ(Text(ui->m_pStageLabel), "3");
  EXPECT_EQ(Text(ui->m_pPointLabel), "120+0");  // the new stage's own points start at 0

  struct Case {
    int lives;
    int shown;
  };
  for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{10, 10}, Case{12, 10}, Case{-1, 0}, Case{1, 1}}) {
    TSingleton<CSPCEngine>::Instance()->m_nLives = c.lives;
    ui->UpdateUI();
    for (int i = 0; i < BattleUILayer::kLives; ++i) {
      EXPECT_EQ(ui->m_pLifeImage[i]->isVisible(), i < c.shown) << c.lives << " lives, image " << i;
    }
  }
}

TEST_F(BattleUITest, ThePauseButtonOpensThePausePanel) {
  engine::ui::Widget* pause = ui->m_pGroupTopRight->getWidgetByName("PauseButton");
  ASSERT_NE(pause, nullptr);
  const int sounds = PressSounds();
  game.TouchDown(0, Middle(pause));
  EXPECT_EQ(PressSounds(), sounds + 1);
  EXPECT_FALSE(BattleStageResultLayer::sme->isVisible());
  game.TouchUp(0, Middle(pause));
  BattleStageResultLayer* panel = BattleStageResultLayer::sme;
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->m_pLayoutGroup, panel->m_pPauseGroup);
  EXPECT_TRUE(panel->m_pPauseGroup->isVisible());
  EXPECT_TRUE(TSingleton<G>::Instance()->isPaused());
}

TEST_F(BattleUITest, TipRequestsAreKeptWithoutATipPanel) {
  ui->ShowTip("stage1TipHello");
  EXPECT_TRUE(ui->isTipVisible());
  EXPECT_EQ(std::string(ui->getTip().c_str()), "stage1TipHello");
  ui->HideTip();
  EXPECT_FALSE(ui->isTipVisible());
}

TEST_F(BattleUITest, OnlyTheLiveLayerClearsThePointer) {
  BattleUILayer* older = ui;
  BattleUILayer* newer = BattleUILayer::create();
  ASSERT_NE(newer, nullptr);
  newer->retain();
  engine::AutoreleasePool::getInstance()->clear();  // only our reference holds it now
  EXPECT_EQ(BattleUILayer::sme, newer);
  // The scene's layer goes first: the pointer stays on the newer one.
  older->retain();
  older->getParent()->removeChild(older, true);
  older->release();
  EXPECT_EQ(BattleUILayer::sme, newer);
  newer->release();
  EXPECT_EQ(BattleUILayer::sme, nullptr);
}

// Two fingers, one on the right button and one on jump, as a player holds them in stage 1 started
// from the menu: the hero goes up and to the right at once; lifting the jump finger leaves the walk
// held, lifting the walk finger stops it.
TEST(BattleUIFingers, WalkAndJumpHeldTogetherMoveTheHeroUpAndSideways) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToMain());
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
  ASSERT_TRUE(game.FramesUntil([] { return testsupport::GameHarness::CurrentStateId() == EGS_Battle; }, 20));
  ASSERT_TRUE(game.SettleScenes());
  auto* hero = dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
  ASSERT_NE(hero, nullptr);
  // Born, and settled on the floor.
  ASSERT_TRUE(game.FramesUntil([hero] { return hero->m_nStatus == STATUS_STAND; }, 60));
  ASSERT_TRUE(
      game.FramesUntil([hero] { return !hero->m_pBody->IsAwake() && !hero->m_frameMove.running(); }, 200));
  BattleUILayer* ui = BattleUILayer::sme;
  ASSERT_NE(ui, nullptr);
  const engine::Vec2 right = testsupport::GameHarness::CentreOf(ui->GetButton(BattleUILayer::kTagRight));
  const engine::Vec2 jump = testsupport::GameHarness::CentreOf(ui->GetButton(BattleUILayer::kTagJump));
  const float x = hero->m_vPos.x, y = hero->m_vPos.y;
  const float walk = 8;  // pixels a frame while a direction is held

  hero->m_frameExtra.stop();
  game.TouchDown(1, right);
  game.TouchDown(2, jump);
  EXPECT_TRUE(ui->m_bRightHeld);
  EXPECT_TRUE(hero->m_frameExtra.running());  // the jump went through
  game.Frames(5);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 5 * walk);
  EXPECT_GT(hero->m_vPos.y, y);

  game.TouchUp(2, jump);
  EXPECT_TRUE(ui->m_bRightHeld);
  game.Frames(2);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 7 * walk);
  game.TouchUp(1, right);
  EXPECT_FALSE(ui->m_bRightHeld);
  game.Frames(2);
  EXPECT_FLOAT_EQ(hero->m_vPos.x, x + 7 * walk);
}

}  // namespace

namespace {

// Our own bottom layout in a scratch package: the one-button form, a widget of the wrong kind, and
// no top-right layout at all.
TEST(BattleUILayouts, TheOneButtonLayoutAndMissingWidgets) {
  testsupport::GameHarness game{testsupport::GameHarness::ScratchPackage()};
  ASSERT_TRUE(game.WritePackage("data/Export/BattleLayer_Botton.json", R"({"root": {
      "kind": "container", "name": "Panel", "children": [
        {"kind": "button", "name": "leftButton"},
        {"kind": "image", "name": "rightButton", "tag": 7},
        {"kind": "button", "name": "upButton"},
        {"kind": "button", "name": "attackButton"},
        {"kind": "button", "name": "upButton_0", "x": 500, "width": 100, "height": 100}]}})"));
  game.Boot();
  BattleUILayer* ui = BattleUILayer::create();
  ASSERT_NE(ui, nullptr);
  engine::ui::LayoutGroup* bottom = ui->m_pGroupBotton;
  for (const char* name : {"leftButton", "upButton", "attackButton"}) {
    EXPECT_FALSE(bottom->getWidgetByName(name)->isVisible()) << name;
    EXPECT_TRUE(bottom->getWidgetByName(name)->hasTouchEventListener()) << name;
  }
  // A widget of another kind counts as missing: no listener, its own tag.
  engine::ui::Widget* notAButton = bottom->getWidgetByName("rightButton");
  EXPECT_FALSE(notAButton->hasTouchEventListener());
  EXPECT_EQ(notAButton->getTag(), 7);
  EXPECT_TRUE(notAButton->isVisible());

  engine::ui::Widget* one = bottom->getWidgetByName("upButton_0");
  EXPECT_TRUE(one->isVisible());
  EXPECT_EQ(one->getTag(), BattleUILayer::kTagJump);
  EXPECT_TRUE(one->hasTouchEventListener());
  // Its size and place are the layout's own.
  EXPECT_FLOAT_EQ(one->getContentSize().width, 100);
  EXPECT_FLOAT_EQ(one->getPosition().x, 500);
  // The lookup by tag finds the shown buttons only: the one jump button, and no hidden walk button.
  EXPECT_EQ(ui->GetButton(BattleUILayer::kTagJump), one);
  EXPECT_EQ(ui->GetButton(BattleUILayer::kTagLeft), nullptr);
  for (auto type : {engine::ui::TouchEventType::kBegan, engine::ui::TouchEventType::kEnded}) {
    ui->menuDirTouchCallback(one, type);
    EXPECT_FALSE(ui->m_bLeftHeld);
    EXPECT_FALSE(ui->m_bRightHeld);
  }

  // Without the top-right layout the display has nothing to show, and says so nowhere.
  EXPECT_NE(ui->m_pGroupTopRight, nullptr);
  EXPECT_EQ(ui->m_pPointLabel, nullptr);
  EXPECT_EQ(ui->m_pLifeImage[0], nullptr);
  TSingleton<CSPCEngine>::Instance()->m_nLives = 3;
  ui->UpdateUI();
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
