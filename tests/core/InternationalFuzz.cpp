// The string table comes with the package, but a broken or hostile copy must never crash the loader,
// and every text it took must be what a lookup of its key gives.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/gmInternational.h"
#include "engine/log/Log.h"
#include "support/FuzzScratch.h"

typedef gm::TStringBase<char> S;

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  // Each input is written to a file first: in memory when there is a RAM folder.
  g_path = testsupport::FuzzScratchFile("international");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testsupport::WriteFuzzInput(g_path, data, size);

  gm::International::ms_TransMap.clear();
  for (const char* language : {"EN", "CH", ""}) gm::International::Load(S(g_path.c_str()), S(language));
  for (const auto& entry : gm::International::ms_TransMap) {
    if (&gm::International::Get(entry.first) != &entry.second) std::abort();
  }
  // A key without an entry stands for itself.
  const S unknown("no such key \x01");
  if (!gm::International::ms_TransMap.count(unknown) && &gm::International::Get(unknown) != &unknown)
    std::abort();
  gm::International::ms_TransMap.clear();
  return 0;
}
