/*
 * Takes a stage from its template record to its result. Records are parsed into a table by id;
 * newStage drops the old stage, builds the new one, prepares the hero and starts the load
 * countdown. While that countdown runs, update works through it instead of stepping the stage: it
 * shows the loading state, loads the map, and calls on_start at zero. finishStage stores the
 * result and, on success, the steps and the next unlocked stage.
 */
#include "Classes/Stage/GStageMgr.h"

#include <memory>

#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Logic/TemplateFile.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/ProServices.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/CNPCDialog.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/MyStage0.h"
#include "Classes/Stage/MyStageArrivalTerminal.h"
#include "Classes/Stage/stageArrivalTerminalTimeLimit.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "core/gmFile.h"
#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "engine/log/Log.h"

const char* const GStageMgr::kStageTemplateFile = "pack0/data/stage.tpl";

namespace {

const char* const kStageProcess = "StageProcess";
const char* const kStageSteps = "StageSteps";
const char* const kStageStepsCurStage = "StageStepsCurStage";
const char* const kStageBulletsCurStage = "StageBulletsCurStage";

// A stage starts with three lives; the new life of its start spends one and leaves two.
const int kStartLives = 3;
const int kLivesAfterStart = 2;

// Null when there is no game world, so callers test the result and carry on without stored
// progress.
gm::Setting* WorldSetting() {
  return gm::GameWorld::HasInstance() ? &gm::GameWorld::Instance()->GetSetting() : nullptr;
}

void BackToMainMenu() {
  gm::GameState::SetCurrentState(EGS_Main);
  TSingleton<gm::GameEventSystem>::Instance()->PostEvent(QZ_BATTLE_MENU_BACK);
}

}  // namespace

GStageMgr::GStageMgr() {
  m_frameLoad.m_iPeriod = kLoadFrames;
  _loadStageTpl();
}

GStageMgr::~GStageMgr() {
  // At exit only the table goes: a running stage's effects and sprites belong to engines that may
  // already be gone by now.
  m_pCurStage = nullptr;
  destroy();
}

CTemplateStage* GStageMgr::getStageData(int id) const {
  auto it = m_mapStageTemplate.find(id);
  return it == m_mapStageTemplate.end() ? nullptr : it->second;
}

void GStageMgr::_loadStageTpl() {
  if (m_bTemplatesRead) return;
  // Set before the file is opened, so a missing file is not tried again until destroy resets the
  // flag.
  m_bTemplatesRead = true;
  // Packaged data only: a writable copy of the stage table is never looked for.
  std::unique_ptr<gm::FileReader> reader(vq::Object::OpenFullPath(String(kStageTemplateFile)));
  if (!reader) return;
  _parseStageTpl(reader->Data(), reader->Size());
}

void GStageMgr::_parseStageTpl(const char* text, int size) {
  tpl::Lines lines(text, size);
  for (String line = lines.next(); !tpl::IsDataEnd(line); line = lines.next()) {
    // A record is four lines: START, id, name and body. Lines outside a record are passed over.
    if (tpl::Split(line, ":")[0] != "START") continue;
    // All three lines are taken before any check, so a refused record is consumed whole and
    // reading goes on behind it.
    tpl::Fields idLine = tpl::Split(lines.next(), ":");
    tpl::Fields nameLine = tpl::Split(lines.next(), ":");
    String body = lines.next();
    // A record the game could not look up, or could not name, is no record.
    if (idLine.count() < 2 || idLine[1].empty() || nameLine.count() < 2 || nameLine[1].empty()) {
      LOGI("stage.tpl: a record without an id or a name is skipped");
      continue;
    }
    CTemplateStage* stage = new CTemplateStage();
    stage->m_iID = tpl::Int(idLine[1]);
    stage->m_szName = nameLine[1];
    // The answer of setField is dropped, so an unknown key is skipped and the rest of the record
    // still counts.
    tpl::ForEachEntry(body, [stage](const String& key, const String& value) { stage->setField(key, value); });
    // A new id gets a null slot. A repeated id finds the earlier record there, which is deleted so
    // that the last one in the file wins.
    CTemplateStage*& slot = m_mapStageTemplate[stage->m_iID];
    if (slot) {
      slot->destroy();
      delete slot;
    }
    slot = stage;
  }
}

int GStageMgr::newStage(int id) {
  int stageId = id > 0 ? id : 1;
  // Checked before anything is cleared: an id without a record, such as the one startNextStage
  // asks for after the last stage, leaves the current stage object in place.
  if (!getStageData(stageId)) {
    BackToMainMenu();
    return 0;
  }
  // This zeroes m_nCurStageId, the source of the id in retryStage and startNextStage; the local
  // stageId carries the value across.
  clearCurStage();

  gm::Setting* setting = WorldSetting();
  if (setting) {
    setting->SetValueInt(kStageStepsCurStage, 0);
    setting->SetValueInt(kStageBulletsCurStage, 0);
  }
  m_nCurStageId = stageId;
  // The stored stage only rises here: starting stage 3 with 5 stored leaves 5, while starting
  // stage 6 writes 6.
  if (setting && setting->GetValueInt(kStageProcess, 1) < m_nCurStageId) {
    setting->SetValueInt(kStageProcess, m_nCurStageId);
    setting->SaveChanged();
  }
  m_pCurStage = _createStage(m_nCurStageId);
  TSingleton<CProModule>::Instance()->m_iStage = m_nCurStageId;

  G* game = TSingleton<G>::Instance();
  CSPCEngine* hero = TSingleton<CSPCEngine>::Instance();
  game->SetGameState(GAME_STATE_IDLE);
  hero->m_nLives = kStartLives;
  game->loadData();
  hero->createSPC();
  hero->OnReBorn();
  // Written after OnReBorn, so the hero begins with two lives whatever that call did to the count.
  hero->m_nLives = kLivesAfterStart;
  game->on_game_start();
  m_frameLoad.m_iPeriod = kLoadFrames;
  m_frameLoad.start();
  if (BattleLayer::sme) BattleLayer::sme->resume();
  return 1;
}

void GStageMgr::update(float dt) {
  if (!m_pCurStage) return;
  if (m_frameLoad.m_iRemaining <= 0) {
    m_pCurStage->update(dt);
    return;
  }
  // Counts up from 0 as the remainder falls: with a period of 10, a remainder of 9 gives call 1
  // (loading state) and 5 gives call 5 (map load).
  int call = m_frameLoad.m_iPeriod - m_frameLoad.m_iRemaining;
  if (call == kLoadingStateCall) {
    gm::GameState::SetCurrentState(EGS_Loading);
    --m_frameLoad.m_iRemaining;
  } else if (call == kLoadMapCall) {
    TSingleton<G>::Instance()->saveData();
    // Also resets m_bMapLoaded. Without that, loadMap would answer true at once and the new stage
    // would run on the previous map.
    clearMapData();
    CTemplateStage* record = getStageData(m_nCurStageId);
    if (record && loadMap(record->mMapId)) {
      --m_frameLoad.m_iRemaining;
    } else {
      // The countdown waits here; the next frame saves, clears and tries again.
      engine::log::EngineLog("ERROR: LOAD MAP ERROR.");
    }
  } else {
    --m_frameLoad.m_iRemaining;
  }
  // Reached only in the call that takes the remainder from 1 to 0. on_start therefore runs once, a
  // frame before the stage's first update.
  if (m_frameLoad.m_iRemaining == 0) {
    gm::GameState::SetCurrentState(EGS_Battle);
    m_pCurStage->on_start();
  }
}

int GStageMgr::finishStage(emGameStageFinishResult result) {
  BattleStageResultLayer* panel = BattleStageResultLayer::sme;
  // The goal asks again every frame; a visible panel stops the steps from being added more than
  // once.
  if (panel && panel->isVisible()) return 0;
  // Stored before the panel is shown, so the panel finds this result and not the last one.
  TSingleton<StageScoreClerk>::Instance()->setStageFinishResult(result);
  if (panel) panel->ShowUI();
  if (result != GAME_STAGE_FINISH_SUCCESS) return 1;

  gm::Setting* setting = WorldSetting();
  if (!setting) return 1;
  // Adds this stage's steps to the running total: 12 now and 100 before give 112, which is also
  // the score sent to the leaderboard.
  int steps = setting->GetValueInt(kStageStepsCurStage, 0) + setting->GetValueInt(kStageSteps, 0);
  setting->SetValueInt(kStageSteps, steps);
  // Finishing stage 3 with 3 stored unlocks 4; replaying it with 5 stored changes nothing.
  if (setting->GetValueInt(kStageProcess, 1) <= m_nCurStageId)
    setting->SetValueInt(kStageProcess, m_nCurStageId + 1);
  setting->SaveChanged();

  ProServices* services = ProServices::Get();
  if (services->IsGameCenterAuthenticationComplete()) {
    services->InsertCurrentScroeIntoLeaderboard(services->getAppleLeaderboardID(), steps);
  }
  return 1;
}

void GStageMgr::clearCurStage() {
  m_nCurStageId = 0;
  // Forgotten before it goes, so nothing its teardown reaches finds a half-deleted stage.
  GStage* stage = m_pCurStage;
  m_pCurStage = nullptr;
  if (stage) {
    stage->destroy();
    delete stage;
  }
  // A panel left visible would make finishStage refuse the next stage's result.
  if (BattleStageResultLayer::sme) BattleStageResultLayer::sme->hide();
  G* game = TSingleton<G>::Instance();
  game->SetGameState(GAME_STATE_IDLE);
  game->SetGamePlayingMode(PLAYING_MODE_NORMAL);
}

void GStageMgr::clearMapData() {
  m_bMapLoaded = false;
  // Saved first, because the calls below empty the hero and the world.
  TSingleton<G>::Instance()->saveData();
  CSpriteEngineCenter::clear();
  TSingleton<CSPCEngine>::Instance()->clear();
  TSingleton<CSpriteBufferEngine>::Instance()->clear();
  TSingleton<CDialogManager>::Instance()->getDialog()->clear();
}

bool GStageMgr::loadMap(const String& mapName) {
  // The name is not compared, so changing to another map needs clearMapData in between.
  if (m_bMapLoaded) return true;
  TSingleton<CSPCEngine>::Instance()->clear();
  CSpriteEngineCenter::clear();
  TSingleton<CSpriteBufferEngine>::Instance()->clear();
  // A failure leaves m_bMapLoaded false, so the next attempt runs in full.
  if (!TSingleton<CMapEngine>::Instance()->on_change_map(mapName)) return false;
  m_bMapLoaded = true;
  return true;
}

void GStageMgr::OnSpriteBorn(CSprite* sprite) {
  if (m_pCurStage) m_pCurStage->OnSpriteBorn(sprite);
}

void GStageMgr::OnSpriteDestroy(CSprite* sprite) {
  if (m_pCurStage) m_pCurStage->OnSpriteDestroy(sprite);
}

GStage* GStageMgr::_createStage(int id) {
  GStage* stage = nullptr;
  CTemplateStage* record = getStageData(id);
  if (id == 0) {
    stage = new MyStage0(id);
  } else if (record && record->mStageType == STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT) {
    stage = new stageArrivalTerminalTimeLimit(id);
  } else {
    // Plain, goal and kill-all stages, stages without a record, and any type we do not know: a
    // stage must exist while its engine centre runs.
    stage = new MyStageArrivalTerminal(id);
  }
  // Finds the record again and makes the new stage's engine centre the running one, so it must
  // follow the teardown of the old stage.
  stage->on_init();
  return stage;
}

void GStageMgr::startStage(int id) {
  clearCurStage();
  m_pCurStage = _createStage(id);
  TSingleton<CProModule>::Instance()->m_iStage = id;
  TSingleton<G>::Instance()->SetGameState(id == 1 ? GAME_STATE_NEW : GAME_STATE_IDLE);
  TSingleton<CSPCEngine>::Instance()->m_nLives = kStartLives;
  _prepareHeroAndStart();
}

void GStageMgr::resumeStage() {
  _prepareHeroAndStart();
}

void GStageMgr::_prepareHeroAndStart() {
  G* game = TSingleton<G>::Instance();
  if (game->isPaused()) {
    if (BattleLayer::sme) BattleLayer::sme->resume();
    gm::GameState::SetCurrentState(EGS_Battle);
  }
  game->loadData();
  CSPCEngine* hero = TSingleton<CSPCEngine>::Instance();
  hero->createSPC();
  // Only a hero who has failed gets a new life; otherwise he goes on as loaded.
  if (hero->m_bFailed) hero->OnReBorn();
  game->on_game_start();
  m_frameLoad.m_iPeriod = kLoadFrames;
  m_frameLoad.start();
}

void GStageMgr::destroy() {
  // Stages hold plain pointers to these records, so a stage that still reads its record must not
  // outlive this call.
  for (auto& entry : m_mapStageTemplate) {
    entry.second->destroy();
    delete entry.second;
  }
  m_mapStageTemplate.clear();
  m_bTemplatesRead = false;
}
