// A stage started and loaded until it runs: a 300 x 12 map with four layers and 200 spawn lines,
// through the ten-frame load of the headless game (the eleventh frame is the stage's first update).
// Only the work is timed: newStage and the frames themselves, not the real time a frame would wait
// for the next one. Counters: newStage, the frame that loads the map, and the ten other frames.
//
//   build/tests/Classes/Stage/stage_StageLoadBench
//   BM_StageLoadToRunning      the stage loaded again and again in one game (caches warm)
//   BM_FirstStageLoad          the first load after a fresh boot (nothing of the map read yet)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

struct LoadTimes {
  bool ok = false;
  double newStage = 0;
  double mapFrame = 0;  // the slowest frame: the one that loads the map
  double otherFrames = 0;
  double total() const { return newStage + mapFrame + otherFrames; }
};

std::string Pack() {
  return testsupport::SourcePath("tests/fixtures/game/stagebench");
}

// newStage, then frames up to the stage's first update.
LoadTimes LoadStage(testsupport::GameHarness& game) {
  LoadTimes times;
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  Clock::time_point start = Clock::now();
  if (stages->newStage(1) != 1) return times;
  times.newStage = Seconds(start);
  double frames = 0;
  for (int i = 0; i < GStageMgr::kLoadFrames + 1; ++i) {
    start = Clock::now();
    game.Frame();
    const double frame = Seconds(start);
    frames += frame;
    times.mapFrame = std::max(times.mapFrame, frame);
  }
  times.otherFrames = frames - times.mapFrame;
  times.ok = stages->m_pCurStage && stages->m_pCurStage->m_llUpdateCount == 1;
  return times;
}

// The main menu, then the battle scene made as the stage selection makes it.
bool BootToBattleScene(testsupport::GameHarness& game) {
  if (!game.BootToMain()) return false;
  game.MakeBattleScene();
  game.Frame();
  return true;
}

void Report(benchmark::State& state, const LoadTimes& sum) {
  const double n = static_cast<double>(state.iterations());
  state.counters["newStage_ms"] = sum.newStage / n * 1e3;
  state.counters["map_frame_ms"] = sum.mapFrame / n * 1e3;
  state.counters["other_frames_ms"] = sum.otherFrames / n * 1e3;
  state.SetLabel("300x12, 4 layers, 200 lines");
}

void Add(LoadTimes& sum, const LoadTimes& one) {
  sum.newStage += one.newStage;
  sum.mapFrame += one.mapFrame;
  sum.otherFrames += one.otherFrames;
}

void BM_StageLoadToRunning(benchmark::State& state) {
  testsupport::GameHarness game(Pack());
  if (!BootToBattleScene(game)) {
    state.SkipWithError("the game did not reach the main menu");
    return;
  }
  LoadTimes sum;
  for (auto _ : state) {
    const LoadTimes one = LoadStage(game);
    if (!one.ok) {
      state.SkipWithError("the stage is not running");
      break;
    }
    Add(sum, one);
    state.SetIterationTime(one.total());
  }
  Report(state, sum);
}
BENCHMARK(BM_StageLoadToRunning)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstStageLoad(benchmark::State& state) {
  testsupport::GameHarness game(Pack());
  LoadTimes sum;
  for (auto _ : state) {
    if (!BootToBattleScene(game)) {
      state.SkipWithError("the game did not reach the main menu");
      break;
    }
    const LoadTimes one = LoadStage(game);
    game.Shutdown();
    if (!one.ok) {
      state.SkipWithError("the stage is not running");
      break;
    }
    Add(sum, one);
    state.SetIterationTime(one.total());
  }
  Report(state, sum);
}
BENCHMARK(BM_FirstStageLoad)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
