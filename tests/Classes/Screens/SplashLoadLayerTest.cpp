// The splash and loading screens: the splash picture over the visible area whatever its shape, the
// loading bar that the loading state moves tick by tick, the loading panel's place, and the static
// pointers of screens made while another of their kind still lives.

#include <gtest/gtest.h>

#include <string>

#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameState_Loading.h"
#include "Classes/Screens/LoadLayer.h"
#include "Classes/Screens/SplashLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSingleton.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

engine::Size Visible() {
  return engine::Director::getInstance()->getVisibleSize();
}

engine::Vec2 Origin() {
  return engine::Director::getInstance()->getVisibleOrigin();
}

TEST(SplashScreen, ThePictureCoversTheVisibleAreaExactlyWhateverItsShape) {
  GameHarness game;  // the game's own splash picture
  struct Case {
    int width, height;
  };
  float lastStretch = 0;
  // 3:2, 16:9 and 2:1 screens: each wider one stretches the picture more across than down.
  for (const Case& c : {Case{960, 640}, Case{1280, 720}, Case{1440, 720}}) {
    SCOPED_TRACE(c.width);
    game.UseFrameSize(c.width, c.height);
    SplashLayer* splash = SplashLayer::create();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(splash->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    const engine::Size texture = picture->getTexture()->getContentSize();
    const float width = texture.width * picture->getScaleX(), height = texture.height * picture->getScaleY();
    const float left = picture->getPosition().x - width * picture->getAnchorPoint().x;
    const float bottom = picture->getPosition().y - height * picture->getAnchorPoint().y;
    EXPECT_FLOAT_EQ(left, Origin().x);
    EXPECT_FLOAT_EQ(bottom, Origin().y);
    EXPECT_FLOAT_EQ(width, Visible().width);
    EXPECT_FLOAT_EQ(height, Visible().height);
    const float stretch = picture->getScaleX() / picture->getScaleY();
    EXPECT_GT(stretch, lastStretch);
    lastStretch = stretch;
  }
}

TEST(SplashScreen, WithoutThePictureTheScreenStaysEmpty) {
  GameHarness game(GameHarness::ScratchPackage{});
  SplashLayer* splash = SplashLayer::create();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->getChildrenCount(), 0u);
  EXPECT_EQ(SplashLayer::sme, splash);
}

TEST(LoadingScreen, SetProcessMovesTheBarWithinItsRange) {
  GameHarness game;
  LoadLayer* screen = LoadLayer::create();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->m_pLoadingBar, nullptr);
  ASSERT_NE(screen->m_pTitleLabel, nullptr);
  ASSERT_NE(screen->m_pPanel, nullptr);
  EXPECT_EQ(screen->m_pLoadingBar->getPercent(), 0);
  struct Case {
    int percent, shown;
  };
  // The loading state counts on past 100 while a stage loads: the bar stays full.
  for (const Case& c : {Case{37, 37}, Case{100, 100}, Case{250, 100}, Case{-5, 0}}) {
    screen->SetProcess(c.percent);
    EXPECT_EQ(screen->m_pLoadingBar->getPercent(), c.shown) << c.percent;
  }
  // The group is the screen's own: the base's visibility handling does not reach it.
  EXPECT_EQ(screen->m_pLayoutGroup, nullptr);
  EXPECT_EQ(screen->getChildByTag(100), screen->m_pLoadGroup);
}

TEST(LoadingScreen, WithoutALayoutSetProcessChangesNothing) {
  GameHarness game(GameHarness::ScratchPackage{});
  LoadLayer* screen = LoadLayer::create();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_pLoadingBar, nullptr);
  EXPECT_EQ(screen->m_pPanel, nullptr);
  screen->SetProcess(37);
  EXPECT_NE(screen->m_pLoadGroup, nullptr);
}

TEST(LoadingScreen, ThePanelSitsByTheScreensShape) {
  GameHarness game;
  struct Case {
    int width, height;
    float x;  // from the visible origin
  };
  // 1280 x 720 is 16:9 (above 1.775): a 100-pixel margin; 960 x 640 shows 1080 x 720 (3:2): none.
  for (const Case& c : {Case{1280, 720, 100.0f}, Case{960, 640, 0.0f}}) {
    game.UseFrameSize(c.width, c.height);
    LoadLayer* screen = LoadLayer::create();
    ASSERT_NE(screen->m_pPanel, nullptr);
    EXPECT_FLOAT_EQ(screen->m_pPanel->getPosition().x, Origin().x + c.x) << c.width;
    EXPECT_FLOAT_EQ(screen->m_pPanel->getPosition().y, Origin().y) << c.width;
  }
}

TEST(LoadingScreen, TheLoadingStateMovesTheBarOfTheNewestScreenEveryTick) {
  GameHarness game;
  ASSERT_TRUE(game.BootToMain());
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(1), 1);
  ASSERT_TRUE(game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Loading; }, 5));
  int checked = 0;
  // On its second tick the state puts the battle scene under a new loading screen, and the first
  // one goes; the bar of the new one moves on from the third tick.
  while (GameHarness::CurrentStateId() == EGS_Loading && game.frame() < 40) {
    game.Frame();
    const int tick = QZGameState_Loading::Get()->GetTickCount();
    if (tick < 3 || GameHarness::CurrentStateId() != EGS_Loading) continue;
    ASSERT_NE(LoadLayer::sme, nullptr) << tick;
    ASSERT_NE(LoadLayer::sme->m_pLoadingBar, nullptr);
    EXPECT_EQ(LoadLayer::sme->m_pLoadingBar->getPercent(), tick);
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

// A new screen becomes the class's live one; an older one going must not take that away.
template <class T>
void ExpectTheNewerScreenKept() {
  T* older = T::create();
  T* newer = T::create();
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  older->retain();
  newer->retain();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(T::sme, newer);
  older->release();
  EXPECT_EQ(T::sme, newer);
  newer->release();
  EXPECT_EQ(T::sme, nullptr);
}

TEST(ScreenPointers, AnOlderScreenGoingLeavesTheNewerOne) {
  GameHarness game(GameHarness::ScratchPackage{});
  ExpectTheNewerScreenKept<StageLayer>();
  ExpectTheNewerScreenKept<SplashLayer>();
  ExpectTheNewerScreenKept<LoadLayer>();
}

}  // namespace
