// The battle host layer: camera placement and follow, parallax, the battle step's order, the
// failure check, the dialog mode, pause and resume.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "core/gmGameEvent.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "support/SpriteHooks.h"

namespace {

// The launcher's 960 x 640 view at the design height of 720 shows 1080 x 720.
const float kW = 1080.0f;
const float kH = 720.0f;
// Map sizes in the cases are given in tiles: 40 x 20 tiles of 64 make the 2560 x 1280 map.
const float kTile = 64.0f;

// Points at the running test's trace and is null outside a fixture's life, which is why the stubs
// below check it before they write.
std::vector<std::string>* g_trace = nullptr;

// Stands in for the hero: it notes its turn, then runs the real sprite step. With failOnFrame it
// raises the failure flag inside that step, so the layer meets the flag in the same update.
class TraceHero : public testsupport::SpriteHooks<CSprite> {
 public:
  TraceHero() : SpriteHooks(0, TYPE_SPC, JOB_SPC, 0, nullptr) {}
  int logic_frame() override {
    if (g_trace) g_trace->push_back("hero");
    if (failOnFrame) CSPCEngine::Instance()->m_bFailed = true;
    return CSprite::logic_frame();
  }
  bool failOnFrame = false;
};

// Replaces the centre's step with a snapshot. The camera and the number of playing effects are
// read in the middle of the layer's update, which shows what had and had not run by then. An
// effectsSeen of -1 means that the centre was not stepped.
class TraceCentre : public CSpriteEngineCenter {
 public:
  TraceCentre() : CSpriteEngineCenter(nullptr) {}
  void update(float) override {
    if (g_trace) g_trace->push_back("centre");
    cameraSeen = BattleLayer::sme->m_vCameraPos;
    effectsSeen = TSingleton<CSpriteBufferEngine>::Instance()->m_lstPlaying.count();
  }
  vq::Vector3 cameraSeen;
  int effectsSeen = -1;
};

// Each test gets a fresh layer, but the hero engine, the map engine, the mode and the stage result
// are singletons shared by the whole process. The constructor sets the map and the view; the
// destructor has to put back whatever a test may have changed.
class BattleLayerTest : public ::testing::Test {
 protected:
  BattleLayerTest() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(960, 640);
    director->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
    battle = BattleLayer::create();
    // This reference keeps the layer alive when the autorelease pool is cleared; the destructor
    // gives it back.
    battle->retain();
    background = engine::Sprite::create();
    background->retain();  // the map engine's reference, released by its reset
    Map()->m_pBackground = background;
    SetMap(40, 20);
    g_trace = &trace;
  }
  // The hero is a member and a test's centre is a local of its body, so the singletons' pointers
  // to them must be cleared here or the next test would find them dangling. The map is reset while
  // the layer still exists, and the pool is cleared after the releases so that objects held by it
  // go before the director is reset.
  ~BattleLayerTest() override {
    g_trace = nullptr;
    CSPCEngine::Instance()->m_pSpc = nullptr;
    CSPCEngine::Instance()->m_bFailed = false;
    CSpriteEngineCenter::m_psme = nullptr;
    TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_NORMAL);
    TSingleton<StageScoreClerk>::Instance()->setStageFinishResult(GAME_STAGE_FINISH_NONE);
    Map()->reset();
    if (panel) panel->release();
    battle->release();
    engine::AutoreleasePool::getInstance()->clear();
    engine::Director::getInstance()->reset();
  }

  static CMapEngine* Map() { return TSingleton<CMapEngine>::Instance(); }
  // Only sets the fields. The camera and the background answer to a new size at the next placement
  // or update, so one of these must follow before they are checked.
  static void SetMap(int columns, int rows) {
    Map()->m_nMapWidth = columns;
    Map()->m_nMapHeight = rows;
    Map()->m_TileSize = engine::Size(kTile, kTile);
  }
  // Lends the fixture's own sprite to the hero engine. Tests that skip this call run without a
  // hero.
  void UseHero(float x, float y) {
    hero.m_vPos = vq::Vector3(x, y, 0.0f);
    CSPCEngine::Instance()->m_pSpc = &hero;
  }
  // The hidden result layer of the battle scene.
  void MakePanel() {
    panel = BattleStageResultLayer::create();
    ASSERT_NE(panel, nullptr);
    panel->retain();
    // The panel has to start hidden: a failed hero finishes the stage only while it is, and frames
    // go on once it shows.
    panel->hide();
  }
  // The camera point is kept in several places that must agree: the layer's own field, the layer's
  // position with the sign turned, and the projection camera. A camera at (960, 340) puts the
  // layer at (-960, -340).
  void ExpectCamera(float x, float y) {
    EXPECT_FLOAT_EQ(battle->m_vCameraPos.x, x);
    EXPECT_FLOAT_EQ(battle->m_vCameraPos.y, y);
    // The view shows the map from the camera point on.
    EXPECT_FLOAT_EQ(battle->getPosition().x, -x);
    EXPECT_FLOAT_EQ(battle->getPosition().y, -y);
    ASSERT_NE(battle->m_pCamera, nullptr);
    EXPECT_FLOAT_EQ(battle->m_pCamera->m_vCenter.x, x);
    EXPECT_FLOAT_EQ(battle->m_pCamera->m_vEye.y, y);
  }

  BattleLayer* battle = nullptr;
  BattleStageResultLayer* panel = nullptr;
  engine::Sprite* background = nullptr;
  TraceHero hero;
  std::vector<std::string> trace;
};

// The height is fixed at 720, so the width follows from the frame: 960 * 720 / 640 = 1080. The
// expected values of the camera tests rest on this.
TEST_F(BattleLayerTest, VisibleAreaIsTheLaunchersView) {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  EXPECT_FLOAT_EQ(visible.width, kW);
  EXPECT_FLOAT_EQ(visible.height, kH);
}

// A negative coordinate is first replaced by half the view, then the result is cut to the map size
// less the view. Nothing lifts it back to 0, so the 640 x 640 map gives 640 - 1080 = -440 and 640
// - 720 = -80. A coordinate of exactly 0 is not negative and stays.
TEST_F(BattleLayerTest, CameraPlacementKeepsOnlyTheUpperBound) {
  struct Case {
    int columns, rows;
    float px, py;
    float x, y;
  } cases[] = {
      // The stage start's point on a 2560 x 1280 map.
      {40, 20, 0.0f, kH / 2, 0.0f, kH / 2},
      // A map lower than 1.5 H: 960 - 720.
      {40, 15, 0.0f, kH / 2, 0.0f, 960.0f - kH},
      // Negative: half the visible size.
      {40, 20, -1.0f, -1.0f, kW / 2, kH / 2},
      // On a 640 x 640 map the upper bound wins, below 0.
      {10, 10, -1.0f, -1.0f, 640.0f - kW, 640.0f - kH},
      // Far out: the map's far corner less the view.
      {40, 20, 9000.0f, 9000.0f, 2560.0f - kW, 1280.0f - kH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.px);
    SetMap(c.columns, c.rows);
    vq::Vector3 point(c.px, c.py, 7.0f);
    battle->setCameraToMapPosition(point);
    ExpectCamera(c.x, c.y);
    // The depth is handed through as given; the bounds touch x and y alone.
    EXPECT_FLOAT_EQ(battle->m_vCameraPos.z, 7.0f);
  }
}

// Screen to map adds the camera point, 10 + 300 and 20 + 100, and the way back subtracts it. The
// point lies within the map's bounds (1480, 560), so the placement leaves it as it is.
TEST_F(BattleLayerTest, ScreenAndMapPointsGoThroughTheCamera) {
  vq::Vector3 point(300.0f, 100.0f, 0.0f);
  battle->setCameraToMapPosition(point);
  vq::Vector3 map = battle->ScreenPoint2MapPoint(vq::Vector3(10.0f, 20.0f, 0.0f));
  EXPECT_FLOAT_EQ(map.x, 310.0f);
  EXPECT_FLOAT_EQ(map.y, 120.0f);
  vq::Vector3 screen = battle->MapPoint2ScreenPoint(map);
  EXPECT_FLOAT_EQ(screen.x, 10.0f);
  EXPECT_FLOAT_EQ(screen.y, 20.0f);
}

// Following centres the view on the hero and, unlike direct placement, also holds the lower bound.
// At the far corner 2560 - 540 = 2020 is cut to 1480. On the 960 wide map the upper bound would be
// 960 - 1080 = -120, but 0 wins.
TEST_F(BattleLayerTest, CameraFollowsTheHeroInsideTheMap) {
  struct Case {
    int columns, rows;
    float heroX, heroY;
    float x, y;
  } cases[] = {
      {40, 20, 1500.0f, 700.0f, 1500.0f - kW / 2, 700.0f - kH / 2},  // inside
      {40, 20, 0.0f, 0.0f, 0.0f, 0.0f},                              // left and bottom ends
      {40, 20, 2560.0f, 1280.0f, 2560.0f - kW, 1280.0f - kH},        // right and top ends
      {15, 20, 900.0f, 700.0f, 0.0f, 700.0f - kH / 2},               // 960 narrower than 1080
      {40, 10, 1500.0f, 600.0f, 1500.0f - kW / 2, 0.0f},             // 640 lower than 720
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroX);
    SetMap(c.columns, c.rows);
    UseHero(c.heroX, c.heroY);
    battle->update(G::kLogicStep);
    ExpectCamera(c.x, c.y);
  }
}

TEST_F(BattleLayerTest, WithoutAHeroTheCameraStays) {
  vq::Vector3 point(200.0f, 100.0f, 0.0f);
  battle->setCameraToMapPosition(point);
  battle->update(G::kLogicStep);
  ExpectCamera(200.0f, 100.0f);
}

// The background sits on the view centre, shifted towards the map centre by up to 80 across and
// 182 up, in proportion to the distance over half the map. At camera 0 that is 80 * 740 / 1280 =
// 46.25, so x is 586.25. Placing the camera is enough to move it; no update is needed.
TEST_F(BattleLayerTest, BackgroundLagsTowardsTheMapEdges) {
  // A 2560 x 1280 map: its centre is (1280, 640).
  struct Case {
    float cameraX, cameraY;
    float x, y;
  } cases[] = {
      // View centre (540, 360): 540 + 80 * 740 / 1280, 360 + 182 * 280 / 640.
      {0.0f, 0.0f, 586.25f, 439.625f},
      // View centre (2020, 920): 2020 - 80 * 740 / 1280, 920 - 182 * 280 / 640.
      {2560.0f - kW, 1280.0f - kH, 1973.75f, 840.375f},
      // View centre on the map centre: exactly there.
      {1280.0f - kW / 2, 640.0f - kH / 2, 1280.0f, 640.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraX);
    vq::Vector3 point(c.cameraX, c.cameraY, 0.0f);
    battle->setCameraToMapPosition(point);
    EXPECT_FLOAT_EQ(background->getPosition().x, c.x);
    EXPECT_FLOAT_EQ(background->getPosition().y, c.y);
  }
}

// The shift divides by half the map's size, so an axis of size 0 must be left out or the position
// would stop being a finite number.
TEST_F(BattleLayerTest, ParallaxOnAMapWithoutSizeStaysOnTheViewCentre) {
  SetMap(0, 0);
  UseHero(500.0f, 500.0f);
  battle->update(G::kLogicStep);
  ExpectCamera(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(background->getPosition().x, kW / 2);
  EXPECT_FLOAT_EQ(background->getPosition().y, kH / 2);

  // Only one axis without size: the other still lags.
  SetMap(40, 0);
  vq::Vector3 point(0.0f, 0.0f, 0.0f);
  // Placement has no lower bound, so y goes to 0 - 720 = -720 here; x is the same as on the full
  // map.
  battle->setCameraToMapPosition(point);
  EXPECT_TRUE(std::isfinite(background->getPosition().y));
  EXPECT_FLOAT_EQ(background->getPosition().x, 586.25f);
}

TEST_F(BattleLayerTest, ParallaxWithoutBackgroundDoesNothing) {
  Map()->reset();
  // The reset released the map engine's reference, so the fixture must not use this pointer again.
  background = nullptr;
  UseHero(1500.0f, 700.0f);
  battle->update(G::kLogicStep);
  ExpectCamera(0.0f, 0.0f);  // the map went with the reset: nothing to scroll
}

// The trace proves hero before centre. The rest comes from the centre's snapshot: one effect still
// playing and the camera still at 0, while after the update the effect is gone and the camera has
// moved to (960, 340).
TEST_F(BattleLayerTest, StepRunsHeroThenCentreThenSkillEffectsThenCamera) {
  TraceCentre centre;
  CSpriteEngineCenter::m_psme = &centre;
  UseHero(1500.0f, 700.0f);
  // An effect made from a skill name alone is done at its first step.
  auto* glow = new vq::CSkillTpl("glow");
  auto* node = new vq::CSkillNodeTpl();
  node->m_skillName = "glow";
  node->m_iEnd = 300;
  node->m_modelFile = "data/res/world2d/2dmodel/none.2dm";
  glow->addElement(node);
  // PlaySkill below asks for the template by this name, so the entry must be in place first.
  vq::CSkillTplMgr::Instance()->m_skills["glow"] = glow;
  CSpriteBufferEngine* effects = TSingleton<CSpriteBufferEngine>::Instance();
  ASSERT_EQ(effects->PlaySkill(battle, &hero, "glow", false), 1);

  battle->update(G::kLogicStep);
  EXPECT_EQ(trace, (std::vector<std::string>{"hero", "centre"}));
  // The skill effects step after the centre, and the camera moves after both.
  EXPECT_EQ(centre.effectsSeen, 1);
  EXPECT_EQ(effects->m_lstPlaying.count(), 0);
  EXPECT_FLOAT_EQ(centre.cameraSeen.x, 0.0f);
  ExpectCamera(1500.0f - kW / 2, 700.0f - kH / 2);

  // The template goes last: effects and skills are cleared and the map's raw pointer is erased
  // before the delete, so nothing is left in these singletons that names freed memory.
  effects->clear();
  vq::COmbrix::Instance()->m_skillMgr.destroy();
  vq::CSkillTplMgr::Instance()->m_skills.erase("glow");
  delete glow;
}

// The failure check comes after the hero's step and before the centre's, so a frame that ends the
// stage leaves only "hero" in the trace. It waits while the dying counter runs.
TEST_F(BattleLayerTest, FailedHeroFinishesTheStageOnceItsDyingIsOver) {
  MakePanel();
  TraceCentre centre;
  CSpriteEngineCenter::m_psme = &centre;
  UseHero(1500.0f, 700.0f);
  hero.failOnFrame = true;
  hero.m_frameDie.m_iPeriod = 2;
  hero.m_frameDie.start();

  // Still dying: the frame goes on.
  battle->update(G::kLogicStep);
  EXPECT_EQ(trace, (std::vector<std::string>{"hero", "centre"}));
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_NONE);

  // Done dying: the stage fails and the rest of the frame is skipped.
  trace.clear();
  // Ends the dying at once instead of running its period out.
  hero.m_frameDie.stop();
  battle->update(G::kLogicStep);
  EXPECT_EQ(trace, (std::vector<std::string>{"hero"}));
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_FAILED);
  ExpectCamera(1500.0f - kW / 2, 700.0f - kH / 2);  // moved by the first frame only

  // The panel shows now: the frames go on.
  ASSERT_TRUE(panel->isVisible());
  trace.clear();
  // The hero raises the failure flag again in this frame, yet the visible panel keeps the check
  // from ending the step early.
  battle->update(G::kLogicStep);
  EXPECT_EQ(trace, (std::vector<std::string>{"hero", "centre"}));
}

// The flag is set directly and no dying is running, so the absent panel is the one thing that
// holds the finish back.
TEST_F(BattleLayerTest, FailedHeroWithoutResultLayerGoesOn) {
  TraceCentre centre;
  CSpriteEngineCenter::m_psme = &centre;
  UseHero(1500.0f, 700.0f);
  CSPCEngine::Instance()->m_bFailed = true;
  battle->update(G::kLogicStep);
  EXPECT_EQ(trace, (std::vector<std::string>{"hero", "centre"}));
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_NONE);
}

// With the hero at (1500, 700) a normal step would put the camera at (960, 340). That it stays at
// 0 shows that the follow is skipped along with the hero and the centre.
TEST_F(BattleLayerTest, DialogModeStandsTheWorldStill) {
  TraceCentre centre;
  CSpriteEngineCenter::m_psme = &centre;
  UseHero(1500.0f, 700.0f);
  TSingleton<G>::Instance()->SetGamePlayingMode(PLAYING_MODE_DIALOG);
  battle->update(G::kLogicStep);
  EXPECT_TRUE(trace.empty());
  ExpectCamera(0.0f, 0.0f);
}

TEST_F(BattleLayerTest, EventsPauseAndResumeTheGame) {
  gm::GameEventDefine define;
  gm::GameEvent event;
  // The event refers to this define, so changing define.id below turns the same event into another
  // one.
  event.define = &define;
  G* game = TSingleton<G>::Instance();

  define.id = QZ_BATTLE_MENU_BACK;
  battle->ProcessEvent(event);
  EXPECT_TRUE(game->isPaused());
  EXPECT_EQ(game->getGameState(), GAME_STATE_IDLE);

  // Touch is switched off first so that the check after the start event shows that resuming
  // switches it on again.
  battle->setTouchEnabled(false);
  define.id = QZ_MAIN_MENU_START;
  battle->ProcessEvent(event);
  EXPECT_FALSE(game->isPaused());
  EXPECT_TRUE(battle->isTouchEnabled());

  // Leaving the battle and changing the map are heard but not acted on.
  for (int id : {QZ_LEAVE_BATTLELAYER, QZ_CHANGE_MAP}) {
    define.id = id;
    battle->ProcessEvent(event);
    EXPECT_FALSE(game->isPaused());
  }
}

TEST_F(BattleLayerTest, TakesEveryTouchThatReachesIt) {
  EXPECT_TRUE(battle->isTouchEnabled());
  EXPECT_EQ(battle->getTouchPriority(), 0);
  EXPECT_TRUE(battle->isSwallowsTouches());
  // The null touch shows that the answer does not depend on where the touch is; a paused layer
  // gives the same answer.
  EXPECT_TRUE(battle->onTouchBegan(nullptr));
  battle->pause();
  EXPECT_TRUE(battle->onTouchBegan(nullptr));
}

// A new layer takes over sme when it is created, so an old one may clear the pointer on its way
// out only if it still names itself.
TEST_F(BattleLayerTest, AnOlderLayerGoingLeavesTheNewOne) {
  BattleLayer* newer = BattleLayer::create();
  newer->retain();
  ASSERT_EQ(BattleLayer::sme, newer);
  battle->release();
  // The fixture now owns the newer layer through the retain above, and the destructor will release
  // it.
  battle = newer;
  // The pool may still hold the old layer from its creation; clearing it makes sure the layer is
  // destroyed before the check.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(BattleLayer::sme, newer);
}

TEST_F(BattleLayerTest, CreationLogsItsName) {
  engine::log::Capture log;
  BattleLayer* layer = BattleLayer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(log.Has("BattleLayer create"));
  // Swaps the fixture's layer for the new one; the retain that follows balances the destructor's
  // release.
  battle->release();
  battle = layer;
  battle->retain();
}

}  // namespace
