// Model files come with the package, but a broken or hostile one must never crash the reader, nor the
// model node that plays it. Each input is one model file; it may name the package's own sheets and
// sequences, which are there to be found. The node plays every action and shows every looks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/render/NullCanvas.h"
#include "engine/storage/FileUtils.h"
#include "support/FuzzScratch.h"
#include "support/TestSupport.h"

namespace {

const int kFramesPerAction = 4;

std::string g_scratch;
std::string g_file;

void ForgetSequences() {
  vq::CAnimateSpriteMgr* sequences = TSingleton<vq::CAnimateSpriteMgr>::Instance();
  for (auto& entry : sequences->m_sprites) delete entry.second;
  sequences->m_sprites.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Missing frames and sheets log and assert; millions of lines would only slow the run down.
  engine::log::SetSink([](const engine::log::Line&) {});
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  g_scratch = testsupport::FuzzScratchFolder("model");
  g_file = g_scratch + "/fuzz.2dm";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!testsupport::WriteFile(g_file, std::string(reinterpret_cast<const char*>(data), size))) std::abort();

  vq::CCModel2d* node = vq::CCModel2d::createWithFile(g_file.c_str());
  node->retain();
  vq::CModel2dTpl* tpl = TSingleton<vq::CModel2dTplMgr>::Instance()->get(vq::String(g_file.c_str()));
  if (!tpl) std::abort();
  // A model is inert exactly when its file gave no link.
  if (node->getModel().isValid() != (tpl->m_pRootLink != nullptr)) std::abort();

  engine::NullCanvas canvas;
  std::vector<vq::String> actions;
  for (const auto& entry : tpl->m_actions) actions.push_back(entry.first);
  actions.push_back(vq::String("no such action"));
  for (const vq::String& action : actions) {
    node->play_action(action, 1.0f, nullptr, nullptr, 1, true);
    for (const auto& looks : tpl->m_looks) {
      node->change_looks(looks.first);
      node->visit(&canvas, engine::AffineTransform::identity());
    }
    node->setModelScale(-1.5f, 0.5f);
    node->setRot(90.0f);
    for (int i = 0; i < kFramesPerAction; ++i) node->visit(&canvas, engine::AffineTransform::identity());
  }
  for (const auto& link : tpl->m_links) {
    node->getModel2dSpriteByLinkName(link.first);
    node->setLinkBufferStaticFilename(link.first, vq::String("data/res/world2d/txg/hazards_b.txg|star"));
  }
  node->setColor(0.5f, 0.5f, 0.5f, 0.5f);
  node->visit(&canvas, engine::AffineTransform::identity());

  node->release();
  engine::AutoreleasePool::getInstance()->clear();
  // Each input is a new file under the same name: nothing of the last one may stay cached.
  TSingleton<vq::CModel2dTplMgr>::Instance()->destroy();
  ForgetSequences();
  return 0;
}
