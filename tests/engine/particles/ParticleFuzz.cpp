// Property lists come with the package as particle files and as the frame lists of sprite sheets; a
// broken or hostile one must never crash the reader, nor the emitter or the sprites made from it.
// Each input is one property list, read as a particle file and as a sheet's frame list.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "support/FuzzScratch.h"

namespace {

// A second of emission in ten steps; sheets show at most this many of their frames.
const int kSteps = 10;
const float kStep = 0.1f;
const size_t kFramesShown = 16;

std::string g_path;
engine::Texture2D* g_sheet = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  g_path = testsupport::FuzzScratchFile("particle");
  const int side = 64;
  g_sheet = engine::Texture2D::createWithPixels(side, side, std::vector<uint8_t>(side * side * 4, 200));
  if (!g_sheet) std::abort();
  g_sheet->retain();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testsupport::WriteFuzzInput(g_path, data, size);

  engine::NullCanvas canvas;
  if (engine::particles::ParticleSystem* system = engine::particles::ParticleSystem::create(g_path)) {
    system->retain();
    for (int i = 0; i < kSteps; ++i) system->update(kStep);
    system->draw(&canvas, engine::AffineTransform::identity());
    system->stopSystem();
    system->update(kStep);
    system->release();
  }

  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::PlistValue dictionary;
  if (engine::PlistValue::parse(text, dictionary)) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithDictionary(dictionary, g_sheet);
    const engine::PlistValue& listed = dictionary["frames"];
    if (listed.isDict()) {
      size_t shown = 0;
      for (const auto& entry : listed.asDict()) {
        if (shown++ == kFramesShown) break;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(entry.first);
        if (sprite) sprite->draw(&canvas, engine::AffineTransform::identity());
      }
    }
    frames->removeSpriteFrames();
  }
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}
