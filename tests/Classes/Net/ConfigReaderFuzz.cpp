// The configuration answers of the recommendation server become files that the next start loads:
// the in-memory check must agree with the settings loader, and the keys must read safely.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Net/GNetCheck.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "core/gmArchive.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"

typedef gm::TStringBase<char> S;

namespace {
std::string g_folder;
std::string g_file;

void RemoveScratch() {
  std::remove(g_file.c_str());
  rmdir(g_folder.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/tolvane-configfuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  gm::Archive::SetResourceRootPath(S((std::string(folder) + "/").c_str()));
  g_folder = folder;
  g_file = g_folder + "/config.xml";
  std::atexit(RemoveScratch);
  // Broken documents are logged once each; that is millions of lines here.
  engine::log::SetSink([](const engine::log::Line&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const bool document = GNetCheck::IsSettingDocument(bytes, size, nullptr);
  std::vector<char> body(bytes, bytes + size);
  // The probe and the configuration files take exactly the documents; the entries take any text.
  if (GNetTuiJianMgr::AcceptAnswer(100, body, nullptr) !=
      (document && size <= GNetTuiJianMgr::kMaxConfigBytes))
    std::abort();
  if (GNetTuiJianMgr::AcceptAnswer(1000, body, nullptr) !=
      (document && size <= GNetTuiJianMgr::kMaxConfigFileBytes))
    std::abort();
  if (GNetTuiJianMgr::AcceptAnswer(120, body, nullptr) != (size <= GNetTuiJianMgr::kMaxEntriesBytes))
    std::abort();

  FILE* f = std::fopen(g_file.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(bytes, 1, size, f);
  std::fclose(f);
  gm::Setting config;
  config.LoadSetting(S("config.xml"));
  if (config.IsValid() != document) std::abort();
  if (!document) return 0;

  config.GetValueInt(S("PACKAGE_CODE_VERSION_ANDROID"), -1);
  config.GetValueInt(S("AD_IS_ADMOB_ENABLE_ANDROID"), 1);
  const float scale = GNetTuiJianMgr::IconScale(config);
  if (!std::isfinite(scale) || scale <= 0) std::abort();
  return 0;
}
