// The effect sprite with the game's own sequence files: where a name is read, the shared record and
// sheet, playing and replaying, scaling, following a master, and its own death.

#include <gtest/gtest.h>

#include <memory>

#include "Classes/Sprite/CGlobalEffectSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace {

// Takes effect sprites from the real factory through loading, playing, following and dying, and
// checks the node, the layer and the shared registers on the way. setSpriteResource gives an
// effect its node but no parent; play then puts the node on the layer. Two clocks run apart:
// logic_frame and the effect list's update drive following, birth and death, while the action
// manager changes the pictures, so a test must advance the one it asks about. File lookup, sprite
// lists and actions are shared between tests, so the fixture clears up after each one.
typedef gm::TStringBase<char> S;
typedef testsupport::SpriteHooks<CSprite> Plain;

const char kFlash[] = "shengji.sp2";
const char kFlashPath[] = "data/res/world2d/sprite/shengji.sp2";

class CGlobalEffectSpriteTest : public ::testing::Test {
 protected:
  // create() hands out an autoreleased node, so the fixture takes its own reference; without it,
  // clearing the pool could free the layer while the test still points to it.
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("assets"));
    layer = engine::Node::create();
    layer->retain();
  }
  // The effects go first because they point to the layer, and the pool is cleared only after the
  // layer has been released.
  void TearDown() override {
    for (CGlobalEffectSprite* effect : made) {
      CSpriteEngineCenter::globaleffect.removeElement(effect);
      // Deleting depends on the gather still knowing the id, so a registered effect is deleted
      // once. The check reads the effect itself, so a pointer in made must still be alive here.
      if (CFactory::ms_globalSpriteGather.has(CTemplateGather::keyOf(effect->m_llId)))
        TSingleton<CFactory>::Instance()->del(effect);
    }
    layer->release();
    // The action manager is a singleton: an action left running would be stepped by the next
    // test's RunActions.
    engine::ActionManager::getInstance()->removeAllActions();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }
  // An effect sprite as the effect registry makes it: through the factory, on the effect list.
  CGlobalEffectSprite* Make() {
    CFactory* factory = TSingleton<CFactory>::Instance();
    CSprite* sprite =
        factory->create_sprite(factory->creat_new_id(), -1, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 0);
    CGlobalEffectSprite* effect = dynamic_cast<CGlobalEffectSprite*>(sprite);
    EXPECT_NE(effect, nullptr);
    CSpriteEngineCenter::globaleffect.addElement(effect);
    made.push_back(effect);
    return effect;
  }
  static engine::SpriteFrame* FrameNamed(const char* name) {
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  }
  // Runs the node's actions for that many seconds, a 60th at a time.
  static void RunActions(float seconds) {
    // The step is fixed, so the time is rounded up to whole steps: 0.02 seconds runs two updates,
    // at t = 0 and t = 0.0167.
    for (float t = 0; t < seconds; t += 1.0f / 60) engine::ActionManager::getInstance()->update(1.0f / 60);
  }

  engine::Node* layer = nullptr;
  std::vector<CGlobalEffectSprite*> made;
};

TEST_F(CGlobalEffectSpriteTest, MadeAsAnEffectWithoutPropertyModelOrBody) {
  CGlobalEffectSprite* effect = Make();
  EXPECT_TRUE(CFactory::ms_globalSpriteGather.has(CTemplateGather::keyOf(effect->m_llId)));
  // Effects belong to the global gather and not the local one; TearDown looks in the global one to
  // decide what to delete.
  EXPECT_FALSE(CFactory::ms_localSpriteGather.has(CTemplateGather::keyOf(effect->m_llId)));
  EXPECT_EQ(effect->m_pProperty, nullptr);
  EXPECT_EQ(effect->m_nCamp, SIDE_OTHER);
  EXPECT_EQ(effect->m_frameBorn.m_iPeriod, 1);
  // Counted in logic frames; the death test below relies on these five.
  EXPECT_EQ(effect->m_frameDie.m_iPeriod, 5);
  EXPECT_EQ(effect->m_frameMove.m_iPeriod, 30);
  EXPECT_EQ(effect->m_fBoxWidth, 0.0f);
  EXPECT_EQ(effect->m_fBoxHeight, 0.0f);
  EXPECT_EQ(effect->getNode(), nullptr);
  EXPECT_EQ(effect->getShowLayer(), nullptr);
}

TEST_F(CGlobalEffectSpriteTest, NamesAreReadUnderTheSpriteFolderUnlessTheyStartWithData) {
  CGlobalEffectSprite* shortName = Make();
  // The position is set before there is a node, so loading has to carry it over to the new node;
  // the check for x = 120 further down depends on this order.
  shortName->set_coord(vq::Vector3(120, 80, 0));
  shortName->setSpriteResource(layer, kFlash);
  CGlobalEffectSprite* fullName = Make();
  fullName->setSpriteResource(layer, kFlashPath);

  // The record is filed under the full path, so one lookup finds what both the short and the full
  // name loaded.
  vq::CAnimateSprite* record = TSingleton<vq::CAnimateSpriteMgr>::Instance()->find(kFlashPath);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->m_bPlayOnce);
  EXPECT_EQ(record->m_frames.count(), 6);
  EXPECT_EQ(record->m_textureFile, "data/res/world2d/txg/shengji.txg");
  EXPECT_FLOAT_EQ(record->m_fFrameDelay, 0.06f);  // 360 ms over 6 frames

  // Both share the one record, and the sheet was read once.
  int sheets = 0;
  for (const auto& entry : vq::m_plistLoadMap) sheets += entry.first == record->m_textureFile ? 1 : 0;
  EXPECT_EQ(sheets, 1);
  for (CGlobalEffectSprite* effect : {shortName, fullName}) {
    engine::Sprite* node = effect->getNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isFrameDisplayed(FrameNamed("shengji_1.png")));
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
    // play's result is later looked up on the layer by this tag, so the node must carry it from
    // loading on.
    EXPECT_EQ(node->getTag(), effect->getNodeTag());
    EXPECT_EQ(node->getParent(), nullptr);  // shown by play
  }
  EXPECT_EQ(shortName->getNode()->getPosition().x, 120.0f);
  EXPECT_EQ(shortName->getShowLayer(), layer);

  // A name that does not begin with "data/" always gets the folder, even a path of its own.
  CGlobalEffectSprite* wrong = Make();
  // With the folder put in front this becomes
  // data/res/world2d/sprite/res/world2d/sprite/shengji.sp2, which does not exist, so no node is
  // made. The record loaded earlier has to survive the failed attempt.
  wrong->setSpriteResource(layer, "res/world2d/sprite/shengji.sp2");
  EXPECT_EQ(wrong->getNode(), nullptr);
  EXPECT_NE(TSingleton<vq::CAnimateSpriteMgr>::Instance()->find(kFlashPath), nullptr);
}

TEST_F(CGlobalEffectSpriteTest, AMissingFileSheetOrFirstFrameLeavesNothingToPlay) {
  testsupport::TempDir package;
  testsupport::WriteFile(
      package.file("data/res/world2d/sprite/nosheet.sp2"),
      "<Vumo><Sprite><Sequence PlayOnce=\"true\" TextureFile=\"data\\res\\world2d\\txg\\gone.txg\" "
      "Time=\"100\"><Frame Clip=\"a\"/></Sequence></Sprite></Vumo>");
  testsupport::WriteFile(
      package.file("data/res/world2d/sprite/noframe.sp2"),
      "<Vumo><Sprite><Sequence PlayOnce=\"true\" TextureFile=\"data\\res\\world2d\\txg\\shengji.txg\" "
      "Time=\"100\"><Frame Clip=\"nosuch\"/><Frame Clip=\"shengji_2\"/></Sequence></Sprite></Vumo>");
  // From here names resolve inside the temporary package, which holds just the two files written
  // above; missing.sp2 is the case with no file at all. In noframe.sp2 the unknown clip comes
  // first, and the clip after it does not rescue the sequence.
  engine::FileUtils::getInstance()->setPackageRoot(package.path());
  engine::log::Capture quiet;
  for (const char* name : {"missing.sp2", "nosheet.sp2", "noframe.sp2"}) {
    CGlobalEffectSprite* effect = Make();
    effect->setSpriteResource(layer, name);
    EXPECT_EQ(effect->getNode(), nullptr) << name;
    // play has to accept an effect without a node and leave the layer empty.
    effect->play();
    EXPECT_EQ(layer->getChildrenCount(), 0u) << name;
  }
}

TEST_F(CGlobalEffectSpriteTest, PlayShowsItOnTheLayerAndAgainRestartsFromTheFirstFrame) {
  CGlobalEffectSprite* effect = Make();
  effect->setSpriteResource(layer, kFlash);
  engine::Sprite* node = effect->getNode();
  ASSERT_NE(node, nullptr);
  // Every call scales the node.
  effect->setScale(2.0f);
  // The scale is absolute: 2.0 followed by 0.5 leaves 0.5, not the product 1.0.
  effect->setScale(0.5f);
  EXPECT_EQ(node->getScale(), 0.5f);

  effect->play();
  EXPECT_EQ(layer->getChildByTag(effect->getNodeTag()), node);
  EXPECT_EQ(node->getZOrder(), effect->getNodeTag());
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // At 0.06 seconds a frame, 0.2 seconds is well past the first picture, so the restart below has
  // something to undo.
  RunActions(0.2f);
  EXPECT_FALSE(node->isFrameDisplayed(FrameNamed("shengji_1.png")));

  // Playing again while the first run is still going must replace the old action and keep the node
  // where it is. Otherwise there would be two running actions or a second child.
  effect->play();
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  RunActions(0.02f);  // the fade-in, then the first frame
  EXPECT_TRUE(node->isFrameDisplayed(FrameNamed("shengji_1.png")));
  // A one-shot ends on its last frame and fades out.
  RunActions(1.0f);
  EXPECT_TRUE(node->isFrameDisplayed(FrameNamed("shengji_6.png")));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(node->getOpacity(), 0);

  // Taken off its layer, the next play puts it back.
  node->removeFromParentAndCleanup(true);
  effect->play();
  EXPECT_EQ(node->getParent(), layer);
}

TEST_F(CGlobalEffectSpriteTest, ItFollowsItsMasterUntilTheMasterDiesOrGoesAway) {
  CGlobalEffectSprite* effect = Make();
  effect->setSpriteResource(layer, kFlash);
  // Kept on the heap so that the test can end the master's life in the middle, while the effect
  // still follows it.
  std::unique_ptr<Plain> master(new Plain(900, TYPE_OGRE, JOB_SCENE_SHUICI, 0, nullptr));
  master->set_coord(10, 20);
  effect->SetMasterSprite(master.get());
  EXPECT_EQ(effect->logic_frame(), 1);
  EXPECT_EQ(effect->m_vPos, vq::Vector3(10, 20, 0));
  EXPECT_EQ(effect->getNode()->getPosition().y, 20.0f);

  // Gone without dying: the effect lets go before the master is freed and stays where it was.
  master->set_coord(30, 40);
  // No logic frame has run since the master moved to (30, 40), so the effect still stands at (10,
  // 20). Staying there shows that letting go does not copy the last position.
  master.reset();
  EXPECT_EQ(effect->getMasterSprite(), nullptr);
  effect->logic_frame();
  EXPECT_EQ(effect->m_vPos, vq::Vector3(10, 20, 0));

  // Dying: forgotten in that same frame, before any move.
  Plain dying(901, TYPE_OGRE, JOB_SCENE_SHUICI, 0, nullptr);
  dying.set_coord(50, 60);
  effect->SetMasterSprite(&dying);
  effect->logic_frame();
  dying.set_coord(70, 80);
  // The master has both moved and died when the next frame runs. The status has to be looked at
  // before the position is copied, or the effect would jump from (50, 60) to (70, 80).
  dying.m_nStatus = STATUS_DIE;
  effect->logic_frame();
  EXPECT_EQ(effect->getMasterSprite(), nullptr);
  EXPECT_EQ(effect->m_vPos, vq::Vector3(50, 60, 0));
}

TEST_F(CGlobalEffectSpriteTest, ItsOwnDeathTakesFiveFramesThenItLeavesTheList) {
  CGlobalEffectSprite* effect = Make();
  effect->setSpriteResource(layer, kFlash);
  effect->on_born(0, 0, 5.0f, 6.0f);
  EXPECT_EQ(effect->m_nStatus, STATUS_BORN);
  EXPECT_EQ(effect->m_vPos, vq::Vector3(5, 6, 0));
  EXPECT_EQ(effect->m_frameBorn.m_iRemaining, 1);
  effect->logic_frame();
  EXPECT_EQ(effect->m_frameBorn.m_iRemaining, 0);

  // Taken while the effect is alive, since its id cannot be read once the factory has removed it.
  const int key = CTemplateGather::keyOf(effect->m_llId);
  EXPECT_EQ(effect->on_die(), 1);
  // The second call is refused and must not start the five frames again, or the count below would
  // be off.
  EXPECT_EQ(effect->on_die(), 0);
  // Four updates leave the effect registered; the fifth, after the loop, removes it.
  for (int frame = 1; frame < 5; ++frame) {
    CSpriteEngineCenter::globaleffect.update();
    ASSERT_TRUE(CFactory::ms_globalSpriteGather.has(key)) << frame;
  }
  CSpriteEngineCenter::globaleffect.update();
  EXPECT_FALSE(CFactory::ms_globalSpriteGather.has(key));
  EXPECT_FALSE(CSpriteEngineCenter::globaleffect.contains(effect));
  // TearDown would read the id of an effect that is gone, so the pointer is dropped here.
  made.clear();
}

}  // namespace
