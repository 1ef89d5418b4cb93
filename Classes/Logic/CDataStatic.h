#pragma once
// The game's static data, read once at start-up from the template files under "pack0/data/".

#include "Classes/Logic/Template.h"
#include "Classes/Logic/TemplateLevel.h"
#include "Classes/Logic/TemplateSkill.h"

class CDataStatic {
 public:
  // Loads the seven files in their fixed order; 1 when every load worked, 0 (and a log line) at the
  // first that did not.
  static int Initialize();
  // Deletes the actor and skill records; the level tables and new-player values stay.
  static void Finialize();

  static CTemplateBeginner sBeginner;
  static CTemplateGatherSpriteBuffer sSkillGather;
  static CTemplateGatherOgre sOgreGather;
  static CTemplateLevel spLevelDatas;
};
