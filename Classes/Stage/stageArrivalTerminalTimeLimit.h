#pragma once
// The timed goal stage (type 3): reach the goal before three minutes run out, counted from the
// 300th update; the clock shows on the tip line and its end fails the stage.

#include "Classes/Stage/MyStageArrivalTerminal.h"

class MyStageSpriteEngineCenter6 : public CSpriteEngineCenter {
 public:
  static constexpr int kFriendShootCap = 10;
  static constexpr int kEnemyShiFuYuCap = 10;
  static constexpr int kYellyCap = 5;

  explicit MyStageSpriteEngineCenter6(GStage* stage) : CSpriteEngineCenter(stage) {}

  bool isAmountLimitEnable(CLineData* line) override;
};

// Shares the goal stage's target counting; the clock and the finish test are its own.
class stageArrivalTerminalTimeLimit : public MyStageArrivalTerminal {
 public:
  // The update that starts the clock.
  static constexpr long long kClockStartUpdate = 300;

  explicit stageArrivalTerminalTimeLimit(int stageId) : MyStageArrivalTerminal(stageId) {}

  CSpriteEngineCenter* getSpriteEngineCenter() override;
  // The base start, the target count, then "stage7TipTask".
  void on_start() override;
  // The base update, the clock (and the failure when it runs out), then the progress.
  void update(float dt) override;
  // 31 updates, whatever the progress.
  bool isStageFinished() override { return m_llUpdateCount >= kMinUpdatesToFinish; }
  // Score stars, then the targets (the sound without the goal stage's tests).
  void OnSpriteDestroy(CSprite* sprite) override;
};
