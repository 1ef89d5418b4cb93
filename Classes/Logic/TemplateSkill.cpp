/*
 * Fills the table of skill records from a file or from text in memory. Both routes end in
 * ParseTemplateText, which applies the key table to the blocks one by one. A block whose id is
 * already stored updates that record, and fields it does not name keep their values.
 */
#include "Classes/Logic/TemplateSkill.h"

#include "Classes/Logic/TemplateKeys.h"

namespace {

typedef CTemplateSpriteBuffer R;
using tpl::FloatKey;
using tpl::IntKey;
using tpl::TextKey;

// Type and Job are the same base fields that actor records use, but here they convert through the
// buffer lookups, so their numbers belong to different enums. The base's LevelNeed and SalePrice
// have no key and stay 0.
const tpl::Key<R> kSkillKeys[] = {
    TextKey<R>("mName", &R::mName),
    TextKey<R>("mName_En", &R::mName_En),
    IntKey<R>("Type", &R::Type, tpl::kBufferType),
    IntKey<R>("Job", &R::Job, tpl::kBufferJob),
    IntKey<R>("Camp", &R::Camp, tpl::kCamp),
    IntKey<R>("mBufferID", &R::mBufferID),
    IntKey<R>("mBufferLevel", &R::mBufferLevel),
    TextKey<R>("mBufferIcon", &R::mBufferIcon),
    TextKey<R>("mSkillName", &R::mSkillName),
    TextKey<R>("mBufferDesc", &R::mBufferDesc),
    TextKey<R>("mBufferDesc_En", &R::mBufferDesc_En),
    IntKey<R>("mCDTime", &R::mCDTime),
    IntKey<R>("mFireType", &R::mFireType),
    IntKey<R>("mDamageType", &R::mDamageType),
    FloatKey<R>("mAttackPer", &R::mAttackPer),
    FloatKey<R>("mBrokeDefendPer", &R::mBrokeDefendPer),
    IntKey<R>("mResultCheckTime", &R::mResultCheckTime),
    IntKey<R>("mAttackHalfWidth", &R::mAttackHalfWidth),
    IntKey<R>("mAttackHalfHeight", &R::mAttackHalfHeight),
    IntKey<R>("mValue0", &R::mValue0),
    IntKey<R>("mValue1", &R::mValue1),
    TextKey<R>("mBornSp2", &R::mBornSp2),
    TextKey<R>("mBornSp2_Audio", &R::mBornSp2_Audio),
    IntKey<R>("mBornSp2_OffsetX", &R::mBornSp2_OffsetX, tpl::kIntFromFloat),
    IntKey<R>("mBornSp2_OffsetY", &R::mBornSp2_OffsetY, tpl::kIntFromFloat),
    FloatKey<R>("mBornSp2_Scale", &R::mBornSp2_Scale),
};

}  // namespace

int CTemplateGatherSpriteBuffer::LoadTemplateFile(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseTemplateText(text, size); });
}

void CTemplateGatherSpriteBuffer::ParseTemplateText(const char* text, int size) {
  tpl::ParseRecordText(*this, kSkillKeys, text, size);
}
