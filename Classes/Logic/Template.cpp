/*
 * Fills the table of actor records from template text. LoadTemplateFile fetches the bytes through
 * tpl::LoadFile and passes them to ParseTemplateText, which can also be called directly with text
 * in memory. That method walks the record blocks with the key table below, which decides the field
 * an entry lands in and how its text converts. Records are found or added by id and are not reset
 * first, so a second file loaded into the same table overlays the first.
 */
#include "Classes/Logic/Template.h"

#include "Classes/Logic/TemplateKeys.h"

namespace {

// The key helpers below name R explicitly because some fields, such as mName, are inherited:
// &R::mName has a CTemplate member type, and deduction would pick CTemplate instead of the actor
// record.
typedef CTemplateOgre R;
using tpl::FloatKey;
using tpl::IntKey;
using tpl::TextKey;

// Keys are compared with the file's text character by character, so a changed literal leaves its
// field unfilled. The kind must suit the member pointer, since ApplyEntry uses the one pointer
// that the kind implies and the other two are null.
const tpl::Key<R> kOgreKeys[] = {
    TextKey<R>("mName", &R::mName),
    TextKey<R>("mName_En", &R::mName_En),
    IntKey<R>("Type", &R::Type, tpl::kType),
    IntKey<R>("Job", &R::Job, tpl::kJob),
    IntKey<R>("Camp", &R::Camp, tpl::kCamp),
    IntKey<R>("LevelNeed", &R::LevelNeed),
    IntKey<R>("SalePrice", &R::SalePrice),
    TextKey<R>("mFaceName", &R::mFaceName),
    TextKey<R>("mModelName", &R::mModelName),
    TextKey<R>("mBornSp2", &R::mBornSp2),
    IntKey<R>("mBornSp2_OffsetX", &R::mBornSp2_OffsetX, tpl::kIntFromFloat),
    IntKey<R>("mBornSp2_OffsetY", &R::mBornSp2_OffsetY, tpl::kIntFromFloat),
    TextKey<R>("mBornSp2_Audio", &R::mBornSp2_Audio),
    FloatKey<R>("mBornSp2_Scale", &R::mBornSp2_Scale),
    TextKey<R>("mPAttackSp2", &R::mPAttackSp2),
    IntKey<R>("mPAttackSp2_OffsetX", &R::mPAttackSp2_OffsetX, tpl::kIntFromFloat),
    IntKey<R>("mPAttackSp2_OffsetY", &R::mPAttackSp2_OffsetY, tpl::kIntFromFloat),
    TextKey<R>("mPAttackSp2_Audio", &R::mPAttackSp2_Audio),
    FloatKey<R>("mPAttackSp2_Scale", &R::mPAttackSp2_Scale),
    TextKey<R>("mDieSp2", &R::mDieSp2),
    IntKey<R>("mDieSp2_OffsetX", &R::mDieSp2_OffsetX, tpl::kIntFromFloat),
    IntKey<R>("mDieSp2_OffsetY", &R::mDieSp2_OffsetY, tpl::kIntFromFloat),
    TextKey<R>("mDieSp2_Audio", &R::mDieSp2_Audio),
    FloatKey<R>("mDieSp2_Scale", &R::mDieSp2_Scale),
    IntKey<R>("mModelDirLeft", &R::mModelDirLeft, tpl::kFaceDir),
    FloatKey<R>("mModelScale", &R::mModelScale),
    IntKey<R>("mLevel", &R::mLevel),
    IntKey<R>("mDisplayLevel", &R::mDisplayLevel),
    FloatKey<R>("mLevelProFactor", &R::mLevelProFactor),
    IntKey<R>("mLevelProName", &R::mLevelProName),
    IntKey<R>("mHP", &R::mHP),
    IntKey<R>("mMP", &R::mMP),
    IntKey<R>("mPAttack", &R::mPAttack),
    IntKey<R>("mPDefence", &R::mPDefence),
    IntKey<R>("mPAttackRange", &R::mPAttackRange),
    IntKey<R>("mDropID", &R::mDropID),
    IntKey<R>("mAttackRate", &R::mAttackRate),
    IntKey<R>("mAttackTime", &R::mAttackTime),
    IntKey<R>("mRunSpeed", &R::mRunSpeed),
    IntKey<R>("mRomoteAttack", &R::mRomoteAttack),
    IntKey<R>("mSkillID", &R::mSkillID),
    IntKey<R>("mSkillLevel", &R::mSkillLevel),
    IntKey<R>("mSearchDistance", &R::mSearchDistance),
    IntKey<R>("mBulletLiveSecondsTime", &R::mBulletLiveSecondsTime),
    TextKey<R>("mAttackSrcName", &R::mAttackSrcName),
    IntKey<R>("mOgreType", &R::mOgreType),
    IntKey<R>("mUpgradePrice", &R::mUpgradePrice),
    TextKey<R>("mShowName", &R::mShowName),
    TextKey<R>("mShowName_En", &R::mShowName_En),
    TextKey<R>("mShowDesp", &R::mShowDesp),
    TextKey<R>("mShowDesp_En", &R::mShowDesp_En),
    IntKey<R>("mMingZhong", &R::mMingZhong),
    IntKey<R>("mShanBi", &R::mShanBi),
    IntKey<R>("mPoJia", &R::mPoJia),
};

}  // namespace

int CTemplateGatherOgre::LoadTemplateFile(const String& path) {
  return tpl::LoadFile(path, [this](const char* text, int size) { ParseTemplateText(text, size); });
}

void CTemplateGatherOgre::ParseTemplateText(const char* text, int size) {
  // For example, a block with id 12, name "abc" and body "mHP:300|mBornSp2_OffsetX:-7.9" gives
  // record 12 with m_szName "abc", mHP 300 and mBornSp2_OffsetX -7.
  tpl::ParseRecordText(*this, kOgreKeys, text, size);
}
