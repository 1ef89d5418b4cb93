// The game's own templates and models of the standing and grid-walking hazards and the stars: each
// template names its subkind and a model that loads whole, with the action and looks the hazards play;
// the squid's ink and the bumper's bump are one-shot sequences whose frames are all in their sheets.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dTpl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

// Checks shipped asset files against each other by following the names stored in them, so a
// renamed or missing asset shows up here. The fixture roots the engine's file lookup at the source
// tree's assets; models and sequences then load by package-relative paths, while raw text is read
// straight from disk by full source path. One test goes from template text to model file to linked
// sprites, the other from sequence record to the sheet listing its frames.
class HazardFilesB : public ::testing::Test {
 protected:
  HazardFilesB() {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
  }
  ~HazardFilesB() override {
    // The test bodies release none of the models they create; the pool is emptied while the file
    // lookup is still set up.
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }
};

TEST_F(HazardFilesB, EveryTemplateHasItsSubkindAndAWholeModel) {
  CTemplateGatherOgre ogres;
  const std::string text = testsupport::ReadFile(testsupport::SourcePath("assets/pack0/data/ogre.tpl"));
  ogres.ParseTemplateText(text.c_str(), static_cast<int>(text.size()));
  const struct {
    const char* name;
    int job;
  } rows[] = {{"ScoreStar", JOB_SCENE_SCORESTAR},
              {"SeaMine", JOB_SCENE_SHUILEI},
              {"WaterSpike", JOB_SCENE_SHUICI},
              {"Squid", JOB_SCENE_WUZEI},
              {"Bumper", JOB_SCENE_XIANGPILEI},
              {"GridBiter", JOB_SCENE_DATOU},
              {"Turret", JOB_SCENE_QIANGDING},
              {"LifeStar", JOB_SCENE_TOUCHDIE_ADD_LIFE},
              {"ShieldStar", JOB_SCENE_TOUCHDIE_ADD_DEFEND}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CTemplateOgre* tpl = ogres.findByName(row.name);
    // A failed ASSERT leaves the whole test, so later rows go unchecked; it must stop here because
    // the lines below dereference the template.
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->Type, TYPE_OGRE);
    EXPECT_EQ(tpl->Job, row.job);
    EXPECT_EQ(tpl->Camp, CAMP_OTHER);
    EXPECT_GT(tpl->mHP, 0);
    EXPECT_EQ(tpl->mModelScale, 1.0f);
    // The template's model name has to carry its own extension, since only the directory is put in
    // front.
    const std::string file = "data/res/world2d/2dmodel/" + std::string(tpl->mModelName.c_str());
    vq::CCModel2d* model = vq::CCModel2d::createWithFile(file.c_str());
    ASSERT_TRUE(model && model->getModel().isValid()) << file;
    vq::CModel2dTpl* mtpl = model->getModel().getTemplate();
    for (const char* looks : {"looks", "stand", "move", "move_up", "move_down"})
      EXPECT_TRUE(mtpl->m_looks.count(looks)) << looks;
    for (const char* action : {"move", "action"}) EXPECT_TRUE(mtpl->m_actions.count(action)) << action;
    for (const auto& link : mtpl->m_links) {
      // Links of type None need no sprite; every other link must resolve to one under its own
      // name.
      if (link.second->m_iType == vq::LinkBuffer::LinkType_None) continue;
      EXPECT_NE(model->getModel2dSpriteByLinkName(link.first), nullptr) << link.first.c_str();
    }
  }
  // The turret shoots the enemies' bullet.
  CTemplateOgre* turret = ogres.findByName("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->mOgreType, 2);
  // The shot is looked up through the other name lookup, findByNameEn, and must be in the same
  // template file as the turret.
  CTemplateOgre* shot = ogres.findByNameEn(turret->mAttackSrcName);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Type, TYPE_ATTACK);
}

TEST_F(HazardFilesB, TheInkAndBumpSequencesPlayOnceFromTheirSheets) {
  // One key yields the sequence, texture and sheet paths, so the three files must share a base
  // name.
  for (const std::string key : {"changjing_WuZeiMoZhi", "changjing_XiangPilLeiAttack"}) {
    SCOPED_TRACE(key);
    const std::string path = "data/res/world2d/sprite/" + key + ".sp2";
    vq::CAnimateSpriteMgr* sequences = TSingleton<vq::CAnimateSpriteMgr>::Instance();
    sequences->add(path.c_str());
    vq::CAnimateSprite* record = sequences->find(path.c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_bPlayOnce);
    EXPECT_EQ(record->m_textureFile, ("data/res/world2d/txg/" + key + ".txg").c_str());
    // More than one frame is required, which also keeps the loop below from passing on an empty
    // list.
    ASSERT_GT(record->m_frames.count(), 1);
    const std::string sheet =
        testsupport::ReadFile(testsupport::SourcePath("assets/data/res/world2d/txg/plst/" + key + ".plist"));
    // Frame names are stored without extension. Matching the opening tag as well means a frame a1
    // is not satisfied by an entry ba1.png.
    for (int i = 0; i < record->m_frames.count(); ++i)
      EXPECT_NE(sheet.find("<key>" + std::string(record->m_frames[i].c_str()) + ".png</key>"),
                std::string::npos);
  }
}

}  // namespace
