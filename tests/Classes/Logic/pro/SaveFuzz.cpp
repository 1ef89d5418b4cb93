// The progress file of a save slot and the settings data file are read from whatever the device
// holds and written back. No bytes may crash their readers; a progress that was loaded and saved
// must load again as the same progress, and the settings data must read back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Logic/CData.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/pro/CProModule.h"
#include "core/gmArchive.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/FuzzScratch.h"

typedef gm::TStringBase<char> S;

namespace {

const int kSlot = 1;

std::string g_folder;

// The source tree, for the package's own templates and new-player file.
std::string SourceRoot() {
  const char* root = std::getenv("TOLVANE_SOURCE_DIR");
  if (root && *root) return root;
  const std::string here = __FILE__;
  return here.substr(0, here.rfind("/tests/"));
}

void Put(const std::string& name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen((g_folder + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// Everything of a progress that a save keeps.
std::vector<long long> Snapshot(const CProModule& progress) {
  const CProperty& p = progress.m_Property;
  std::vector<long long> v = {p.mCharID,  p.m_nLevel,       p.m_llExp,          p.mMoney,         p.m_nCurHP,
                              p.m_nCurMP, p.m_nLoginAmount, p.m_nNormalHitRate, progress.m_iStage};
  for (const CPropertyValue* stat :
       {&p.m_MaxHP, &p.m_MaxMP, &p.m_PAttackUpper, &p.m_MAttackUpper, &p.m_NormalDuck, &p.m_IgnoreDuck,
        &p.m_PDefence, &p.m_MDefence, &p.m_Speed, &p.m_DeathRate, &p.m_DeathValue, &p.m_DeathDefense})
    v.push_back(stat->m_nTmpDeltaValue);
  for (const CPropertySkill* skill : p.m_Skills) {
    v.push_back(skill->m_iSkillID);
    v.push_back(skill->m_iLevel);
    v.push_back(skill->m_iSlotIndex);
  }
  v.push_back(-1);
  for (int i = 0; i < progress.m_DialogModule.getCount(); ++i)
    v.push_back(progress.m_DialogModule.getDialogID(i));
  return v;
}

bool SameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every loader logs; millions of lines would only slow the run down.
  engine::log::SetSink([](const engine::log::Line&) {});
  g_folder = testsupport::FuzzScratchFolder("save");
  // libFuzzer leaves through exit() when its time is up.
  engine::FileUtils::getInstance()->setPackageRoot(SourceRoot() + "/assets");
  gm::Archive::SetResourceSameReadWritePath(false);
  gm::Archive::SetResourceWriteablePath(S(g_folder.c_str()));
  gm::Archive::CreateDir(S("pack0"));
  // The package's templates, so that saved skills are known ones.
  if (!CDataStatic::Initialize()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Put(std::string("pack0/pro_") + std::to_string(kSlot) + ".dat", data, size);
  {
    // A continued game: the save when it names its slot, else the new player's values; either way
    // the slot is saved again.
    CProModule first;
    first.init();
    if (first.LoadSPCData(kSlot, false) != 1) std::abort();
    CProModule again;
    again.init();
    if (again.LoadSPCData(kSlot, false) != 1) std::abort();
    if (Snapshot(again) != Snapshot(first)) std::abort();
    if (!SameFloat(again.m_Pos.x, first.m_Pos.x) || !SameFloat(again.m_Pos.y, first.m_Pos.y)) std::abort();
    first.destroy();
    again.destroy();

    // A new game over the same slot reads it for its money.
    Put(std::string("pack0/pro_") + std::to_string(kSlot) + ".dat", data, size);
    CProModule fresh;
    fresh.init();
    if (fresh.LoadSPCData(kSlot, true) != 1) std::abort();
    fresh.destroy();
  }

  // The settings data keeps whatever it holds. A NUL byte ends a line's text when it is written.
  Put(Settings::kFileName, data, size);
  Settings settings;
  if (!settings.LoadData()) std::abort();
  if (!settings.SaveData()) std::abort();
  if (std::memchr(data, 0, size)) return 0;
  Settings reread;
  if (!reread.LoadData()) std::abort();
  // A line with a key alone reads as "0", which is how an empty value is written.
  CData::Entries expected = settings.data().entries();
  for (auto& entry : expected)
    if (entry.second.empty()) entry.second = "0";
  if (reread.data().entries() != expected) std::abort();
  return 0;
}
