#pragma once
// The id-0 stage: the base rules with the plain engine centre and a greeting tip. Only a direct build
// makes it; the manager turns ids of 0 or below into 1.

#include "Classes/Stage/GStage.h"

class MyStage0 : public GStage {
 public:
  explicit MyStage0(int stageId);
  ~MyStage0() override {}

  CSpriteEngineCenter* getSpriteEngineCenter() override;
  // The base start, then "stage1TipHello".
  void on_start() override;
};
