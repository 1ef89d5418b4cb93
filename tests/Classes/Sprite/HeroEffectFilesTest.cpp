// The game's own files for the shots, the hero's buffers and the level-up skill: every model loads
// with a picture for each of its links and the looks and action its callers use, the shot templates
// are bullets, the hero's names its shot, and each buffer the hero can wear has a skill to show it.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

typedef gm::TStringBase<char> S;

class HeroEffectFilesTest : public ::testing::Test {
 protected:
  HeroEffectFilesTest() {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  }
  ~HeroEffectFilesTest() override {
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }

  // The model loads, every pictured link has its sprite, and it has the looks and the action.
  static void ExpectWholeModel(const std::string& file, const char* looks, const char* action) {
    SCOPED_TRACE(file);
    vq::CCModel2d* model = vq::CCModel2d::createWithFile(file.c_str());
    ASSERT_TRUE(model && model->getModel().isValid());
    vq::CModel2dTpl* tpl = model->getModel().getTemplate();
    EXPECT_TRUE(tpl->m_looks.count(looks));
    EXPECT_TRUE(tpl->m_actions.count(action));
    int pictured = 0;
    for (const auto& link : tpl->m_links) {
      if (link.second->m_iType == vq::LinkBuffer::LinkType_None) continue;
      ++pictured;
      EXPECT_NE(model->getModel2dSpriteByLinkName(link.first), nullptr) << link.first.c_str();
    }
    EXPECT_GT(pictured, 0);
  }
};

TEST_F(HeroEffectFilesTest, EverySkillOfTheSkillFileShowsWholeModels) {
  vq::CSkillTplMgr skills;
  skills.load(vq::CSkillTplMgr::kSkillFile);
  ASSERT_NE(skills.find("LevelUp"), nullptr);
  EXPECT_EQ(skills.find("LevelUp")->getCount(), 2);
  ASSERT_NE(skills.find("BombPow"), nullptr);  // the sea mine's blast
  for (const auto& entry : skills.m_skills) {
    SCOPED_TRACE(entry.first.c_str());
    vq::CSkillTpl* skill = entry.second;
    ASSERT_GT(skill->getCount(), 0);
    for (int i = 0; i < skill->getCount(); ++i) {
      const vq::CSkillNodeTpl* node = skill->getNode(i);
      ExpectWholeModel(node->m_modelFile.c_str(), node->m_looks.c_str(), node->m_action.c_str());
    }
  }
}

TEST_F(HeroEffectFilesTest, TheShotTemplatesAreBulletsWithWholeModels) {
  CTemplateGatherOgre ogres;
  const std::string text = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/data/ogre.tpl"));
  ogres.ParseTemplateText(text.c_str(), int(text.size()));
  for (const char* name : {"Bubble Shot", "Boss Shot"}) {
    SCOPED_TRACE(name);
    CTemplateOgre* shot = ogres.findByNameEn(name);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Type, TYPE_ATTACK);
    EXPECT_EQ(shot->Job, JOB_FISH_BULLET);
    EXPECT_EQ(shot->mModelDirLeft, 1);
    ExpectWholeModel("data/res/world2d/2dmodel/" + std::string(shot->mModelName.c_str()), "looks", "action");
  }
  EXPECT_EQ(ogres.findByNameEn("Bubble Shot")->Camp, CAMP_FRIEND);
  EXPECT_EQ(ogres.findByNameEn("Boss Shot")->Camp, CAMP_ENEMY);
  // The hero's own template names the friendly shot.
  const CTemplateOgre* hero = ogres.findByNameEn("Kip Ruun");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Type, TYPE_SPC);
  EXPECT_EQ(hero->mAttackSrcName, S("Bubble Shot"));
}

TEST_F(HeroEffectFilesTest, TheBuffersPutOnTheHeroHaveRecordsWhoseSkillsExist) {
  // A buffer bit is set only when the skill-effect file has a record of that type.
  CTemplateGatherSpriteBuffer buffers;
  const std::string text = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/data/skill.tpl"));
  buffers.ParseTemplateText(text.c_str(), int(text.size()));
  vq::CSkillTplMgr skills;
  skills.load(vq::CSkillTplMgr::kSkillFile);
  for (int type : {BUFFER_TYPE_OOP, BUFFER_TYPE_REVERSEDIRECTION, BUFFER_TYPE_LIUBIANDUN}) {
    SCOPED_TRACE(type);
    const CTemplateSpriteBuffer* record =
        buffers.findFirst([type](const CTemplateSpriteBuffer& r) { return r.Type == type; });
    ASSERT_NE(record, nullptr);
    EXPECT_NE(skills.find(record->mSkillName), nullptr) << record->mSkillName.c_str();
  }
}

}  // namespace
