// Dialog files come from the package and may be broken: reading one, and cutting any text as a
// script, must never crash, whatever the bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/Screens/CNPCDialog.h"
#include "core/gmArchive.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

// Runs an input of up to 65536 bytes through two paths: as a dialog file that LoadDialog reads
// back from disk, and as script text cut directly by CDialogLine. The initializer must run first,
// because it creates the scratch folder and points the archive root at it. A broken promise, such
// as a load result that disagrees with m_pCurLine, aborts so that the fuzzer reports it.
typedef gm::TStringBase<char> S;

namespace {
std::string g_folder;
std::string g_file;

void RemoveScratch() {
  // rmdir removes empty folders only, so the file goes first and then the folders from the inside
  // out.
  std::remove(g_file.c_str());
  rmdir((g_folder + "/pack0/dialog").c_str());
  rmdir((g_folder + "/pack0").c_str());
  rmdir(g_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/tolvane-dialogfuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_folder = folder;
  if (mkdir((g_folder + "/pack0").c_str(), 0700) != 0 ||
      mkdir((g_folder + "/pack0/dialog").c_str(), 0700) != 0)
    std::abort();
  gm::Archive::SetResourceRootPath(S((g_folder + "/").c_str()));
  g_file = g_folder + "/pack0/dialog/.xml";
  std::atexit(RemoveScratch);
  engine::log::SetSink([](const engine::log::Line&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  FILE* f = std::fopen(g_file.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  CNPCDialog* dialog = TSingleton<CDialogManager>::Instance()->getDialog();
  // Id 2 is looked up after id 1 on the same object, so a failed load must also clear the line a
  // successful one left.
  for (int id : {1, 2}) {
    const bool loaded = dialog->LoadDialog(id, CNPCDialog::CONTEXT_MAP);
    if (loaded != (dialog->m_pCurLine != nullptr)) std::abort();
    if (loaded && dialog->m_pCurLine->m_nID != id) std::abort();
  }
  dialog->destroy();

  // The same bytes as a script text.
  std::string text(reinterpret_cast<const char*>(data), size);
  CDialogLine line(1, 0, S(), S(), S(), S(text.c_str()), 0, 0);
  for (int i = 0; i < line.getCount(); ++i)
    if (!line.getNode(i)) std::abort();
  return 0;
}
