/*
 * Works out an actor's stats from its template and the level tables. The constructor copies the
 * level and bonuses of a monster, has SetLevelTemplateData compute the bases, then fills the
 * current points. Bases and bonuses sit in separate parts of a stat, so the bases can be
 * recomputed after a level change without losing the bonuses. The hero's block adds a list of
 * skills that it owns.
 */
#include "Classes/Logic/pro/CEntityProperty.h"

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/TemplateFile.h"
#include "engine/log/Log.h"

CPropertyInfo::CPropertyInfo() {
  reset();
  // Has to follow reset(), which clears this base.
  m_MaxSP.m_nBaseValue = 100;
}

void CPropertyInfo::reset() {
  m_nLoginAmount = 0;
  m_nLevel = 0;
  m_nNextLevelExp = 0;
  m_nCurHP = 0;
  m_nCurMP = 0;
  // A stat added to the struct must be listed here too, or it keeps its old parts through a reset.
  for (CPropertyValue* v :
       {&m_MaxHP, &m_MaxMP, &m_MaxSP, &m_PAttackUpper, &m_MAttackUpper, &m_DeathRate, &m_DeathValue,
        &m_DeathDefense, &m_NormalDuck, &m_IgnoreDuck, &m_PDefence, &m_MDefence, &m_Speed}) {
    v->reset();
  }
  m_nNormalHitRate = 1;
}

CEntityProperty::CEntityProperty() {}

CEntityProperty::CEntityProperty(long long, int templateId, int type, int, int) : m_iTemplateID(templateId) {
  CTemplateOgre* tpl = CDataStatic::sOgreGather.find(templateId);
  if (!tpl) return;
  m_pTemplate = tpl;
  // Other types leave with the template set but no stats taken from it.
  if (type != TYPE_OGRE) return;
  m_nLevel = tpl->mLevel;
  m_DeathRate.m_nTmpDeltaValue = tpl->mDeathRate;
  m_DeathValue.m_nTmpDeltaValue = tpl->mDeathValue;
  m_DeathDefense.m_nTmpDeltaValue = tpl->mDeathDefense;
  m_nNormalHitRate = tpl->mNormalHitRate;
  m_NormalDuck.m_nTmpDeltaValue = tpl->mNormalDuck;
  m_IgnoreDuck.m_nTmpDeltaValue = tpl->mIgnoreDuck;
  m_Speed.m_nTmpDeltaValue = tpl->mRunSpeed;
  // Needs m_pTemplate and m_nLevel set beforehand, and must run before the current points are read
  // from the maxima.
  SetLevelTemplateData(type);
  m_nCurHP = m_MaxHP.getValue();
  m_nCurMP = m_MaxMP.getValue();
}

void CEntityProperty::init() {
  mCharID = 0;
  m_iTemplateID = 0;
  CPropertyInfo::reset();
}

void CEntityProperty::destroy() {
  init();
}

namespace {

// trunc(growth * factor + base), each step rounded to float as the game always did.
int Grown(int growth, float factor, int base) {
  // With growth 15, factor 1.5 and base 100 the product is 22.5, the sum 122.5 and the result 122.
  float product = static_cast<float>(growth) * factor;
  float sum = product + static_cast<float>(base);
  return tpl::TruncToInt(sum);
}

}  // namespace

void CEntityProperty::SetLevelTemplateData(int) {
  // The cast gives null both for a missing template and for one that is not an actor's; the stats
  // then stay unchanged.
  const CTemplateOgre* tpl = dynamic_cast<const CTemplateOgre*>(m_pTemplate);
  if (!tpl) {
    engine::log::AssertFailed("CEntityProperty#this->pTemplate == NULL it will run error so return",
                              "Classes/Logic/pro/CEntityProperty.cpp", "SetLevelTemplateData", 74);
    return;
  }
  // An unknown group returns before anything is written; value() would answer 0 for it and cut the
  // stats down to the template's own numbers.
  int group = tpl->mLevelProName;
  if (group != CTemplateLevel::kPlayer && group != CTemplateLevel::kMonster) {
    LOGI("SetLevelTemplateData: level group %d of template %d is neither 0 nor 1", group, tpl->m_iID);
    return;
  }
  // Levels past the tables use the nearest row.
  int level =
      m_nLevel < 0 ? 0 : (m_nLevel > CTemplateLevel::kMaxLevel ? CTemplateLevel::kMaxLevel : m_nLevel);
  const CTemplateLevel& table = CDataStatic::spLevelDatas;
  float factor = tpl->mLevelProFactor;
  // The clamped level matters because value() gives 0 above 100: an m_nLevel of 130 reads row 100
  // and itself stays 130.
  int hpGrowth = table.value(group, CTemplateLevel::kHP, level);
  m_nNextLevelExp = table.value(group, CTemplateLevel::kExp, level);
  m_MaxHP.m_nBaseValue = Grown(hpGrowth, factor, tpl->mHP);
  // The tables have no magic column: magic points grow with the hit points.
  m_MaxMP.m_nBaseValue = Grown(hpGrowth, factor, tpl->mMP);
  m_PAttackUpper.m_nBaseValue =
      Grown(table.value(group, CTemplateLevel::kAttack, level), factor, tpl->mPAttack);
  m_MAttackUpper.m_nBaseValue = m_PAttackUpper.m_nBaseValue;
  m_PDefence.m_nBaseValue =
      Grown(table.value(group, CTemplateLevel::kDefence, level), factor, tpl->mPDefence);
  m_MDefence.m_nBaseValue = m_PDefence.m_nBaseValue;
}

CProperty::~CProperty() {
  for (CPropertySkill* skill : m_Skills) delete skill;
}

void CProperty::destroy() {
  m_llExp = 0;
  m_iUnused = 0;
  for (CPropertySkill* skill : m_Skills) delete skill;
  // The destructor walks the same list, so entries left here would be deleted twice.
  m_Skills.resize(0);
  CEntityProperty::destroy();
}

// The block still owns the returned entry, and destroy() invalidates the pointer.
CPropertySkill* CProperty::findSkill(int id) const {
  for (CPropertySkill* skill : m_Skills) {
    if (skill->m_iSkillID == id) return skill;
  }
  return nullptr;
}
