#pragma once
// The goal stage, built for stage types 0, 1 and 2 and for ids without a record: reach the goal;
// in a kill-all stage (type 2) only once the target monsters (kind 6, subkind 21) are destroyed.
// Its engine centre caps the monsters by the stage record.

#include "Classes/Stage/GStage.h"
#include "Classes/Stage/StageCaps.h"
#include "Classes/World/CSpriteEngineCenter.h"

class MyStageSpriteEngineCenterArrivalTerminal : public CSpriteEngineCenter {
 public:
  // Enemy-yelly fish listed at once, at most.
  static constexpr int kYellyCap = 5;

  explicit MyStageSpriteEngineCenterArrivalTerminal(GStage* stage) : CSpriteEngineCenter(stage) {}

  // The caps of the stage's record ("mEnemyMax", "mFrendFishMax", "mEnemyFishMax"), else 100, 24, 12.
  bool isAmountLimitEnable(CLineData* line) override;
};

class MyStageArrivalTerminal : public GStage {
 public:
  static const char* const kProcessFinishSound;  // "data/res/sound/sample/ProcessFinish.mp3"
  // Updates after which the task tip goes.
  static constexpr long long kTipHideUpdate = 300;
  // A target destroyed before this many updates plays no sound.
  static constexpr long long kSoundAfterUpdates = 11;

  explicit MyStageArrivalTerminal(int stageId);
  ~MyStageArrivalTerminal() override {}

  bool on_singleclick(GTouchStack::GTouchData) override { return false; }
  bool on_doubleclick(GTouchStack::GTouchData) override { return false; }
  bool on_longtouchclick(GTouchStack::GTouchData) override { return false; }
  CSpriteEngineCenter* getSpriteEngineCenter() override;
  // The base start, the target count, then the task tip "stage%dTipTask".
  void on_start() override;
  // The base update, the tip hidden at update 300, then the progress.
  void update(float dt) override;
  // Without a record always; type 2: 31 updates and the targets destroyed; else 31 updates.
  bool isStageFinished() override;
  void OnSpriteBorn(CSprite*) override {}
  // Score stars, then the targets.
  void OnSpriteDestroy(CSprite* sprite) override;

  int m_nTargetKilled = 0;
  int m_nTargetTotal = 0;
  vq::DFrame m_frameTimeLimit;

 protected:
  // Target count and task tip after the base start.
  void _startTargets(const gm::TStringBase<char>& tipKey);
  // Progress from the targets; the finish tip while they are all gone.
  void _updateProgress();
  // Counts a destroyed target; plays the sound once all are gone (always, or only when gated tests
  // pass).
  void _countTarget(CSprite* sprite, bool gated);
};
