#pragma once
// The stage manager: the stage template table, building the stage of the right kind, the hero's
// preparation, the ten-frame map load under the loading screen, the running stage's step and the
// stage's finish with its result, score and unlocked stage in the world settings.

#include <map>

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

class CSprite;
class CTemplateStage;
class GStage;

enum emGameStageFinishResult {
  GAME_STAGE_FINISH_NONE = 0,  // no stage finished yet
  GAME_STAGE_FINISH_SUCCESS = 1,
  GAME_STAGE_FINISH_FAILED = 2,  // also a time-out
};

// Keeps the last stage result for the result panel.
class StageScoreClerk : public TSingleton<StageScoreClerk> {
 public:
  void setStageFinishResult(emGameStageFinishResult result) { m_emResult = result; }
  emGameStageFinishResult getStageFinishResult() const { return m_emResult; }
  int checkoutStageFinishResult() { return 1; }

 private:
  emGameStageFinishResult m_emResult = GAME_STAGE_FINISH_NONE;
};

class GStageMgr : public TSingleton<GStageMgr> {
 public:
  typedef gm::TStringBase<char> String;
  typedef std::map<int, CTemplateStage*> StageTemplates;

  static const char* const kStageTemplateFile;  // "pack0/data/stage.tpl"
  // Calls of the map-load countdown.
  static constexpr int kLoadFrames = 10;
  // The countdown call (remaining = period - this) that switches to the loading state, and the one
  // that loads the map.
  static constexpr int kLoadingStateCall = 1;
  static constexpr int kLoadMapCall = 5;

  // Reads the stage templates.
  GStageMgr();
  ~GStageMgr();
  GStageMgr(const GStageMgr&) = delete;
  GStageMgr& operator=(const GStageMgr&) = delete;

  void init() {}
  // The record of that stage id, or null.
  CTemplateStage* getStageData(int id) const;
  // Starts a stage; ids of 0 or below start stage 1. 1 when started; 0 (and back to the main menu)
  // when the id has no record.
  int newStage(int id);
  int startNextStage() { return newStage(m_nCurStageId + 1); }
  int retryStage() { return newStage(m_nCurStageId); }
  // One frame while the game runs: the map-load countdown, then the running stage's update.
  void update(float dt);
  // True once the map-load countdown has run out.
  bool isStageLoadSuccess() const { return m_frameLoad.m_iRemaining <= 0; }
  // Ends the running stage with a result and shows the result panel; 0 (nothing done) while the
  // panel shows.
  int finishStage(emGameStageFinishResult result);
  int finishStage(int result) { return finishStage(static_cast<emGameStageFinishResult>(result)); }
  // Forgets the running stage (deleted) and hides the result panel; the game goes idle.
  void clearCurStage();
  // Empties the stage's world: spawn lines, sprites, hero buffers, skill effects, the dialog.
  void clearMapData();
  // Loads the tiled map once per stage start.
  bool loadMap(const String& mapName);
  // Forward every birth and destruction to the running stage.
  void OnSpriteBorn(CSprite* sprite);
  void OnSpriteDestroy(CSprite* sprite);
  // The stage kind for the id, already initialised; every id gets one.
  GStage* _createStage(int id);
  // Unused starts kept for completeness.
  void startStage(int id);
  void resumeStage();
  // Empties the template table; the next _loadStageTpl reads the file again.
  void destroy();
  // Reads "pack0/data/stage.tpl" from the package, once.
  void _loadStageTpl();
  // The same from text in memory (tests, and the fuzz target).
  void _parseStageTpl(const char* text, int size);

  StageTemplates m_mapStageTemplate;  // owned
  int m_nCurStageId = 0;
  GStage* m_pCurStage = nullptr;  // owned
  bool m_bMapLoaded = false;
  vq::DFrame m_frameLoad;

 private:
  // The hero progress, the hero, a new life if it failed, the game start and the countdown.
  void _prepareHeroAndStart();
  bool m_bTemplatesRead = false;
};
