#pragma once
// Actor templates: the head every template record shares, the actor record of "pack0/data/ogre.tpl"
// and the id-ordered tables that own the records.

#include <map>

#include "core/gmString.h"

class CTemplate {
 public:
  typedef gm::TStringBase<char> String;

  virtual ~CTemplate() {}

  int getID() const { return m_iID; }
  const String& getName() const { return m_szName; }

  int m_iID = -1;   // the key in its table
  String m_szName;  // the record's own name; spawn lines and script commands use it
  String mName;     // display name
  String mName_En;  // English name; the hero and the shots find templates by it
  int Type = 0;     // EmSpriteType for actors, EmSpriteBufferType for skills
  int Job = 0;      // EmSpriteJob for actors, EmSpriteBufferJob for skills
  int m_iReserved[2] = {-1, -1};
  int Camp = 0;       // EmSpriteCamp
  int LevelNeed = 0;  // actor file only
  int SalePrice = 0;  // actor file only
};

class CTemplateOgre : public CTemplate {
 public:
  String mFaceName;
  String mModelName;
  String mBornSp2, mBornSp2_Audio;
  int mBornSp2_OffsetX = 0, mBornSp2_OffsetY = 0;
  float mBornSp2_Scale = 0.0f;
  String mPAttackSp2, mPAttackSp2_Audio;
  int mPAttackSp2_OffsetX = 0, mPAttackSp2_OffsetY = 0;
  float mPAttackSp2_Scale = 0.0f;
  String mDieSp2, mDieSp2_Audio;
  int mDieSp2_OffsetX = 0, mDieSp2_OffsetY = 0;
  float mDieSp2_Scale = 0.0f;
  int mModelDirLeft = 0;  // -1 the art faces left, 1 right
  float mModelScale = 0.0f;
  int mOgreType = 0;
  String mAttackSrcName;  // English name of the template of the actor's shots
  int mDropID = 0;
  int mLevel = 0;
  int mDisplayLevel = 0;
  float mLevelProFactor = 0.0f;
  int mLevelProName = 0;  // level-table group: 0 the player's, 1 the monsters'
  int mAttackRate = 0;
  int mAttackTime = 0;
  int mRunSpeed = 0;
  int mHP = 0, mMP = 0, mPAttack = 0, mPDefence = 0;
  int mPAttackRange = 0;
  // Monster bonuses the property block copies; no key of the file sets them.
  int mDeathRate = 0, mDeathValue = 0, mDeathDefense = 0, mNormalHitRate = 0, mNormalDuck = 0,
      mIgnoreDuck = 0;
  int mRomoteAttack = 0;
  int mBulletLiveSecondsTime = 0;
  int mSkillID = 0, mSkillLevel = 0;
  int mSearchDistance = 0;
  int mUpgradePrice = 0;
  String mShowName, mShowName_En, mShowDesp, mShowDesp_En;
  int mMingZhong = 0, mShanBi = 0, mPoJia = 0;
};

// An id-ordered table owning its records.
template <class R>
class TTemplateGather {
 public:
  typedef gm::TStringBase<char> String;
  typedef std::map<int, R*> Records;

  TTemplateGather() {}
  TTemplateGather(const TTemplateGather&) = delete;
  TTemplateGather& operator=(const TTemplateGather&) = delete;
  ~TTemplateGather() { clear(); }

  // The record with the id; null when there is none (nothing is added).
  R* find(int id) const {
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : it->second;
  }
  // The stored record with the id, or a new one stored under it.
  R* findOrAdd(int id) {
    R*& slot = m_records[id];
    if (!slot) slot = new R();
    return slot;
  }
  // The first record, in id order, whose record name is name.
  R* findByName(const String& name) const {
    return findFirst([&](const R& r) { return r.m_szName == name; });
  }
  // The first record, in id order, whose English name is name.
  R* findByNameEn(const String& name) const {
    return findFirst([&](const R& r) { return r.mName_En == name; });
  }
  template <class Pred>
  R* findFirst(Pred pred) const {
    for (const auto& entry : m_records) {
      if (pred(*entry.second)) return entry.second;
    }
    return nullptr;
  }
  // Deletes every record.
  void clear() {
    for (auto& entry : m_records) delete entry.second;
    m_records.clear();
  }
  const Records& records() const { return m_records; }
  int size() const { return static_cast<int>(m_records.size()); }
  void debug_pirntdata() const {}

 protected:
  Records m_records;
};

class CTemplateGatherOgre : public TTemplateGather<CTemplateOgre> {
 public:
  // Reads an actor template file into the table; a later block with a known id changes only the keys
  // it names. Always 1.
  int LoadTemplateFile(const String& path);
  // The same from text in memory.
  void ParseTemplateText(const char* text, int size);
};
