// Loading and saving a settings store of 1,000 keys (ten groups of 100), as the game's own file would
// look after a long time of play.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "core/gmArchive.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"

namespace {

using S = gm::TStringBase<char>;

const int kGroups = 10;
const int kKeysPerGroup = 100;

// A scratch writable root holding a 1,000-key file; the log goes to a capture so it costs nothing.
struct Files {
  Files() {
    char pattern[] = "/tmp/tolvane-bench-XXXXXX";
    dir = mkdtemp(pattern);
    gm::Archive::SetResourceRootPath(S(dir.c_str()));
    std::fclose(std::fopen((dir + "/config.xml").c_str(), "wb"));
    gm::Setting s;
    s.LoadSetting(S("config.xml"));
    for (int g = 0; g < kGroups; ++g) {
      s.BeginGroup(S::Format("Group%d", g));
      for (int k = 0; k < kKeysPerGroup; ++k) s.SetValueInt(S::Format("Key%d", k), g * 1000 + k);
      s.EndGroup();
    }
    s.SaveChanged();
    FILE* f = std::fopen((dir + "/config.xml").c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    size = std::ftell(f);
    std::fclose(f);
  }
  ~Files() {
    std::remove((dir + "/config.xml").c_str());
    std::remove(dir.c_str());
  }
  engine::log::Capture quiet;
  std::string dir;
  long size = 0;
};

Files& Shared() {
  static Files files;
  return files;
}

void BM_LoadSetting(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    gm::Setting s(S("config.xml"));
    benchmark::DoNotOptimize(s.IsValid());
  }
  state.SetBytesProcessed(state.iterations() * Shared().size);
}
BENCHMARK(BM_LoadSetting);

void BM_LoadAndReadLastKey(benchmark::State& state) {
  Shared();
  const S group("Group9");
  const S key("Key99");
  for (auto _ : state) {
    gm::Setting s(S("config.xml"));
    s.BeginGroup(group);
    benchmark::DoNotOptimize(s.GetValueInt(key, 0));
    s.EndGroup();
  }
}
BENCHMARK(BM_LoadAndReadLastKey);

// One changed value, then the whole file through the temporary file and its fsync.
void BM_SaveChanged(benchmark::State& state) {
  Shared();
  gm::Setting s(S("config.xml"));
  const S key("Changed");
  int i = 0;
  for (auto _ : state) {
    s.SetValueInt(key, ++i);
    benchmark::DoNotOptimize(s.SaveChanged());
  }
  state.SetBytesProcessed(state.iterations() * Shared().size);
}
BENCHMARK(BM_SaveChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
