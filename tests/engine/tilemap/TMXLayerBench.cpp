// Drawing the tile layers of a stage-sized map through SDL's software canvas at 1280 x 720: 300 x 12
// cells of 64 pixels (the game's cell), four layers of one tile set, every cell filled, so each
// layer covers the screen. Each layer goes to the canvas as one call (the counter "draws"). The
// argument is the map's left edge in pixels: the start of the map, and the far end.
//
//   build-h5b/tests/engine/tilemap/engine_tilemap_TMXLayerBench

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SdlCanvas.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr int kColumns = 300, kRows = 12, kLayers = 4, kCell = 64;

// A 4 x 2 set of opaque-and-translucent tiles, written once to a temporary file.
std::string TilesetImage() {
  static const std::string path = [] {
    engine::Image image(4 * kCell, 2 * kCell);
    for (size_t i = 0; i < image.pixels().size(); ++i) image.pixels()[i] = uint8_t(i * 37);
    const std::string file = "/tmp/tolvane-bench-tiles64.png";
    image.saveToPNG(file);
    return file;
  }();
  return path;
}

std::string StageMap() {
  std::string csv;
  for (int i = 0; i < kColumns * kRows; ++i)
    csv += std::to_string(1 + i % 8) + (i + 1 < kColumns * kRows ? "," : "");
  const std::string cell = std::to_string(kCell);
  const std::string size =
      "width=\"" + std::to_string(kColumns) + "\" height=\"" + std::to_string(kRows) + "\"";
  std::string map =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" " + size +
      " tilewidth=\"" + cell + "\" tileheight=\"" + cell +
      "\" infinite=\"0\">\n <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" + cell + "\" tileheight=\"" +
      cell + "\" tilecount=\"8\" columns=\"4\">\n  <image source=\"" + TilesetImage() + "\" width=\"" +
      std::to_string(4 * kCell) + "\" height=\"" + std::to_string(2 * kCell) + "\"/>\n </tileset>\n";
  for (int layer = 0; layer < kLayers; ++layer)
    map += " <layer name=\"layer" + std::to_string(layer) + "\" " + size + ">\n  <data encoding=\"csv\">\n" +
           csv + "\n</data>\n </layer>\n";
  return map + "</map>\n";
}

void BM_DrawStageLayers(benchmark::State& state) {
  std::unique_ptr<engine::SdlCanvas> canvas = engine::SdlCanvas::createOffscreen(1280, 720);
  engine::tilemap::TMXTiledMap* map =
      engine::tilemap::TMXTiledMap::createWithText(StageMap(), "data/titlemap/stage.tmx");
  if (!canvas || !map) {
    state.SkipWithError("no software renderer or no map");
    return;
  }
  map->retain();
  engine::AutoreleasePool::getInstance()->clear();
  canvas->setViewTransform(engine::AffineTransform::make(1, 0, 0, -1, 0, 720));  // y up, as the view's
  map->setPosition(-float(state.range(0)), 0);
  for (auto _ : state) {
    canvas->beginFrame(engine::Color4B(0, 0, 0, 255));
    map->visit(canvas.get(), engine::AffineTransform::identity());
    canvas->endFrame();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = canvas->getDrawCallsLastFrame();
  state.counters["tris"] = canvas->getTrianglesLastFrame();
  map->release();
}
BENCHMARK(BM_DrawStageLayers)->Arg(0)->Arg(kColumns* kCell - 1280)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
