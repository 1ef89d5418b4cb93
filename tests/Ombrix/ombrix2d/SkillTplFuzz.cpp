// The skill file comes with the package, but a broken or hostile one must never crash the reader,
// nor the skills it defines when they play. Each input is one skill file; its lines may name the
// package's own models, which are there to be found. Every skill it defines plays to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Node.h"
#include "engine/storage/FileUtils.h"
#include "support/FuzzScratch.h"
#include "support/TestSupport.h"

namespace {

// Skills are stepped by a game tick for at most this long each.
const int kTicks = 40;
const float kTick = 33.0f;

std::string g_scratch;
std::string g_file;

void ForgetSkills() {
  vq::CSkillTplMgr* skills = TSingleton<vq::CSkillTplMgr>::Instance();
  for (auto& entry : skills->m_skills) delete entry.second;
  skills->m_skills.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  g_scratch = testsupport::FuzzScratchFolder("skill");
  g_file = g_scratch + "/skill.tpl";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!testsupport::WriteFile(g_file, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  vq::CSkillTplMgr* skills = TSingleton<vq::CSkillTplMgr>::Instance();
  skills->load(vq::String(g_file.c_str()));

  vq::CSkillMgr& running = TSingleton<vq::COmbrix>::Instance()->m_skillMgr;
  engine::Node* layer = engine::Node::create();
  layer->retain();
  std::vector<vq::String> names;
  for (const auto& entry : skills->m_skills) names.push_back(entry.first);
  bool persistent = false;
  for (const vq::String& name : names) {
    vq::CSkill* skill = running.add(layer, name, 10.0f, 20.0f, persistent);
    if (!skill) std::abort();
    skill->setFaceDirection(-1.0f);
    persistent = !persistent;
  }
  for (int i = 0; i < kTicks && !vq::m_activeSkillLst.empty(); ++i) running.update(kTick);
  running.destroy();
  layer->release();

  engine::AutoreleasePool::getInstance()->clear();
  ForgetSkills();
  TSingleton<vq::CModel2dTplMgr>::Instance()->destroy();
  vq::CAnimateSpriteMgr* sequences = TSingleton<vq::CAnimateSpriteMgr>::Instance();
  for (auto& entry : sequences->m_sprites) delete entry.second;
  sequences->m_sprites.clear();
  return 0;
}
