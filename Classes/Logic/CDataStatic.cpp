/*
 * Holds the static tables and fills them from a list that pairs each file with its loader. The
 * four level files all go into the one spLevelDatas object, while the other three each have their
 * own.
 */
#include "Classes/Logic/CDataStatic.h"

#include <functional>

#include "engine/log/Log.h"

typedef gm::TStringBase<char> String;

CTemplateBeginner CDataStatic::sBeginner;
CTemplateGatherSpriteBuffer CDataStatic::sSkillGather;
CTemplateGatherOgre CDataStatic::sOgreGather;
CTemplateLevel CDataStatic::spLevelDatas;

int CDataStatic::Initialize() {
  struct Load {
    const char* path;
    const char* table;
    std::function<int(const String&)> run;
  };
  // The lambdas marked [&] use this local name; they run before the function returns.
  CTemplateLevel& levels = spLevelDatas;
  const Load loads[] = {
      {"pack0/data/newplayer.tpl", "sBeginner",
       [](const String& p) { return sBeginner.LoadTemplateFile(p); }},
      {"pack0/data/skill.tpl", "sSkillGather",
       [](const String& p) { return sSkillGather.LoadTemplateFile(p); }},
      {"pack0/data/ogre.tpl", "sOgreGather", [](const String& p) { return sOgreGather.LoadTemplateFile(p); }},
      {"pack0/data/exp.tpl", "spLevelExp", [&](const String& p) { return levels.LoadTemplateFile_EXP(p); }},
      {"pack0/data/spcpro.tpl", "spLevelSpcPro",
       [&](const String& p) { return levels.LoadTemplateFile_SpcProperty(p); }},
      {"pack0/data/monpro.tpl", "spLevelMonPro",
       [&](const String& p) { return levels.LoadTemplateFile_MonProperty(p); }},
      {"pack0/data/stage.tpl", "spStage", [&](const String& p) { return levels.LoadTemplateFile_Stage(p); }},
  };
  for (const Load& load : loads) {
    // A loader reports failure with 0. The remaining files are then not read, and tables filled
    // earlier are left as they are.
    if (!load.run(String(load.path))) {
      LOGI("TEMPLATE LOAD ERROR: %s", load.table);
      return 0;
    }
  }
  return 1;
}

void CDataStatic::Finialize() {
  sSkillGather.clear();
  sOgreGather.clear();
}
