/*
 * Drives the battle frame by frame and keeps the view on the hero. A normal frame steps the hero
 * first, then the other sprites and the effects, and only then moves the camera, so the view
 * follows positions of the same frame. Each camera move writes the eye, the centre and
 * m_vCameraPos together, then shifts the whole layer and re-places the background from
 * m_vCameraPos. The point conversions read that same field, so it must never drift from the
 * camera. Pause and resume arrive as game events and are passed on to the joystick and the game
 * singleton.
 */
#include "Classes/Screens/BattleLayer.h"

#include <vector>

#include "Classes/App/G.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dMgr.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"

BattleLayer* BattleLayer::sme = nullptr;

namespace {

engine::Size VisibleSize() {
  return engine::Director::getInstance()->getVisibleSize();
}

// The map's size in pixels.
engine::Size MapPixels() {
  // The map counts its size in tiles, so 100 tiles of 32 pixels make 3200 pixels.
  const CMapEngine* map = TSingleton<CMapEngine>::Instance();
  return engine::Size(static_cast<float>(map->m_nMapWidth) * map->m_TileSize.width,
                      static_cast<float>(map->m_nMapHeight) * map->m_TileSize.height);
}

// One axis of the background's place: at the map's centre it sits on the view centre, towards the
// edges it lags by up to `lag` pixels. A map without size gives nothing to lag behind.
float ParallaxAxis(float viewCentre, float mapSize, float lag) {
  const float half = mapSize / 2.0f;
  if (half <= 0.0f) return viewCentre;
  // On a map 2000 wide with a lag of 80, a view centre of 640 gives 640 + 80 * 360 / 1000 = 668.8,
  // a centre of 1000 stays at 1000, and 1360 gives 1331.2.
  return viewCentre + lag * (half - viewCentre) / half;
}

}  // namespace

BattleLayer::BattleLayer() {
  Register(QZ_MAIN_MENU_START);
  Register(QZ_BATTLE_MENU_BACK);
  Register(QZ_LEAVE_BATTLELAYER);
  Register(QZ_CHANGE_MAP);
  sme = this;
}

BattleLayer::~BattleLayer() {
  if (sme == this) sme = nullptr;
}

bool BattleLayer::init() {
  if (!GLayer::init()) return false;
  registerSingleTouch(kTouchPriority, true);
  // Points into this layer, so it is valid only as long as the layer lives and must not be
  // deleted.
  m_pCamera = &m_camera;
  LOGI("BattleLayer create");
  return true;
}

void BattleLayer::ProcessEvent(gm::GameEvent& event) {
  // An event without a definition gets -1, which matches neither id below.
  const int id = event.define ? event.define->id : -1;
  if (id == QZ_MAIN_MENU_START) {
    resume();
  } else if (id == QZ_BATTLE_MENU_BACK) {
    pause();
  }
}

void BattleLayer::update(float dt) {
  const int mode = TSingleton<G>::Instance()->getGamePlayingMode();
  if (mode == PLAYING_MODE_DIALOG) {
    // The world stands still while a dialog plays.
    TSingleton<CDialogManager>::Instance()->getDialog()->update(dt);
    return;
  }
  // In any mode other than dialog and normal, nothing is stepped and the camera stays where it is.
  if (mode != PLAYING_MODE_NORMAL) return;

  CSPCEngine* heroEngine = TSingleton<CSPCEngine>::Instance();
  heroEngine->update(dt);

  // A dying hero finishes its countdown first; a panel already showing keeps its result.
  CSprite* hero = heroEngine->m_pSpc;
  BattleStageResultLayer* panel = BattleStageResultLayer::sme;
  // The visibility test also keeps finishStage from being called again on every frame while the
  // result is on show. Without a result panel the failure is not reported here and the frame goes
  // on.
  if (hero && !hero->isDieFraming() && heroEngine->m_bFailed && panel && !panel->isVisible()) {
    TSingleton<GStageMgr>::Instance()->finishStage(GAME_STAGE_FINISH_FAILED);
    return;
  }

  if (CSpriteEngineCenter::m_psme) CSpriteEngineCenter::m_psme->update(dt);
  TSingleton<CSpriteBufferEngine>::Instance()->update(dt);
  _updateCamera();
  if (BattleUILayer::sme) BattleUILayer::sme->UpdateUI();
}

void BattleLayer::pause() {
  GLayer::pause();
  TSingleton<G>::Instance()->on_game_pause();
  if (HRocker::sme) HRocker::sme->stopRocker();
}

// The heads-up display, the joystick and the touch layer are separate objects that may not exist,
// so each is checked before use.
void BattleLayer::resume() {
  GLayer::resume();
  setTouchEnabled(true);
  if (BattleUILayer::sme) BattleUILayer::sme->UpdateUI();
  if (HRocker::sme) HRocker::sme->startRocker(false);
  if (GTouchManager::sme) GTouchManager::sme->resume();
  TSingleton<G>::Instance()->on_game_resume();
}

void BattleLayer::dispose() {
  GLayer::dispose();
  TSingleton<G>::Instance()->on_game_pause();
}

void BattleLayer::_OnTouchSkill(int skillId) {
  TSingleton<CSPCEngine>::Instance()->touchDownSkill(skillId);
}

// With the camera at (500, 200), the screen point (100, 50) is the map point (600, 250).
// MapPoint2ScreenPoint undoes this exactly as long as the camera has not moved in between; z
// passes through unchanged.
vq::Vector3 BattleLayer::ScreenPoint2MapPoint(const vq::Vector3& point) const {
  return vq::Vector3(m_vCameraPos.x + point.x, m_vCameraPos.y + point.y, point.z);
}

vq::Vector3 BattleLayer::MapPoint2ScreenPoint(const vq::Vector3& point) const {
  return vq::Vector3(point.x - m_vCameraPos.x, point.y - m_vCameraPos.y, point.z);
}

void BattleLayer::_updateCamera() {
  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  if (!hero) return;
  const engine::Size visible = VisibleSize();
  const engine::Size map = MapPixels();
  // Half a view back from the hero puts the hero in the middle: at x 1000 in a view 1280 wide, the
  // corner is at 360.
  float x = hero->m_vPos.x - visible.width / 2.0f;
  float y = hero->m_vPos.y - visible.height / 2.0f;
  // A map smaller than the view is pinned to 0 before the check. Otherwise a map 800 wide in a
  // view of 1280 with the hero at 700 would start at 60, exceed the limit of -480 and be pushed to
  // it.
  if (map.width < visible.width) x = 0.0f;
  if (visible.height > map.height) y = 0.0f;
  _CheckCamera(x, y);
  _MoveCameraTo(x, y);
}

// Keeps the corner between 0 and the map size less the view size: 0 to 1720 for a map of 3000 and
// a view of 1280. Exactly 0 passes both branches untouched, which _updateCamera relies on for
// small maps.
void BattleLayer::_CheckCamera(float& x, float& y) const {
  const engine::Size visible = VisibleSize();
  const engine::Size map = MapPixels();
  if (x < 0.0f) {
    x = 0.0f;
  } else if (x > 0.0f && x > map.width - visible.width) {
    x = map.width - visible.width;
  }
  if (y < 0.0f) {
    y = 0.0f;
  } else if (y > 0.0f && y > map.height - visible.height) {
    y = map.height - visible.height;
  }
}

// The point becomes the corner of the view, not its middle. On a map 3000 wide with a view of
// 1280, an x of -1 gives 640 and an x of 2500 is cut to 1720. The camera keeps its own z; only
// m_vCameraPos takes the point's.
void BattleLayer::setCameraToMapPosition(vq::Vector3& point) {
  const engine::Size visible = VisibleSize();
  const engine::Size map = MapPixels();
  // No lower bound here: a map smaller than the view leaves the camera below 0.
  float x = point.x < 0.0f ? visible.width / 2.0f : point.x;
  if (x > map.width - visible.width) x = map.width - visible.width;
  float y = point.y < 0.0f ? visible.height / 2.0f : point.y;
  if (y > map.height - visible.height) y = map.height - visible.height;
  m_camera.m_vCenter.x = m_camera.m_vEye.x = x;
  m_camera.m_vCenter.y = m_camera.m_vEye.y = y;
  m_vCameraPos = vq::Vector3(x, y, point.z);
  _applyCamera();
  _MoveMapBottonSprite();
}

// Eye and centre get the same x and y so that the view stays straight down. m_vCameraPos must be
// set before the background is placed, which reads it.
void BattleLayer::_MoveCameraTo(float x, float y) {
  m_camera.m_vCenter.x = m_camera.m_vEye.x = x;
  m_camera.m_vCenter.y = m_camera.m_vEye.y = y;
  m_vCameraPos = vq::Vector3(x, y, m_camera.m_vCenter.z);
  _applyCamera();
  _MoveMapBottonSprite();
}

// No map limits apply here, and the next normal frame with a hero centres the view on the hero
// again.
void BattleLayer::_MoveCamera(float dx, float dy) {
  m_camera.m_vCenter.x += dx;
  m_camera.m_vCenter.y += dy;
  m_camera.m_vEye.x += dx;
  m_camera.m_vEye.y += dy;
  m_vCameraPos = vq::Vector3(m_camera.m_vCenter.x, m_camera.m_vCenter.y, m_camera.m_vCenter.z);
  _applyCamera();
  _MoveMapBottonSprite();
}

void BattleLayer::_applyCamera() {
  // With the camera at x 360 the layer sits at -360, so an actor at map x 1000 appears at 640.
  setPosition(engine::Vec2(-m_camera.m_vCenter.x, -m_camera.m_vCenter.y));
}

void BattleLayer::_MoveMapBottonSprite() {
  engine::Sprite* background = TSingleton<CMapEngine>::Instance()->m_pBackground;
  if (!background) return;
  const engine::Size visible = VisibleSize();
  const engine::Size map = MapPixels();
  // The middle of the view in map coordinates, which are also the coordinates of this layer's
  // children.
  const float cx = m_vCameraPos.x + visible.width / 2.0f;
  const float cy = m_vCameraPos.y + visible.height / 2.0f;
  background->setPosition(
      engine::Vec2(ParallaxAxis(cx, map.width, kParallaxX), ParallaxAxis(cy, map.height, kParallaxY)));
}

void BattleLayer::clearAllModel2dGuiReference() {
  LOGI("clearAllModel2dGuiReference 1");
  // The nodes are gathered first because removing a child while walking getChildren() would change
  // the list under the loop.
  std::vector<engine::Node*> models;
  for (engine::Node* child : getChildren()) {
    if (child->getTag() == vq::CCModel2dMgr::kModelTag) models.push_back(child);
  }
  LOGI("clearAllModel2dGuiReference modelsize:%d", static_cast<int>(models.size()));
  vq::CCModel2dMgr& registry = vq::COmbrix::Instance()->m_modelMgr;
  for (engine::Node* child : models) {
    // Held until it is off the layer: the registry may drop the last other reference.
    child->retain();
    vq::CCModel2d* model = dynamic_cast<vq::CCModel2d*>(child);
    if (model && registry.find(model->getId())) {
      LOGI("? find undeleted but need delete model:%s", model->m_name.c_str());
      registry.del(this, model->getId());
    }
    // The registry may already have taken the node off the layer, so the parent is checked again
    // before removal.
    if (child->getParent() == this) removeChild(child);
    child->release();
  }
  LOGI("all battle layer model2d sprite is removed by clearAllModel2dGuiReference");
}
