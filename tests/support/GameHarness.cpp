#include "support/GameHarness.h"

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Logic/CData.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "core/gmArchive.h"
#include "core/gmAudio.h"
#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/director/LoopHandler.h"
#include "engine/nodes/Scene.h"
#include "engine/render/NullCanvas.h"
#include "engine/storage/FileUtils.h"
#include "engine/touch/TouchDispatcher.h"

namespace testsupport {

namespace {

typedef gm::TStringBase<char> S;

// The view the launcher opens.
const int kFrameWidth = 960;
const int kFrameHeight = 640;

// Stands in for a game state: it agrees at once and counts its entries.
class RecordedState : public gm::GameState {
 public:
  RecordedState(int id, const char* name) : m_nId(id), m_szName(name) {}
  int GetID() override { return m_nId; }
  const char* GetName() override { return m_szName; }
  void OnEnterState(gm::GameState*) override { ++m_nEnters; }
  int id() const { return m_nId; }
  int enters() const { return m_nEnters; }

 private:
  int m_nId;
  const char* m_szName;
  int m_nEnters = 0;
};

struct EventName {
  int id;
  const char* name;
};

const EventName kGameEvents[] = {
    {QZ_ENTER_MAINLAYER, "QZ_ENTER_MAINLAYER"},
    {QZ_LEAVE_MAINLAYER, "QZ_LEAVE_MAINLAYER"},
    {QZ_MAIN_MENU_START, "QZ_MAIN_MENU_START"},
    {QZ_MAIN_MENU_OPTION, "QZ_MAIN_MENU_OPTION"},
    {QZ_BATTLE_MENU_BACK, "QZ_BATTLE_MENU_BACK"},
    {QZ_LEAVE_BATTLELAYER, "QZ_LEAVE_BATTLELAYER"},
    {QZ_CHANGE_MAP, "QZ_CHANGE_MAP"},
};

}  // namespace

class GameHarness::World : public gm::GameWorld {
 public:
  bool Initialize(int argc, char** argv) override {
    if (!gm::GameWorld::Initialize(argc, argv)) return false;
    GetSetting().LoadSetting(S("pack0/config.xml"));
    _SetupEventSystem(QZ_EVENT_COUNT);
    // The world's states own themselves: its teardown deletes every registered state.
    m_pLoading = new RecordedState(EGS_Loading, "EGS_Loading");
    m_pMain = new RecordedState(EGS_Main, "EGS_Main");
    m_pBattle = new RecordedState(EGS_Battle, "EGS_Battle");
    gm::GameState::SetCurrentState(EGS_Main);
    return true;
  }
  void Tick() override {
    gm::GameWorld::Tick();
    TSingleton<G>::Instance()->update(G::kLogicStep);
  }
  int enters(int id) const {
    const RecordedState* states[] = {m_pLoading, m_pMain, m_pBattle};
    for (const RecordedState* state : states) {
      if (state && state->id() == id) return state->enters();
    }
    return 0;
  }

 protected:
  void _SetupEventSystem(int count) override {
    gm::GameWorld::_SetupEventSystem(count);
    for (const EventName& e : kGameEvents)
      TSingleton<gm::GameEventSystem>::Instance()->DefineEvent(e.id, S(e.name), false);
  }

 private:
  RecordedState* m_pLoading = nullptr;
  RecordedState* m_pMain = nullptr;
  RecordedState* m_pBattle = nullptr;
};

class GameHarness::LoopHook : public engine::LoopHandler {
 public:
  explicit LoopHook(gm::GameWorld* world) : m_pWorld(world) {}
  void myLoop() override { m_pWorld->Tick(); }

 private:
  gm::GameWorld* m_pWorld;
};

GameHarness::GameHarness(const std::string& packRoot)
    : m_strPackRoot(packRoot.empty() ? SourcePath("assets") : packRoot) {}

GameHarness::~GameHarness() {
  Shutdown();
}

void GameHarness::Boot() {
  if (m_bBooted) return;
  m_bBooted = true;
  m_nFrame = 0;
  m_pLog.reset(new engine::log::Capture());

  gm::Archive::ResetRoots();
  gm::Archive::SetResourceRootPath(S(m_sd.path().c_str()));
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->reset();
  files->setPackageRoot(m_strPackRoot);
  files->setWritablePath(m_sd.path());

  engine::Director* director = engine::Director::getInstance();
  director->reset();
  director->setFrameSize(kFrameWidth, kFrameHeight);
  director->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::kFixedHeight);
  director->setCanvas(std::unique_ptr<engine::Canvas>(new engine::NullCanvas(kFrameWidth, kFrameHeight)));
  m_pAudio = new engine::RecordingAudioBackend();
  engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(m_pAudio));
  gm::Audio::Instance()->Initialize();
  gm::International::ms_TransMap.clear();

  // The stage table of this pack, not of an earlier one.
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  stages->destroy();
  stages->_loadStageTpl();

  m_pWorld = new World();
  m_pWorld->Initialize(0, nullptr);
  m_pHook.reset(new LoopHook(m_pWorld));
  director->setLoopHandler(m_pHook.get());
  TSingleton<G>::Instance()->applicationDidFinishLaunching();
}

BattleLayer* GameHarness::MakeBattleScene() {
  engine::Scene* scene = engine::Scene::create();
  BattleLayer* battle = BattleLayer::create();
  BattleUILayer* controls = BattleUILayer::create();
  BattleStageResultLayer* panel = BattleStageResultLayer::create();
  if (!scene || !battle || !controls || !panel) return nullptr;
  scene->addChild(battle, 0);
  scene->addChild(controls, 2);
  scene->addChild(panel, 3);
  panel->hide();
  engine::Director* director = engine::Director::getInstance();
  if (director->getRunningScene() || director->getNextScene()) {
    director->replaceScene(scene);
  } else {
    director->runWithScene(scene);
  }
  return battle;
}

void GameHarness::Frame() {
  engine::Director::getInstance()->mainLoop();
  ++m_nFrame;
}

void GameHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void GameHarness::TouchDown(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchBegan(id, at);
}

void GameHarness::TouchMove(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchMoved(id, at);
}

void GameHarness::TouchUp(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchEnded(id, at);
}

void GameHarness::Tap(const engine::Vec2& at) {
  TouchDown(0, at);
  TouchUp(0, at);
}

int GameHarness::CurrentStateId() {
  gm::GameState* state = gm::GameState::GetCurrentState();
  return state ? state->GetID() : -1;
}

int GameHarness::StateEnters(int id) const {
  return m_pWorld ? m_pWorld->enters(id) : 0;
}

gm::Setting& GameHarness::WorldSetting() {
  return gm::GameWorld::Instance()->GetSetting();
}

void GameHarness::Shutdown() {
  if (!m_bBooted) return;
  m_bBooted = false;

  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  stages->clearCurStage();
  stages->m_frameLoad.stop();
  stages->m_bMapLoaded = false;
  TSingleton<StageScoreClerk>::Instance()->setStageFinishResult(GAME_STAGE_FINISH_NONE);
  // Sprites and ground bodies go while their physics world still exists.
  CSpriteEngineCenter::clear();
  TSingleton<CTileMapObstructLayerManager>::Instance()->clear();
  TSingleton<CMapEngine>::Instance()->reset();

  engine::Director* director = engine::Director::getInstance();
  director->setLoopHandler(nullptr);
  director->reset();

  // The next boot's launch starts the game singleton afresh.
  TSingleton<G>::Instance()->destroy();
  CSPCEngine* hero = TSingleton<CSPCEngine>::Instance();
  hero->m_nLives = 0;
  hero->m_bFailed = false;
  CSpriteEngineCenter::m_psme = nullptr;
  CSpriteEngineCenter::iFrame = 0;
  TSingleton<Settings>::Instance()->data().clear();
  stages->destroy();

  m_pHook.reset();
  m_pWorld->Destory();
  delete m_pWorld;
  m_pWorld = nullptr;

  gm::International::ms_TransMap.clear();
  gm::Audio::Instance()->Initialize();
  gm::Archive::ResetRoots();
  engine::FileUtils::getInstance()->reset();
  m_pLog.reset();
  m_pAudio = nullptr;
}

}  // namespace testsupport
