/*
 * Runs skills from template to end: the skill file is loaded once, add makes a running skill on a
 * layer, and updates add time, show nodes whose start has passed and end the skill. A plain skill
 * makes its models as they start and takes them off at the end, while a persistent one makes them
 * at once and hides them. The manager belongs to a singleton and the running list is global, so
 * the fixture's destructor clears the skills after each test.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix2dFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace {

using vq::CSkill;
using vq::CSkillNodeTpl;
using vq::CSkillTpl;

vq::CSkillMgr& Skills() {
  return TSingleton<vq::COmbrix>::Instance()->m_skillMgr;
}

bool Running(CSkill* skill) {
  // Compares addresses only and never reads through skill, so it can be asked about one that has
  // already ended.
  for (CSkill* s : vq::m_activeSkillLst) {
    if (s == skill) return true;
  }
  return false;
}

int Shown(CSkill* skill) {
  int shown = 0;
  for (CSkill::Entry* entry : skill->m_entries) {
    // An entry that has not started may have no node or model yet; it counts as not shown.
    if (entry->node && entry->node->m_pModel && entry->node->m_pModel->isVisible()) ++shown;
  }
  return shown;
}

class SkillTest : public ::testing::Test, ombrix2dtest::FixturePackage {
 protected:
  static void SetUpTestSuite() {
    // This runs before a fixture object exists, so the FixturePackage base has not set up the
    // package yet.
    ombrix2dtest::UseFixturePackage();
    engine::log::Capture cap;
    TSingleton<vq::COmbrix>::Instance()->init();
    // The capture ends with this function, so the texts are copied for the test that looks for the
    // skipped line.
    ms_loadLog = cap.Texts();
  }
  SkillTest() : layer(engine::Node::create()) { layer->retain(); }
  ~SkillTest() override {
    // Skills go first, while the layer that carries their models still exists.
    Skills().destroy();
    layer->release();
    engine::AutoreleasePool::getInstance()->clear();
  }

  static std::vector<std::string> ms_loadLog;
  engine::Node* layer;
};

std::vector<std::string> SkillTest::ms_loadLog;

TEST_F(SkillTest, SkillLinesMakeOneTemplatePerNameWithNodesInLineOrder) {
  vq::CSkillTplMgr* tpls = TSingleton<vq::CSkillTplMgr>::Instance();
  EXPECT_EQ(tpls->m_skills.size(), 3u);  // flash, blink, ink
  CSkillTpl* flash = tpls->find("flash");
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(flash->getCount(), 2);
  CSkillNodeTpl* first = flash->getNode(0);
  EXPECT_EQ(first->m_iStart, 0);
  EXPECT_EQ(first->m_iLayer, 3);
  EXPECT_EQ(first->m_iLoopLimit, 1);
  EXPECT_EQ(first->m_iOffsetX, 10);
  EXPECT_EQ(first->m_iOffsetY, 20);
  EXPECT_EQ(first->m_modelFile, ombrix2dtest::kHeroModel);
  EXPECT_EQ(first->m_iEnd, 300);
  EXPECT_EQ(first->m_looks, "noarm");
  EXPECT_EQ(first->m_action, "walk");
  EXPECT_TRUE(first->m_bFollowFacing);
  EXPECT_EQ(flash->getNode(1)->m_fParameter, 2.0f);
  EXPECT_FALSE(flash->getNode(1)->m_bFollowFacing);
  EXPECT_TRUE(tpls->find("ink")->getNode(0)->m_bFollowFacing);
  EXPECT_EQ(tpls->find("bad"), nullptr);
  EXPECT_EQ(tpls->find("after"), nullptr);
  EXPECT_EQ(tpls->find("short"), nullptr);
  EXPECT_NE(std::find(ms_loadLog.begin(), ms_loadLog.end(),
                      "skill line with 5 of 13 fields skipped : SKL:short:0:1:2"),
            ms_loadLog.end());
  // A failed lookup must not add an entry: the count stays 3.
  EXPECT_EQ(tpls->find("nosuch"), nullptr);
  EXPECT_EQ(tpls->m_skills.size(), 3u);
}

TEST_F(SkillTest, NodesShowAsTheirStartsPassAndTheSkillEndsAfterItsLastEnd) {
  CSkill* skill = Skills().add(layer, "flash", 100, 50, false);
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->m_fDuration, 300.0f);
  EXPECT_EQ(layer->getChildrenCount(), 0u);  // nodes are made when they start
  Skills().update(33);
  EXPECT_EQ(skill->m_running.count(), 1);
  vq::CCModel2d* model = skill->m_entries.front()->node->m_pModel;
  ASSERT_NE(model, nullptr);
  // Skill position plus node offset: 100 + 10 and 50 + 20.
  EXPECT_EQ(model->getPosition(), engine::Vec2(110, 70));
  EXPECT_EQ(model->getLayer_id(), 3);
  EXPECT_EQ(model->getModel().m_iLoopAmountLimit, 1);
  EXPECT_EQ(model->getModel().m_action.m_name, "walk");
  EXPECT_FALSE(model->getLinkActiveBuffer("Arm")->bvisiable);
  // Three updates give 99 and the second node still waits; the fourth gives 132 and starts it.
  for (int k = 2; k <= 3; ++k) Skills().update(33);
  EXPECT_EQ(skill->m_running.count(), 1);
  Skills().update(33);  // elapsed 132
  EXPECT_EQ(skill->m_running.count(), 2);
  EXPECT_EQ(layer->getChildrenCount(), 2u);
  // The tenth update brings the time to 330, past the duration of 300, yet the skill runs on; the
  // eleventh ends it, because the end is tested against the time left by the update before.
  for (int k = 5; k <= 10; ++k) Skills().update(33);
  EXPECT_TRUE(Running(skill));
  Skills().update(33);
  EXPECT_FALSE(Running(skill));
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  Skills().del(skill);  // already gone: nothing happens
}

TEST_F(SkillTest, ASkillWhoseNodesAllEndAtZeroEndsBeforeShowingAnything) {
  CSkill* skill = Skills().add(layer, "blink", 0, 0, false);
  // A duration of 0 is already reached at time 0, so the skill ends before a node is made.
  Skills().update(33);
  EXPECT_FALSE(Running(skill));
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_EQ(Skills().add(layer, "nosuch", 0, 0, false), nullptr);
}

TEST_F(SkillTest, KeptSkillsNeverEndAndPersistentOnesHideAndRestart) {
  CSkill* kept = Skills().add(layer, "blink", 0, 0, false);
  // Has to be set before the first update, which would otherwise end blink as in the test above.
  kept->m_bKept = true;
  for (int k = 0; k < 20; ++k) Skills().update(33);
  EXPECT_TRUE(Running(kept));
  EXPECT_FLOAT_EQ(kept->m_fElapsed, 660.0f);

  CSkill* persistent = Skills().add(layer, "flash", 0, 0, true);
  EXPECT_EQ(layer->getChildrenCount(), 3u);  // both flash nodes made at once, plus the kept blink's
  EXPECT_EQ(Shown(persistent), 0);
  Skills().update(33);
  EXPECT_EQ(Shown(persistent), 1);
  // Update 11 ends the run, but a persistent skill stays in the list with its models hidden.
  for (int k = 2; k <= 11; ++k) Skills().update(33);
  EXPECT_TRUE(Running(persistent));
  EXPECT_FALSE(persistent->m_bPlaying);
  EXPECT_EQ(Shown(persistent), 0);
  float elapsed = persistent->m_fElapsed;
  Skills().update(33);
  EXPECT_EQ(persistent->m_fElapsed, elapsed);  // idle: not advancing
  persistent->resetData();
  Skills().update(33);
  EXPECT_EQ(Shown(persistent), 1);
  EXPECT_EQ(layer->getChildrenCount(), 3u);  // the same models again
}

TEST_F(SkillTest, FacingMirrorsEveryMadeNodeAndPositionsFollowTheSkill) {
  CSkill* skill = Skills().add(layer, "flash", 0, 0, true);
  vq::CCModel2d* follower = skill->m_entries.front()->node->m_pModel;
  vq::CCModel2d* other = skill->m_entries.back()->node->m_pModel;
  // Only the sign counts: 0 faces as 1, and -0.5 becomes -1.
  skill->setFaceDirection(0);
  EXPECT_EQ(skill->m_iFacing, 1);
  EXPECT_EQ(other->getScaleX(), 1.0f);
  skill->setFaceDirection(-0.5f);
  EXPECT_EQ(skill->m_iFacing, -1);
  EXPECT_EQ(follower->getScaleX(), -1.0f);
  EXPECT_EQ(other->getScaleX(), -1.0f);
  skill->setPos(vq::Pos(7, 8, 0));
  // The second node sits 5 to the left of the skill: 7 - 5 = 2.
  EXPECT_EQ(other->getPosition(), engine::Vec2(2, 8));
  EXPECT_EQ(other->m_pos.x, 2.0f);

  // A node made after the turn follows the facing only when its template says so.
  CSkill* later = Skills().add(layer, "flash", 0, 0, false);
  later->setFaceDirection(-1);
  // Four updates reach 132, enough for both nodes to be made.
  for (int k = 0; k < 4; ++k) Skills().update(33);
  EXPECT_EQ(later->m_entries.front()->node->m_pModel->getScaleX(), -1.0f);
  EXPECT_EQ(later->m_entries.back()->node->m_pModel->getScaleX(), 1.0f);
}

TEST_F(SkillTest, DeletingByLayerOrBySkillTakesTheModelsOff) {
  engine::Node* second = engine::Node::create();
  second->retain();
  // Persistent, so the models are on their layers without an update and can be counted.
  CSkill* a = Skills().add(layer, "flash", 0, 0, true);
  CSkill* b = Skills().add(second, "flash", 0, 0, true);
  CSkill* c = Skills().add(layer, "ink", 0, 0, true);
  Skills().delLayer(layer);
  EXPECT_FALSE(Running(a));
  EXPECT_FALSE(Running(c));
  EXPECT_TRUE(Running(b));
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_EQ(second->getChildrenCount(), 2u);
  // Deleted while its layer still exists; the release of second comes after.
  Skills().del(b);
  EXPECT_FALSE(Running(b));
  EXPECT_EQ(second->getChildrenCount(), 0u);
  second->release();
}

TEST_F(SkillTest, TheWorldRootStepsSkillsEveryTick) {
  CSkill* skill = Skills().add(layer, "flash", 0, 0, false);
  vq::Rectangle view;
  TSingleton<vq::COmbrix>::Instance()->update(33, view);
  EXPECT_EQ(skill->m_fElapsed, 33.0f);
  EXPECT_EQ(skill->m_running.count(), 1);
}

}  // namespace
