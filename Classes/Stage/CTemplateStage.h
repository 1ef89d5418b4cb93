#pragma once
// One record of the stage template "pack0/data/stage.tpl": which map a stage loads, what kind of
// stage it is and how many monsters of each kind may live at once.

#include "Classes/Logic/Template.h"

// mStageType values and the file texts that give them; any other text gives 0.
enum EmStageType {
  STAGE_TYPE_PLAIN = 0,                     // reach the goal
  STAGE_TYPE_ARRIVALTERMINAL_PASS = 1,      // reach the goal
  STAGE_TYPE_KILLALL_PASS = 2,              // destroy the target monsters, then reach the goal
  STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT = 3  // reach the goal before the time runs out
};

class CTemplateStage : public CTemplate {
 public:
  // Caps of a record that leaves them out: those of a stage without a record.
  static constexpr int kDefaultFrendFishMax = 24;
  static constexpr int kDefaultEnemyFishMax = 12;
  static constexpr int kDefaultEnemyMax = 100;

  CTemplateStage() {}
  CTemplateStage(const CTemplateStage&) = delete;
  CTemplateStage& operator=(const CTemplateStage&) = delete;

  // Nothing to release before deletion.
  void destroy() {}
  // Sets the field of one body entry; false for a key outside the record.
  bool setField(const String& key, const String& value);
  // The stage type of a file text.
  static int ParseStageType(const String& text);

  int mStageID = 0;
  String mIconName;
  int mLevel = 0;
  int mDisplayLevel = 0;
  String mMapId;  // the tiled map the stage loads
  int mStageType = STAGE_TYPE_PLAIN;
  int mFrendFishMax = kDefaultFrendFishMax;
  int mEnemyFishMax = kDefaultEnemyFishMax;
  int mEnemyMax = kDefaultEnemyMax;
};
