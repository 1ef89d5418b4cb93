// The template files, the key/value store and the hero's save file are read from whatever the device
// holds; none of them may crash on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/Logic/CData.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/pro/CProModule.h"
#include "core/gmArchive.h"
#include "engine/log/Log.h"
#include "support/FuzzScratch.h"

namespace {
std::string g_folder;
std::string g_saveFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every loader logs; millions of lines would only slow the run down.
  engine::log::SetSink([](const engine::log::Line&) {});
  // Each input saves for real (written, synced, renamed).
  g_folder = testsupport::FuzzScratchFolder("data");
  gm::Archive::SetResourceSameReadWritePath(false);
  gm::Archive::SetResourceWriteablePath(gm::TStringBase<char>(g_folder.c_str()));
  gm::Archive::CreateDir(gm::TStringBase<char>("pack0"));
  g_saveFile = g_folder + "/pack0/pro_1.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* text = reinterpret_cast<const char*>(bytes);
  const int n = static_cast<int>(size);

  CDataStatic::sOgreGather.ParseTemplateText(text, n);
  CDataStatic::sSkillGather.ParseTemplateText(text, n);
  CTemplateLevel& levels = CDataStatic::spLevelDatas;
  levels.ParseExp(text, n);
  levels.ParseSpcProperty(text, n);
  levels.ParseMonProperty(text, n);
  levels.ParseStage(text, n);
  CDataStatic::sBeginner.ParseText(text, n);

  CData data;
  data.ParseText(text, n);
  for (const auto& entry : data.entries()) {
    if (entry.first.find(':') >= 0) std::abort();
  }

  // The same bytes as a save file, read by a continued game and written back.
  if (FILE* f = std::fopen(g_saveFile.c_str(), "wb")) {
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
  }
  CProModule progress;
  progress.init();
  progress.LoadSPCData(1, false);
  progress.OnLevelUp(static_cast<int>(size));
  progress.SaveSPCData(1);

  CDataStatic::Finialize();
  return 0;
}
