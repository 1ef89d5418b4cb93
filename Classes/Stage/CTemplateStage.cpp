/*
 * Turns the key and value texts of a stage record into typed fields. setField tries the integer
 * table first, then the names that need a plain copy or a conversion, and answers false when
 * neither knows the key.
 */
#include "Classes/Stage/CTemplateStage.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/TemplateFile.h"

int CTemplateStage::ParseStageType(const String& text) {
  if (text == "STAGE_TYPE_ARRIVALTERMINAL_PASS") return STAGE_TYPE_ARRIVALTERMINAL_PASS;
  if (text == "STAGE_TYPE_KILLALL_PASS") return STAGE_TYPE_KILLALL_PASS;
  if (text == "STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT") return STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT;
  // An unknown text is not an error: setField still answers true for it and the stage becomes a
  // plain one.
  return STAGE_TYPE_PLAIN;
}

bool CTemplateStage::setField(const String& key, const String& value) {
  struct IntKey {
    const char* key;
    int CTemplateStage::*field;
  };
  // Integer keys differ just in the member they fill, so a pointer to member lets one loop serve
  // them. Another integer field needs only a row here.
  static const IntKey kInts[] = {
      {"mStageID", &CTemplateStage::mStageID},           {"mLevel", &CTemplateStage::mLevel},
      {"mDisplayLevel", &CTemplateStage::mDisplayLevel}, {"mFrendFishMax", &CTemplateStage::mFrendFishMax},
      {"mEnemyFishMax", &CTemplateStage::mEnemyFishMax}, {"mEnemyMax", &CTemplateStage::mEnemyMax},
  };
  for (const IntKey& k : kInts) {
    if (key == k.key) {
      this->*k.field = tpl::Int(value);
      return true;
    }
  }
  if (key == "mName") {
    mName = value;
  } else if (key == "mName_En") {
    mName_En = value;
  } else if (key == "Type") {
    Type = SPRITE::getType(value);
  } else if (key == "Job") {
    Job = SPRITE::getJob(value);
  } else if (key == "Camp") {
    Camp = SPRITE::getCamp(value);
  } else if (key == "mIconName") {
    mIconName = value;
  } else if (key == "mMapId") {
    mMapId = value;
  } else if (key == "mStageType") {
    mStageType = ParseStageType(value);
  } else {
    return false;
  }
  return true;
}
