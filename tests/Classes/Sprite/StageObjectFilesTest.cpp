// The game's own stage-object templates and models: spawn lines, the coin brick's coin lines and the
// code find these templates by the record name, the display name or the English name, so the three
// agree; each model has the actions and looks its class asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

class StageObjectFilesTest : public ::testing::Test {
 protected:
  StageObjectFilesTest() {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
    const std::string text = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/data/ogre.tpl"));
    ogres.ParseTemplateText(text.c_str(), int(text.size()));
  }
  ~StageObjectFilesTest() override {
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }

  CTemplateGatherOgre ogres;
};

TEST_F(StageObjectFilesTest, EachObjectTemplateAgreesOnItsNamesAndItsModelHasWhatItsClassPlays) {
  struct Case {
    const char* name;
    int kind, job;
    std::vector<const char*> looks;  // beside "looks", which every birth applies
  } cases[] = {
      {"StaticCoin", TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC, {"enable", "stand"}},
      {"BrickSonCoin", TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, {"enable", "stand"}},
      {"Mystery", TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, {"enable", "unable"}},
      {"Brick", TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICK, {"enable"}},
      {"PassTransfer", TYPE_TRANS, JOB_TRANSFER_PASS, {}},
      {"Teleporter", TYPE_TRANS, JOB_TRANSFER_HOME, {}},
      {"OceanCurrent", TYPE_NPC, JOB_NPC_OCEANCURRENT_HOT, {}},
      {"CurrentSwitch", TYPE_NPC, JOB_NPC_OCEANCURRENT_SWITCH, {"green", "red"}},
      {"Pearl", TYPE_NPC, JOB_NPC_INFECTION, {}},
      {"Lantern", TYPE_NPC, JOB_NPC_EFFECT, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CTemplateOgre* tpl = ogres.findByNameEn(c.name);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->getName(), gm::TStringBase<char>(c.name));
    EXPECT_EQ(tpl->mName, gm::TStringBase<char>(c.name));
    EXPECT_EQ(tpl->Type, c.kind);
    EXPECT_EQ(tpl->Job, c.job);

    vq::CCModel2d* model = vq::CCModel2d::createWithFile(
        ("data/res/world2d/2dmodel/" + std::string(tpl->mModelName.c_str())).c_str());
    ASSERT_TRUE(model && model->getModel().isValid());
    const vq::CModel2dTpl* file = model->getModel().getTemplate();
    for (const char* action : {"stand", "action", "die"})
      EXPECT_TRUE(file->m_actions.count(action)) << action;
    EXPECT_TRUE(file->m_looks.count("looks"));
    for (const char* looks : c.looks) EXPECT_TRUE(file->m_looks.count(looks)) << looks;
  }
}

}  // namespace
