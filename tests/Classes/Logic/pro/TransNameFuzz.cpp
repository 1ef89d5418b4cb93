// The map and character name tables and the task table are read from the package; a broken or
// hostile copy must never crash their readers. The input is the map table, the character table and
// the task table, separated by NUL bytes (missing parts are missing files).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Logic/pro/TransName.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

typedef gm::TStringBase<char> S;

namespace {

const char* const kFiles[] = {"pack0/config/mapconfig.xml", "pack0/config/npcconfig.xml",
                              "pack0/dialog/task.xml"};

std::string g_folder;

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(g_folder, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  // Three files are written for each input: in memory when there is a RAM folder.
  for (std::string parent : {"/dev/shm", "/tmp"}) {
    std::string folder = parent + "/tolvane-transname-fuzz-XXXXXX";
    if (!mkdtemp(&folder[0])) continue;
    g_folder = folder;
    break;
  }
  if (g_folder.empty()) std::abort();
  std::atexit(RemoveFolder);
  std::filesystem::create_directories(g_folder + "/pack0/config");
  std::filesystem::create_directories(g_folder + "/pack0/dialog");
  engine::FileUtils::getInstance()->setPackageRoot(g_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* part = data;
  size_t left = size;
  for (const char* name : kFiles) {
    const std::string path = g_folder + "/" + name;
    if (!part) {
      std::remove(path.c_str());
      continue;
    }
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(part, 0, left));
    const size_t n = end ? static_cast<size_t>(end - part) : left;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (n && std::fwrite(part, 1, n, f) != n) std::abort();
    std::fclose(f);
    part = end ? end + 1 : nullptr;
    left = end ? left - n - 1 : 0;
  }

  TRANS_NAME names;
  names._load();
  // A name shows as the English name of its first entry; names without one show as they are.
  for (const TRANS_NAME::Entry& entry : names.entries()) {
    const S shown = names.getShowName(entry.name);
    const TRANS_NAME::Entry* first = nullptr;
    for (const TRANS_NAME::Entry& other : names.entries()) {
      if (other.name == entry.name) {
        first = &other;
        break;
      }
    }
    if (shown != first->nameEn) std::abort();
  }
  const S nobody("\x01 nobody");
  bool named = false;
  for (const TRANS_NAME::Entry& entry : names.entries()) named = named || entry.name == nobody;
  if (!named && names.getShowName(nobody) != nobody) std::abort();

  // The task of no finished dialog, then of the story's dialogs in turn.
  CDialogModule& dialogs = TSingleton<CProModule>::Instance()->m_DialogModule;
  dialogs.clear();
  names.getTaskDetail();
  for (int id : {5, 46, 83, 134, 9999, 10001}) {
    dialogs.addDialogID(id);
    names.getTaskDetail();
  }
  dialogs.clear();
  return 0;
}
