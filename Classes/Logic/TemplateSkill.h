#pragma once
// Skill and skill-effect templates of "pack0/data/skill.tpl": which library skill shows an effect, its
// timing, damage and hit rectangle.

#include "Classes/Logic/Template.h"

class CTemplateSpriteBuffer : public CTemplate {
 public:
  int mBufferID = 0;
  int mBufferLevel = 0;
  String mBufferIcon;
  String mSkillName;  // the library skill the effect plays
  String mBufferDesc, mBufferDesc_En;
  int mFireType = 0;
  int mCDTime = 0;  // cooldown, copied into the hero's skill entries
  int mDamageType = 0;
  float mAttackPer = 0.0f;
  float mBrokeDefendPer = 0.0f;
  int mResultCheckTime = 0;  // skill frame at which the hit is checked
  int mAttackHalfWidth = 0, mAttackHalfHeight = 0;
  String mBornSp2, mBornSp2_Audio;
  int mBornSp2_OffsetX = 0, mBornSp2_OffsetY = 0;
  float mBornSp2_Scale = 0.0f;
  int mValue0 = 0, mValue1 = 0;
};

class CTemplateGatherSpriteBuffer : public TTemplateGather<CTemplateSpriteBuffer> {
 public:
  // Reads a skill template file into the table. Always 1.
  int LoadTemplateFile(const String& path);
  // The same from text in memory.
  void ParseTemplateText(const char* text, int size);
};
