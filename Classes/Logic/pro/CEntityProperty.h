#pragma once
// The property block of every actor made from a template: level, experience need, hit and magic
// points, attack, defence and a few bonuses, worked out from the actor template and the level tables.
// The hero's block adds experience, money and skills.

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"

class CTemplate;
class CTemplateOgre;
class CTemplateSpriteBuffer;

// One stat; its value is always base + bonus + m_nTmpDeltaValue.
struct CPropertyValue {
  int getValue() const { return m_nBaseValue + m_nAddValue + m_nTmpDeltaValue; }
  void reset() { *this = CPropertyValue(); }

  int m_nBaseValue = 0;  // from the level tables
  int m_nAddValue = 0;   // a second addend other code may set
  unsigned char m_bFlag = 0;
  int m_nTmpDeltaValue = 0;  // the bonus the hero's save keeps, a monster's template bonus
};

struct CPropertyInfo {
  // Every field 0, a normal hit rate of 1 and 100 in the base of the stat after m_MaxMP.
  CPropertyInfo();
  // As the constructor, but that stat's base is 0 too.
  void reset();

  int m_nLoginAmount;
  int m_nLevel;         // row of the level tables
  int m_nNextLevelExp;  // experience needed for the next level
  int m_nCurHP;
  int m_nCurMP;
  CPropertyValue m_MaxHP;
  CPropertyValue m_MaxMP;
  CPropertyValue m_MaxSP;
  CPropertyValue m_PAttackUpper;  // attack of hits
  CPropertyValue m_MAttackUpper;  // attack of skills; its base follows m_PAttackUpper's
  CPropertyValue m_DeathRate;
  CPropertyValue m_DeathValue;
  CPropertyValue m_DeathDefense;
  int m_nNormalHitRate;
  CPropertyValue m_NormalDuck;
  CPropertyValue m_IgnoreDuck;
  CPropertyValue m_PDefence;  // defence against hits
  CPropertyValue m_MDefence;  // defence against skills; its base follows m_PDefence's
  CPropertyValue m_Speed;
};

class CEntityProperty : public vq::Object, public CPropertyInfo {
 public:
  // Looks the template id up among the actor templates; a monster (type TYPE_OGRE) gets its level,
  // bonuses, level-table stats and full points. The id and the two last ints are not used.
  CEntityProperty(long long id, int templateId, int type, int unused0, int unused1);
  CEntityProperty();
  ~CEntityProperty() override {}

  // Zeroes the slot, the template id and every stat; the hit rate becomes 1. The template stays.
  void init();
  // The same as init().
  void destroy() override;
  void SetTemplate(CTemplate* tpl) { m_pTemplate = tpl; }
  CTemplate* GetTemplate() const { return m_pTemplate; }
  // Recomputes the bases from the level tables; the int is not used.
  void SetLevelTemplateData(int type = 0);

  int mCharID = 0;  // save slot of the hero's block, 0 in every other
  CTemplate* m_pTemplate = nullptr;
  int m_iTemplateID = 0;
};

// One skill or item of the hero.
struct CPropertySkill {
  int m_iSkillID = 0;
  int m_iLevel = 0;  // level, or the count of an item
  int m_iUnused = 0;
  int m_iCDTime = 0;
  int m_iCDTimeTotal = 0;
  int m_iCDElapsed = 0;
  CTemplateSpriteBuffer* m_pTemplate = nullptr;  // not owned
  int m_iSlotIndex = 0;                          // order of the save file's lists
};

// The hero's block.
class CProperty : public CEntityProperty {
 public:
  CProperty() {}
  CProperty(const CProperty&) = delete;
  CProperty& operator=(const CProperty&) = delete;
  ~CProperty() override;

  // Experience 0 and the skills deleted, then the base's destroy(); money stays.
  void destroy() override;
  // The entry with the skill id, null when the hero has none.
  CPropertySkill* findSkill(int id) const;

  long long m_llExp = 0;
  int m_iUnused = 0;
  int mMoney = 0;
  gm::TArray<CPropertySkill*, true, true, 8> m_Skills;  // owned
};
