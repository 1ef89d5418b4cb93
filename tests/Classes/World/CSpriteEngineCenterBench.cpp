// One engine-centre frame of a busy stage: the spawner walks 200 spent spawn lines, then every listed
// sprite runs the base logic frame (frame count and skill effects), spread over the monster, bullet,
// stage-object and teleporter lists as a stage holds them. Run with 500 and with 1,000 listed sprites.

#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Classes/World/WorldProbes.h"
#include "engine/log/Log.h"

namespace {

const int kLines = 200;

void FillStage(int sprites) {
  CSpriteObjectLines* lines = TSingleton<CSpriteObjectLines>::Instance();
  for (int i = 0; i < kLines; ++i) {
    CLineData* line = new CLineData();
    line->A_nType = TYPE_OGRE;
    line->A_nJob = JOB_FISH_ENEMY_YELLY;
    line->B_nNum = 3;
    line->nBornNum = 3;  // spent: checked every frame, never fired
    line->B_nTimeStep = 30 + i;
    lines->addLineData(line);
  }
  for (int i = 0; i < sprites; ++i) {
    // Six in ten monsters, two bullets, one and a half stage objects, half a teleporter.
    int slot = i % 20;
    CSpriteEngine* list = slot < 12   ? static_cast<CSpriteEngine*>(&CSpriteEngineCenter::ogre)
                          : slot < 16 ? static_cast<CSpriteEngine*>(&CSpriteEngineCenter::attack)
                          : slot < 19 ? static_cast<CSpriteEngine*>(&CSpriteEngineCenter::npc)
                                      : static_cast<CSpriteEngine*>(&CSpriteEngineCenter::transmit);
    list->addElement(worldtest::MakeProbe(TYPE_OGRE, JOB_FISH_ENEMY_YELLY));
  }
}

void BM_EngineCentreFrame(benchmark::State& state) {
  engine::log::SetSink([](const engine::log::Line&) {});
  const int sprites = static_cast<int>(state.range(0));
  CSpriteEngineCenter::clear();
  FillStage(sprites);
  CSpriteEngineCenter centre(nullptr);
  for (auto _ : state) centre.update(33.0f);
  state.SetItemsProcessed(state.iterations());
  state.counters["sprites"] = sprites;
  state.counters["lines"] = kLines;
  CSpriteEngineCenter::clear();
  engine::log::SetSink(engine::log::Sink());
}
BENCHMARK(BM_EngineCentreFrame)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
