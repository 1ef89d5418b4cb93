// The keyboard's battle controls in the headless game: each key is a finger of its own on its
// button, at the button's centre in window pixels, through the window-touch path that --record
// listens to; keys do nothing where no battle button can be pressed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "Classes/App/QZGameState.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSetting.h"
#include "engine/touch/TouchDispatcher.h"
#include "launcher/DesktopControls.h"
#include "support/GameHarness.h"

namespace {

using engine::TouchPhase;
using testsupport::GameHarness;

struct Seen {
  TouchPhase phase;
  int finger;
  float x, y;
  bool operator==(const Seen& o) const {
    return phase == o.phase && finger == o.finger && x == o.x && y == o.y;
  }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << int(s.phase) << " finger " << s.finger << " at " << s.x << "," << s.y;
}

class DesktopControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TouchDispatcher::getInstance()->setWindowTouchObserver(
        [this](TouchPhase phase, int finger, float x, float y) {
          seen.push_back({phase, finger, x, y});
        });
    ASSERT_TRUE(game.BootToMain());
  }
  void TearDown() override { engine::TouchDispatcher::getInstance()->setWindowTouchObserver(nullptr); }
  // Stage 1 from the menu, its scene in place.
  void PlayStage1() {
    ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
    ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Battle; }, 20));
    ASSERT_TRUE(game.SettleScenes());
    ASSERT_NE(BattleUILayer::sme, nullptr);
  }

  GameHarness game;
  std::vector<Seen> seen;
};

TEST_F(DesktopControlsTest, KeysPressNothingOutsideABattle) {
  // Back in the menu from a battle: the battle scene and its buttons are kept, off screen.
  PlayStage1();
  BattleUILayer::sme->menuCloseCallback(nullptr, engine::ui::TouchEventType::kEnded);
  ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Main; }, 20));
  ASSERT_TRUE(game.SettleScenes());
  ASSERT_NE(BattleUILayer::sme, nullptr);
  seen.clear();
  DesktopControls controls;
  for (int key :
       {int(SDLK_LEFT), int(SDLK_RIGHT), int(SDLK_UP), int(SDLK_SPACE), DesktopControls::kShootKey}) {
    EXPECT_FALSE(controls.OnKey(key, true)) << key;
    EXPECT_FALSE(controls.OnKey(key, false)) << key;
  }
  // Keys that are no battle button's, Escape (the back key) among them.
  for (int key : {SDLK_ESCAPE, SDLK_PLUS, SDLK_MINUS, SDLK_DOWN, SDLK_a}) {
    EXPECT_EQ(DesktopControls::ButtonFor(key), 0) << key;
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(DesktopControlsTest, EachKeyHoldsItsButtonAsAFingerOfItsOwn) {
  PlayStage1();
  BattleUILayer* ui = BattleUILayer::sme;
  auto* hero = dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
  ASSERT_NE(hero, nullptr);
  GameHarness::WorldSetting().SetValueInt("StageBulletsCurStage", 1);
  seen.clear();

  // The 960x640 window shows 1080x720 units, 8/9 of a pixel each; the buttons are a quarter of the
  // height (180 units, 160 pixels) along the bottom edge: right at 180, attack at 1080 - 360 and jump
  // at 1080 - 180. Their centres sit 80 pixels above the bottom, 640 - 80 = 560.
  const Seen rightDown{TouchPhase::kDown, 1, 240, 560}, jumpDown{TouchPhase::kDown, 2, 880, 560};
  DesktopControls controls;
  EXPECT_TRUE(controls.OnKey(SDLK_RIGHT, true));
  EXPECT_TRUE(ui->m_bRightHeld);
  hero->m_frameExtra.stop();
  EXPECT_TRUE(controls.OnKey(SDLK_SPACE, true));
  EXPECT_TRUE(hero->m_frameExtra.running());  // jumped while the walk is held
  EXPECT_TRUE(ui->m_bRightHeld);
  // A key that is down already (a repeat) is no new finger.
  EXPECT_FALSE(controls.OnKey(SDLK_RIGHT, true));
  game.Frame();

  // The up arrow is a third finger on the jump button, which space holds: the button hears nothing of
  // it, and its release lifts nothing but itself.
  hero->m_frameExtra.stop();
  EXPECT_TRUE(controls.OnKey(SDLK_UP, true));
  EXPECT_TRUE(controls.OnKey(SDLK_UP, false));
  EXPECT_FALSE(hero->m_frameExtra.running());
  EXPECT_TRUE(controls.OnKey(SDLK_SPACE, false));
  EXPECT_TRUE(ui->m_bRightHeld);
  EXPECT_TRUE(controls.OnKey(SDLK_RIGHT, false));
  EXPECT_FALSE(ui->m_bRightHeld);
  EXPECT_FALSE(controls.OnKey(SDLK_RIGHT, false));

  // X shoots from the stage's stock; its finger takes the first free id again.
  EXPECT_TRUE(controls.OnKey(DesktopControls::kShootKey, true));
  EXPECT_TRUE(controls.OnKey(DesktopControls::kShootKey, false));
  EXPECT_EQ(GameHarness::WorldSetting().GetValueInt("StageBulletsCurStage", -1), 0);

  EXPECT_EQ((std::vector<Seen>{rightDown,
                               jumpDown,
                               {TouchPhase::kDown, 3, 880, 560},
                               {TouchPhase::kUp, 3, 880, 560},
                               {TouchPhase::kUp, 2, 880, 560},
                               {TouchPhase::kUp, 1, 240, 560},
                               {TouchPhase::kDown, 1, 720, 560},
                               {TouchPhase::kUp, 1, 720, 560}}),
            seen);

  // With the pause panel up the buttons are still on screen: a key goes where a finger would, to
  // the panel over them, and the walk stays off.
  seen.clear();
  ui->menuPauseCallback(nullptr, engine::ui::TouchEventType::kEnded);
  game.Frame();
  EXPECT_TRUE(controls.OnKey(SDLK_LEFT, true));
  EXPECT_FALSE(ui->m_bLeftHeld);
  EXPECT_TRUE(controls.OnKey(SDLK_LEFT, false));
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
