// A battle frame drawn through SDL's software canvas at 1280 x 720, the design resolution: each
// stage of the game's pack is started from the main menu as the stage selection starts it, played
// until its battle has settled, and then
//   BM_DrawBattleFrame  draws the running scene 600 times (the draw traversal alone, as the
//                       director's frame draws it: clear, visit, end of frame);
//   BM_BattleFrame      runs 600 whole frames through the director (input, the loop hook with the
//                       game's logic frame, the scheduler, the draw).
// The counts are fixed because each run boots the game and plays into a battle first.
// "fps" is frames per second, "draws" the canvas's draw calls in the last frame and "tris" the
// triangles they carried. The hero's lives and hit points are topped up between frames so that
// no stage ends under the benchmark.
//
//   build-h5b/tests/Classes/Screens/screens_BattleFrameBench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include "Classes/App/QZGameState.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmSingleton.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

const int kStages = 6;
// Frames after the battle state began, as in the screenshot of a battle frame: the controls' and
// the camera's first moves are done.
const int kSettleFrames = 30;
const int kTimedFrames = 600;

void KeepHeroAlive() {
  TSingleton<CSPCEngine>::Instance()->m_nLives = 3;
  CProModule* progress = TSingleton<CProModule>::Instance();
  progress->m_Property.m_nCurHP = progress->m_Property.m_MaxHP.getValue();
}

// False (with the reason in the benchmark's error) when the stage did not reach its battle.
bool StartBattle(GameHarness& game, int stage, benchmark::State& state) {
  game.UseOffscreenCanvas(GameHarness::kDesignWidth, GameHarness::kDesignHeight);
  if (!game.BootToMain() || !game.SettleScenes()) {
    state.SkipWithError("the game did not reach its main menu");
    return false;
  }
  if (TSingleton<GStageMgr>::Instance()->newStage(stage) != 1) {
    state.SkipWithError("no such stage");
    return false;
  }
  if (!game.FramesUntil([] { return GameHarness::CurrentStateId() == EGS_Battle; }, 60) ||
      !game.SettleScenes()) {
    state.SkipWithError("the stage did not reach its battle");
    return false;
  }
  for (int i = 0; i < kSettleFrames; ++i) {
    KeepHeroAlive();
    game.Frame();
  }
  return true;
}

void Report(benchmark::State& state, const engine::Canvas* canvas) {
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = canvas->getDrawCallsLastFrame();
  state.counters["tris"] = canvas->getTrianglesLastFrame();
}

void BM_DrawBattleFrame(benchmark::State& state) {
  GameHarness game;
  if (!StartBattle(game, int(state.range(0)), state)) return;
  engine::Director* director = engine::Director::getInstance();
  engine::Canvas* canvas = director->getCanvas();
  engine::Scene* scene = director->getRunningScene();
  for (auto _ : state) {
    canvas->beginFrame(engine::Color4B(0, 0, 0, 255));
    scene->visit(canvas, engine::AffineTransform::identity());
    canvas->endFrame();
    engine::AutoreleasePool::getInstance()->clear();
  }
  Report(state, canvas);
}
BENCHMARK(BM_DrawBattleFrame)
    ->DenseRange(1, kStages)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

void BM_BattleFrame(benchmark::State& state) {
  GameHarness game;
  if (!StartBattle(game, int(state.range(0)), state)) return;
  for (auto _ : state) {
    KeepHeroAlive();
    game.Frame();
  }
  Report(state, engine::Director::getInstance()->getCanvas());
}
BENCHMARK(BM_BattleFrame)->DenseRange(1, kStages)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
