// Sequence files come with the package, but a broken or hostile one must never crash the reader, nor
// the model link that plays it. Each input is one sequence file, played by a Sprite link of a small
// model; it may name the package's own sheets, which are there to be found.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/render/NullCanvas.h"
#include "engine/storage/FileUtils.h"
#include "support/FuzzScratch.h"
#include "support/TestSupport.h"

namespace {

// A second of play in 50 ms steps, then one long step.
const int kSteps = 20;
const float kStep = 0.05f;
const float kLongStep = 1000.0f;

std::string g_scratch;
std::string g_sequence;
std::string g_model;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  g_scratch = testsupport::FuzzScratchFolder("sequence");
  g_sequence = g_scratch + "/fuzz.sp2";
  g_model = g_scratch + "/holder.2dm";
  const std::string model =
      "<Vumo><Link Name=\"Root\" Type=\"None\" Pos=\"0,0\" KeyPoint=\"0,0\">"
      "<Part Name=\"Fx\" Type=\"Sprite\" Pos=\"0,0\" KeyPoint=\"0,0\" Filename=\"" +
      g_sequence +
      "\"/></Link>"
      "<Track Name=\"t\" CycleType=\"loop\"><Key Time=\"0\" iPos=\"0,0\" iScale=\"1,1\"/>"
      "<Key Time=\"100\" iPos=\"0,0\" iScale=\"1,1\"/></Track>"
      "<Action Name=\"action\"><Bind Name=\"Root\" BindTrack=\"t\"/></Action>"
      "<Looks Name=\"looks\"><Unit Name=\"Fx\" Visible=\"true\"/></Looks></Vumo>";
  if (!testsupport::WriteFile(g_model, model)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!testsupport::WriteFile(g_sequence, std::string(reinterpret_cast<const char*>(data), size)))
    std::abort();

  vq::CAnimateSpriteMgr* sequences = TSingleton<vq::CAnimateSpriteMgr>::Instance();
  sequences->add(vq::String(g_sequence.c_str()));
  if (const vq::CAnimateSprite* sequence = sequences->find(vq::String(g_sequence.c_str()))) {
    // Each frame shows for a share of the sequence's time.
    if (!std::isfinite(sequence->m_fFrameDelay)) std::abort();
  }

  vq::CCModel2d* node = vq::CCModel2d::createWithFile(g_model.c_str());
  node->retain();
  node->play_action(vq::String("action"), 1.0f, nullptr, nullptr, 1, true);
  node->change_looks(vq::String("looks"));
  engine::NullCanvas canvas;
  engine::ActionManager* actions = engine::ActionManager::getInstance();
  for (int i = 0; i < kSteps; ++i) {
    actions->update(kStep);
    node->visit(&canvas, engine::AffineTransform::identity());
  }
  actions->update(kLongStep);
  node->visit(&canvas, engine::AffineTransform::identity());

  node->release();
  engine::AutoreleasePool::getInstance()->clear();
  TSingleton<vq::CModel2dTplMgr>::Instance()->destroy();
  for (auto& entry : sequences->m_sprites) delete entry.second;
  sequences->m_sprites.clear();
  return 0;
}
