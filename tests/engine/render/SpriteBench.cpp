// Frames per second of a scene of 2,000 sprites, drawn through the null canvas and through SDL's
// software renderer at 1280x720.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

// A 64x64 sheet of four 32x32 frames; sprites spread over the screen, turned and scaled.
Node* MakeScene() {
  std::vector<uint8_t> px(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &px[(y * 64 + x) * 4];
      // x and y stay below 64, so x * 4 peaks at 252 and fits a byte. Alpha falls to 0 on the
      // diagonals where x + y is a multiple of 16, which gives the blender transparent texels to
      // deal with.
      p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = 128, p[3] = (x + y) % 16 ? 255 : 0;
    }
  Texture2D* t = Texture2D::createWithPixels(64, 64, px);
  Node* root = Node::create();
  root->retain();
  for (int i = 0; i < kSprites; ++i) {
    const int f = i % 4;
    // f picks a quarter of the sheet: f = 3 gives column 3 % 2 = 1 and row 3 / 2 = 1, so the rect
    // starts at (32, 32).
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::create(t, Rect(float(f % 2 * 32), float(f / 2 * 32), 32, 32)));
    s->setPosition(float(i * 37 % 1280), float(i * 53 % 720));
    s->setRotation(float(i % 360));
    s->setScale(0.5f + float(i % 5) * 0.25f);
    s->setOpacity(uint8_t(128 + i % 128));
    if (i % 7 == 0) s->setBlendMode(BlendMode::kAdditive);
    root->addChild(s, i % 3);
  }
  // Drops the pool's hold on the objects made above. The retain on root must come first, or the
  // returned scene would not outlive this call; Run pairs it with a release.
  AutoreleasePool::getInstance()->clear();
  return root;
}

void Run(benchmark::State& state, Canvas& canvas) {
  Node* root = MakeScene();
  // Maps y to 720 - y, so the scene's y-up coordinates land on a canvas whose rows run downwards.
  canvas.setViewTransform(AffineTransform::make(1, 0, 0, -1, 0, 720));
  for (auto _ : state) {
    canvas.beginFrame(Color4B(0, 0, 0, 255));
    root->visit(&canvas, AffineTransform::identity());
    canvas.endFrame();
  }
  // One iteration is one frame, so a rate counter over the iterations reads as frames per second.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = canvas.getDrawCallsLastFrame();
  root->release();
}

void BM_NullCanvas2000Sprites(benchmark::State& state) {
  NullCanvas canvas(1280, 720);
  Run(state, canvas);
}
BENCHMARK(BM_NullCanvas2000Sprites)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareCanvas2000Sprites(benchmark::State& state) {
  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(1280, 720);
  // Leaves before Run, which would otherwise be handed a reference from a null pointer.
  if (!canvas) {
    state.SkipWithError("no software renderer");
    return;
  }
  Run(state, *canvas);
}
BENCHMARK(BM_SdlSoftwareCanvas2000Sprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
