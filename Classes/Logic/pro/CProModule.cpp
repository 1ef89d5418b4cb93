/*
 * Turns a slot's key/value file into the hero's live progress and back. A load picks its source,
 * the save or the new-player defaults, keeps it in m_WorkData, lets Apply rebuild the property
 * block, skills, dialogs and stage from it, and writes the result straight back into the slot.
 * Money and level changes touch only the progress in memory and reach the file with the next
 * SaveSPCData. init() gives the block its template and destroy() takes it away, so a load belongs
 * between the two.
 */
#include "Classes/Logic/pro/CProModule.h"

#include <climits>
#include <cstdint>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/TemplateFile.h"
#include "Classes/Logic/pro/ProServices.h"
#include "engine/log/Log.h"

typedef gm::TStringBase<char> String;

const char* const CProModule::kSaveFileFormat = "pack0/pro_%d.dat";
const char* const CProModule::kNewPlayerFile = "pack0/config/pro_new.dat";

namespace {

const char* const kPlayerCharacter = "Kip Ruun";
const char* const kCharIdKey = "mCharID";

// Pointer-to-member rows let load and save walk the same table, so a field added here is both read
// and written. The key text is part of the save format: after a rename, values stored under the
// old key are no longer found.
struct IntKey {
  const char* key;
  int CPropertyInfo::*field;
};
const IntKey kIntKeys[] = {
    {"m_Property.m_nLoginAmount", &CPropertyInfo::m_nLoginAmount},
    {"m_Property.m_nLevel", &CPropertyInfo::m_nLevel},
    {"m_Property.m_nCurHP", &CPropertyInfo::m_nCurHP},
    {"m_Property.m_nCurMP", &CPropertyInfo::m_nCurMP},
    {"m_Property.m_nNormalHitRate", &CPropertyInfo::m_nNormalHitRate},
};

// The saved bonus of each stat.
struct StatKey {
  const char* key;
  CPropertyValue CPropertyInfo::*stat;
};
const StatKey kStatKeys[] = {
    {"m_Property.m_MaxHP.m_nTmpDeltaValue", &CPropertyInfo::m_MaxHP},
    {"m_Property.m_MaxMP.m_nTmpDeltaValue", &CPropertyInfo::m_MaxMP},
    {"m_Property.m_PAttackUpper.m_nTmpDeltaValue", &CPropertyInfo::m_PAttackUpper},
    {"m_Property.m_MAttackUpper.m_nTmpDeltaValue", &CPropertyInfo::m_MAttackUpper},
    {"m_Property.m_NormalDuck.m_nTmpDeltaValue", &CPropertyInfo::m_NormalDuck},
    {"m_Property.m_IgnoreDuck.m_nTmpDeltaValue", &CPropertyInfo::m_IgnoreDuck},
    {"m_Property.m_PDefence.m_nTmpDeltaValue", &CPropertyInfo::m_PDefence},
    {"m_Property.m_MDefence.m_nTmpDeltaValue", &CPropertyInfo::m_MDefence},
    {"m_Property.m_Speed.m_nTmpDeltaValue", &CPropertyInfo::m_Speed},
    // Saved and read under the same keys, so these bonuses survive a save.
    {"m_Property.m_DeathRate.m_nTmpDeltaValue", &CPropertyInfo::m_DeathRate},
    {"m_Property.m_DeathValue.m_nTmpDeltaValue", &CPropertyInfo::m_DeathValue},
    {"m_Property.m_DeathDefense.m_nTmpDeltaValue", &CPropertyInfo::m_DeathDefense},
};

int IntOf(const CData& data, const char* key) {
  return tpl::Int(data.get(String(key)));
}

String SaveName(int slot) {
  return String::Format(CProModule::kSaveFileFormat, slot);
}

// A save counts only when it names its slot: an empty or cut file does not.
bool ReadSave(CData& save, const String& name) {
  return save.LoadData(name) && save.has(String(kCharIdKey));
}

bool ReadDefaults(CData& work) {
  return work.LoadData(String(CProModule::kNewPlayerFile)) && work.size() > 0;
}

// Adds in 64 bits so that the sum cannot wrap: 2147483000 + 1000 is 2147484000 there and comes
// back as INT_MAX, 2147483647.
int ClampedSum(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

}  // namespace

CProModule::CProModule() : m_Pos(200.0f, 200.0f, 0.0f) {}

void CProModule::init() {
  m_Property.init();
  m_Property.SetTemplate(CDataStatic::sOgreGather.findByNameEn(String(kPlayerCharacter)));
}

int CProModule::LoadSPCData(int slot, bool newGame) {
  LOGI("LoadSPCData");
  // Everything is read into temporaries first: a load that finds nothing usable changes nothing.
  String saveName = SaveName(slot);
  CData save;
  // The save is read for a new game too, because Apply compares its money with that of the
  // defaults.
  bool saveRead = ReadSave(save, saveName);
  CData work;
  if (newGame) {
    LOGI("%s", kNewPlayerFile);
    if (!ReadDefaults(work)) return 0;
  } else {
    LOGI("%s", saveName.c_str());
    if (saveRead) {
      work = save;
    } else if (!ReadDefaults(work)) {
      return 0;
    }
  }

  m_SaveData.clear();
  // Must be filled before Apply, which takes the old money from here; without a readable save it
  // stays empty.
  if (saveRead) m_SaveData = save;
  m_WorkData = work;
  Apply(m_WorkData, newGame, saveRead);
  // Comes after Apply, which resets the block, and before the save, which writes this number under
  // the key that ReadSave looks for.
  m_Property.mCharID = slot;
  SaveSPCData(slot);
  return 1;
}

void CProModule::Apply(const CData& work, bool newGame, bool saveRead) {
  m_DialogModule.clear();
  m_Property.destroy();
  m_Property.init();

  for (const IntKey& k : kIntKeys) m_Property.*k.field = IntOf(work, k.key);
  // Experience is stored as its low 32 bits in a signed int, so it passes through uint32_t on the
  // way back: 3000000000 is saved as -1294967296 and read as 3000000000 again. A direct widening
  // would give a negative value.
  m_Property.m_llExp = static_cast<long long>(static_cast<uint32_t>(IntOf(work, "m_llExp")));
  int money = IntOf(work, "mMoney");
  // A new game keeps the money of an existing save when that is more.
  if (newGame && saveRead && IntOf(m_SaveData, "mMoney") > money) money = IntOf(m_SaveData, "mMoney");
  m_Property.mMoney = money;
  for (const StatKey& k : kStatKeys) (m_Property.*k.stat).m_nTmpDeltaValue = IntOf(work, k.key);
  m_Pos.x = tpl::Float(work.get(String("spc_fx")));
  m_Pos.y = tpl::Float(work.get(String("spc_fy")));

  tpl::Fields ids = tpl::Split(work.get(String("mSkillID")), ",");
  tpl::Fields levels = tpl::Split(work.get(String("mSkillLevel")), ",");
  // Ids and levels pair up by position and the surplus of a longer list is ignored: "3,7" with "2"
  // yields only the pair 3 and 2. A skill already held just takes the new level, so a repeated id
  // ends with one entry and its last level.
  for (int i = 0; i < ids.count() && i < levels.count(); ++i) {
    int id = tpl::Int(ids[i]);
    int level = tpl::Int(levels[i]);
    if (CPropertySkill* held = m_Property.findSkill(id)) {
      held->m_iLevel = level;
      continue;
    }
    CTemplateSpriteBuffer* tpl = CDataStatic::sSkillGather.find(id);
    if (!tpl) continue;  // a skill the table no longer has is dropped
    CPropertySkill* skill = new CPropertySkill();
    skill->m_iSkillID = id;
    skill->m_iLevel = level;
    skill->m_iCDTime = tpl->mCDTime;
    skill->m_iCDTimeTotal = tpl->mCDTime;
    skill->m_pTemplate = tpl;
    // The count before the push is the new index, so a dropped skill leaves no gap: from an empty
    // list, ids 5, 9, 7 with 9 unknown put 5 in slot 0 and 7 in slot 1. SaveSPCData looks for
    // indexes from 0 to count - 1.
    skill->m_iSlotIndex = m_Property.m_Skills.count();
    m_Property.m_Skills.push_back(skill);
  }

  for (const String& text : tpl::Split(work.get(String("mDialogID")), ",")) {
    int id = tpl::Int(text);
    if (id > 0) m_DialogModule.addDialogID(id);
  }
  m_iStage = IntOf(work, "spc_stage");

  // Needs the level set above. It also overwrites the current points from the kIntKeys loop with
  // the maxima, which is why a continued game reads them a second time below.
  ResetSpcData();
  // A continued game goes on with the points it was saved with.
  if (!newGame) {
    m_Property.m_nCurHP = IntOf(work, "m_Property.m_nCurHP");
    m_Property.m_nCurMP = IntOf(work, "m_Property.m_nCurMP");
  }
}

int CProModule::SaveSPCData(int slot) {
  if (!m_WorkData.isLoaded()) return 0;
  LOGI("SaveSPCData");
  CData out;
  out.addIfAbsent(String(kCharIdKey), m_Property.mCharID);
  out.addIfAbsent(String("spc_stage"), m_iStage);
  float x = 0.0f, y = 0.0f;
  // The hero's position is saved as whole numbers. Without a hero the values of the last load are
  // carried over, so such a save does not lose the position.
  if (ProServices::Get()->GetHeroPosition(&x, &y)) {
    out.addIfAbsent(String("spc_fx"), tpl::TruncToInt(x));
    out.addIfAbsent(String("spc_fy"), tpl::TruncToInt(y));
  } else {
    out.addIfAbsent(String("spc_fx"), m_WorkData.get(String("spc_fx")));
    out.addIfAbsent(String("spc_fy"), m_WorkData.get(String("spc_fy")));
  }
  for (const IntKey& k : kIntKeys) out.addIfAbsent(String(k.key), m_Property.*k.field);
  out.addIfAbsent(String("m_llExp"), static_cast<int>(static_cast<uint32_t>(m_Property.m_llExp)));
  out.addIfAbsent(String("mMoney"), m_Property.mMoney);
  for (const StatKey& k : kStatKeys) out.addIfAbsent(String(k.key), (m_Property.*k.stat).m_nTmpDeltaValue);

  // One position per slot index in both lists, even where no entry has that index.
  String ids, levels;
  const int count = m_Property.m_Skills.count();
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      ids += ',';
      levels += ',';
    }
    for (const CPropertySkill* skill : m_Property.m_Skills) {
      if (skill->m_iSlotIndex != i) continue;
      ids += String::Format("%d", skill->m_iSkillID);
      levels += String::Format("%d", skill->m_iLevel);
      // One entry per position keeps both lists parallel for Apply: skill 5 at level 2 in slot 0
      // and skill 7 at level 4 in slot 1 give "5,7" and "2,4".
      break;
    }
  }
  out.addIfAbsent(String("mSkillID"), ids);
  out.addIfAbsent(String("mSkillLevel"), levels);

  String dialogs;
  for (int i = 0; i < m_DialogModule.getCount(); ++i) {
    if (i > 0) dialogs += ',';
    dialogs += String::Format("%d", m_DialogModule.getDialogID(i));
  }
  out.addIfAbsent(String("mDialogID"), dialogs);
  return out.SaveData(SaveName(slot)) ? 1 : 0;
}

void CProModule::ResetSpcData() {
  // The stats are recomputed first, since the two lines below copy the new maxima.
  m_Property.SetLevelTemplateData(0);
  m_Property.m_nCurHP = m_Property.m_MaxHP.getValue();
  m_Property.m_nCurMP = m_Property.m_MaxMP.getValue();
}

// An overdraft empties the purse instead of being turned down: 50 with -80 leaves 0 and answers 0.
// A caller that wants to refuse a purchase has to compare the money beforehand.
int CProModule::OnMoneyUp(int amount) {
  int money = ClampedSum(m_Property.mMoney, amount);
  if (money < 0) {
    m_Property.mMoney = 0;
    return 0;
  }
  m_Property.mMoney = money;
  ProServices::Get()->UpdateBattleUI();
  return 1;
}

int CProModule::OnLevelUp(int levels) {
  m_Property.m_nLevel = ClampedSum(m_Property.m_nLevel, levels);
  ResetSpcData();
  ProServices* services = ProServices::Get();
  if (services->IsGameCenterAuthenticationComplete()) {
    services->InsertCurrentScroeIntoLeaderboard(services->getAppleLeaderboardID(), m_Property.m_nLevel);
  }
  return 0;
}

// m_SaveData, m_iStage and the x and y of m_Pos keep their values here; the next successful load
// replaces them.
void CProModule::destroy() {
  m_WorkData.clear();
  m_Property.destroy();
  m_Property.init();
  // The game's teardown frees the actor templates next; the next init() finds the player's again.
  m_Property.SetTemplate(nullptr);
  m_DialogModule.clear();
}

void LogicManager::init() {
  TSingleton<CProModule>::Instance()->init();
}

void LogicManager::destroy() {
  TSingleton<CProModule>::Instance()->destroy();
  for (CData& data : m_aData) data.clear();
}
