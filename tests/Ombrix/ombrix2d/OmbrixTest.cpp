/*
 * Starts the world root on an empty package folder and checks that it works without skills: init
 * returns, adding a skill by name gives null, and a tick leaves the active list empty.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

TEST(OmbrixTest, WithoutASkillFileInitCompletesAndNoSkillExists) {
  testsupport::TempDir dir;
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setPackageRoot(dir.path());
  vq::COmbrix* root = TSingleton<vq::COmbrix>::Instance();
  root->init();
  engine::Node* layer = engine::Node::create();
  EXPECT_EQ(root->m_skillMgr.add(layer, "flash", 0, 0, false), nullptr);
  vq::Rectangle view;
  root->update(33, view);
  EXPECT_TRUE(vq::m_activeSkillLst.empty());
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
