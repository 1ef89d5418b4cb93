#pragma once
// The stage selection (main scene, z 100, tag 2), one for the whole game. A stage button starts
// its stage when the stage is unlocked.

#include "Classes/Screens/GLayer.h"

class StageLayer : public GLayer {
 public:
  // Stage buttons on one page.
  static constexpr int kStagesPerPage = 10;

  // The live stage selection, or null.
  static StageLayer* sme;
  // Whether a rebuilt main scene shows the stage selection.
  static bool ms_bVisiable;

  StageLayer();
  ~StageLayer() override;

  void show() override;
  void hide() override;

  // A stage button: its tag plus the page times ten is the stage.
  void menuStageCallback(engine::Ref* sender);
  // Starts the stage when it is at most "StageProcess" (1 when unset); true when it started.
  bool StartStage(int stage);

  int GetPage() const { return m_iPage; }

 private:
  int m_iPage = 0;
};
