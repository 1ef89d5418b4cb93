// A stage started and loaded until it runs: a 300 x 12 map with four layers and 200 spawn lines,
// through the ten-frame load of the headless game (the eleventh frame is the stage's first update).

#include <benchmark/benchmark.h>

#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace {

void BM_StageLoadToRunning(benchmark::State& state) {
  testsupport::GameHarness game(testsupport::SourcePath("tests/fixtures/game/stagebench"));
  if (!game.BootToMain()) {
    state.SkipWithError("the game did not reach the main menu");
    return;
  }
  game.MakeBattleScene();
  game.Frame();
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  for (auto _ : state) {
    if (stages->newStage(1) != 1) {
      state.SkipWithError("stage 1 did not start");
      break;
    }
    game.Frames(GStageMgr::kLoadFrames + 1);
    if (!stages->m_pCurStage || stages->m_pCurStage->m_llUpdateCount != 1) {
      state.SkipWithError("the stage is not running");
      break;
    }
  }
  state.SetLabel("300x12, 4 layers, 200 lines");
}
BENCHMARK(BM_StageLoadToRunning)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
