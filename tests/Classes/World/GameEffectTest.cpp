// One-shot particle and animation effects, and the effect sprite that follows a master.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CGlobalEffectSprite.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/GameEffect.h"
#include "Classes/World/WorldProbes.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using worldtest::MakeProbe;
using worldtest::ProbeSprite;
typedef gm::TStringBase<char> S;

// A package with the particle file "spark.plist".
class ParticleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"spark.plist", "spark.png"}) {
      testsupport::WriteFile(pack.file(std::string("data/res/world2d/particles/") + f),
                             testsupport::ReadFile(testsupport::SourcePath(
                                 std::string("tests/fixtures/engine/particles/") + f)));
    }
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(pack.path());
    parent = engine::Node::create();
    parent->retain();
  }
  void TearDown() override {
    parent->release();
    engine::AutoreleasePool::getInstance()->clear();  // the end of the frame
    engine::FileUtils::getInstance()->reset();
  }

  testsupport::TempDir pack;
  engine::Node* parent = nullptr;
};

TEST_F(ParticleEffectTest, PlaysRegistersAndTagsEachEffect) {
  GameEffect effects;
  ParticlesEffectNode* first =
      effects.playParticleEffect(parent, S("spark.plist"), vq::Vector3(10, 20, 0), 1.5f, true);
  ParticlesEffectNode* second =
      effects.playParticleEffect(parent, S("spark.plist"), vq::Vector3(30, 40, 0), 1.0f, true);
  ASSERT_TRUE(first->isValid());
  ASSERT_TRUE(second->isValid());
  EXPECT_EQ(first->getFile(), "data/res/world2d/particles/spark.plist");
  EXPECT_NE(first->getTag(), second->getTag());
  EXPECT_LT(first->getTag(), ParticlesEffectNode::kTagModulo);
  EXPECT_EQ(effects.getParticles().size(), 2u);
  EXPECT_EQ(effects.getParticles().at(first->getTag()), first);

  engine::particles::ParticleSystem* system = first->getSystem();
  EXPECT_EQ(system->getParent(), parent);
  EXPECT_EQ(system->getZOrder(), first->getTag());
  EXPECT_EQ(system->getTag(), first->getTag());
  EXPECT_EQ(system->getPosition().x, 10.0f);
  EXPECT_EQ(system->getPosition().y, 20.0f);
  EXPECT_EQ(system->getScale(), 1.5f);
  EXPECT_TRUE(system->isAutoRemoveOnFinish());
  EXPECT_FALSE(system->isBlendAdditive());
  EXPECT_EQ(parent->getChildrenCount(), 2u);

  // The play counter: 90 frames from each play; a second play on the same parent only restarts it.
  EXPECT_EQ(first->getRemaining(), ParticlesEffectNode::kLife);
  first->logic_frame();
  EXPECT_EQ(first->getRemaining(), 89);
  first->setFrame(1);
  first->logic_frame();
  EXPECT_FALSE(first->isPlaying());
  first->logic_frame();
  EXPECT_EQ(first->getRemaining(), 0);
  first->play(parent);
  EXPECT_EQ(first->getRemaining(), 90);
  EXPECT_EQ(parent->getChildrenCount(), 2u);
  first->play(nullptr);  // nothing
  EXPECT_EQ(first->getParent(), parent);
}

TEST_F(ParticleEffectTest, AFileThatDoesNotLoadIsNeitherPlayedNorRegistered) {
  GameEffect effects;
  ParticlesEffectNode* node =
      effects.playParticleEffect(parent, S("missing.plist"), vq::Vector3(1, 2, 0), 1.0f, true);
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->isValid());
  EXPECT_TRUE(effects.getParticles().empty());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(node->getRemaining(), 0);
}

// The system is released once, whether it is still on its parent or left it when it finished, and
// however often its node is destroyed.
TEST_F(ParticleEffectTest, SystemsAreReleasedExactlyOnce) {
  engine::particles::ParticleSystem* onParent = nullptr;
  engine::particles::ParticleSystem* finished = nullptr;
  engine::particles::ParticleSystem* destroyedTwice = nullptr;
  {
    GameEffect effects;
    onParent = effects.playParticleEffect(parent, S("spark.plist"), vq::Vector3(), 1.0f, true)->getSystem();
    ParticlesEffectNode* done =
        effects.playParticleEffect(parent, S("spark.plist"), vq::Vector3(), 1.0f, true);
    finished = done->getSystem();
    ParticlesEffectNode* twice =
        effects.playParticleEffect(parent, S("spark.plist"), vq::Vector3(), 1.0f, true);
    destroyedTwice = twice->getSystem();
    for (engine::Node* n : {static_cast<engine::Node*>(onParent), static_cast<engine::Node*>(finished),
                            static_cast<engine::Node*>(destroyedTwice)}) {
      n->retain();  // keeps each system alive after the registry, so the test can count
    }
    engine::AutoreleasePool::getInstance()->clear();  // the end of the frame they were made in
    // What the system does by itself when its last particle is gone.
    finished->removeFromParentAndCleanup(true);
    twice->destroy();
    twice->destroy();
    EXPECT_EQ(twice->getSystem(), nullptr);
    EXPECT_EQ(destroyedTwice->getReferenceCount(), 1u);
  }
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(onParent->getReferenceCount(), 1u);
  EXPECT_EQ(finished->getReferenceCount(), 1u);
  EXPECT_EQ(destroyedTwice->getReferenceCount(), 1u);
  onParent->release();
  finished->release();
  destroyedTwice->release();
}

class AnimationEffectTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::vector<CSprite*> left;
    for (CSprite* s : CSpriteEngineCenter::globaleffect) left.push_back(s);
    CSpriteEngineCenter::globaleffect.removeAll();
    for (CSprite* s : left) TSingleton<CFactory>::Instance()->del(s);
  }
};

TEST_F(AnimationEffectTest, PoolsTwoNodesPerName) {
  int listedBefore = CSpriteEngineCenter::globaleffect.count();
  {
    GameEffect effects;
    engine::Node* layer = nullptr;
    // Without pooling only an existing node plays.
    EXPECT_EQ(effects.playAnimationEffect(layer, S("hit"), vq::Vector3(), 1.0f, false, 0), nullptr);
    AnimationEffectNode* a =
        effects.playAnimationEffect(layer, S("hit"), vq::Vector3(1, 1, 0), 1.0f, true, 0);
    EXPECT_EQ(effects.getNextIndex().at(S("hit")), 0);
    AnimationEffectNode* b =
        effects.playAnimationEffect(layer, S("hit"), vq::Vector3(2, 2, 0), 1.0f, true, 0);
    EXPECT_EQ(effects.getNextIndex().at(S("hit")), 1);
    AnimationEffectNode* c =
        effects.playAnimationEffect(layer, S("hit"), vq::Vector3(3, 3, 0), 1.0f, true, 0);
    AnimationEffectNode* d =
        effects.playAnimationEffect(layer, S("hit"), vq::Vector3(3, 3, 0), 1.0f, true, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(c, a);  // the third play restarts the first
    EXPECT_EQ(d, b);
    EXPECT_EQ(effects.getAnimations().at(S("hit"))->count(), GameEffect::kPoolSize);
    EXPECT_EQ(effects.playAnimationEffect(layer, S("hit"), vq::Vector3(), 1.0f, false, 0), a);

    AnimationEffectNode* other = effects.playAnimationEffect(layer, S("die"), vq::Vector3(), 1.0f, true, 0);
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(effects.getAnimations().size(), 2u);
    EXPECT_EQ(effects.getAnimations().at(S("die"))->count(), 1);

    // The sprite form at a sprite with no effect file behind it: the node is pooled, nothing plays.
    ProbeSprite* master = MakeProbe(TYPE_OGRE, 20);
    AnimationEffectNode* onSprite = effects.playAnimationEffect(layer, S("die"), master, 1.0f, true, 0);
    ASSERT_NE(onSprite, nullptr);
    EXPECT_FALSE(onSprite->isValid());
    EXPECT_EQ(effects.playAnimationEffect(layer, S("die"), static_cast<CSprite*>(nullptr), 1.0f, true, 0),
              nullptr);
    TSingleton<CFactory>::Instance()->del(master);
  }
  // The registry takes every effect sprite it made off the effect list.
  EXPECT_EQ(CSpriteEngineCenter::globaleffect.count(), listedBefore);
}

// An effect sprite deleted behind the registry's back (the factory's teardown deletes every effect
// sprite) is forgotten by its node, so the registry's own end deletes nothing twice.
TEST_F(AnimationEffectTest, ANodeForgetsAnEffectSpriteDeletedElsewhere) {
  GameEffect effects;
  AnimationEffectNode* node = effects.playAnimationEffect(nullptr, S("hit"), vq::Vector3(), 1.0f, true, 0);
  ASSERT_NE(node, nullptr);
  CGlobalEffectSprite* sprite = node->getEffectSprite();
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(CSpriteEngineCenter::globaleffect.contains(sprite));
  TSingleton<CFactory>::Instance()->del(sprite);
  EXPECT_EQ(node->getEffectSprite(), nullptr);
  EXPECT_FALSE(CSpriteEngineCenter::globaleffect.contains(sprite));
  node->destroy();  // nothing left to delete
  // The pool's second node has a sprite of its own; the registry's end deletes only that one.
  AnimationEffectNode* second = effects.playAnimationEffect(nullptr, S("hit"), vq::Vector3(), 1.0f, true, 0);
  ASSERT_NE(second, node);
  EXPECT_NE(second->getEffectSprite(), nullptr);
}

// The effect sprite itself, made directly as the factory would make it.
class EffectSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("tests/fixtures/ombrix2d"));
    layer = engine::Node::create();
    layer->retain();
    long long id = TSingleton<CFactory>::Instance()->creat_new_id();
    effect = new CGlobalEffectSprite(id, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 0, nullptr);
    CFactory::ms_globalSpriteGather.add(CTemplateGather::keyOf(id), effect);
  }
  void TearDown() override {
    TSingleton<CFactory>::Instance()->del(effect);
    layer->release();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
  }

  engine::Node* layer = nullptr;
  CGlobalEffectSprite* effect = nullptr;
};

TEST_F(EffectSpriteTest, FollowsItsMasterUntilItDiesOrGoes) {
  ProbeSprite* master = MakeProbe(TYPE_OGRE, 20);
  master->set_coord(10, 20);
  effect->SetMasterSprite(master);
  effect->logic_frame();
  EXPECT_EQ(effect->m_vPos, vq::Vector3(10, 20, 0));
  master->set_coord(15, 25);
  effect->logic_frame();
  EXPECT_EQ(effect->m_vPos, vq::Vector3(15, 25, 0));

  // Deleted: the effect lets go before the master is freed, and stays where it was.
  TSingleton<CFactory>::Instance()->del(master);
  EXPECT_EQ(effect->getMasterSprite(), nullptr);
  effect->logic_frame();
  EXPECT_EQ(effect->m_vPos, vq::Vector3(15, 25, 0));

  ProbeSprite* dying = MakeProbe(TYPE_OGRE, 20);
  effect->SetMasterSprite(dying);
  dying->m_frameDie.start();
  dying->set_coord(99, 99);
  effect->logic_frame();
  EXPECT_EQ(effect->getMasterSprite(), nullptr);
  EXPECT_EQ(effect->m_vPos, vq::Vector3(15, 25, 0));
  TSingleton<CFactory>::Instance()->del(dying);

  // An effect deleted before its master leaves nothing behind for the master's own going.
  ProbeSprite* last = MakeProbe(TYPE_OGRE, 20);
  effect->SetMasterSprite(last);
  TSingleton<CFactory>::Instance()->del(effect);
  effect = nullptr;
  TSingleton<CFactory>::Instance()->del(last);
}

TEST_F(EffectSpriteTest, NodeFromTheSequenceFile) {
  effect->set_coord(vq::Vector3(40, 50, 0));
  effect->setSpriteResource(layer, S("missing.xml"));
  EXPECT_EQ(effect->getNode(), nullptr);
  effect->play();  // nothing to play
  EXPECT_EQ(layer->getChildrenCount(), 0u);

  // "spark.xml" holds two sequences; the second, looping one with the frames body and arm stays.
  effect->setSpriteResource(layer, S("spark.xml"));
  EXPECT_EQ(effect->getShowLayer(), layer);
  engine::Sprite* node = effect->getNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getPosition().x, 40.0f);
  EXPECT_EQ(node->getAnchorPoint().x, 0.5f);
  EXPECT_EQ(node->getTag(), effect->getNodeTag());
  EXPECT_EQ(node->getParent(), nullptr);  // shown by play

  effect->set_coord(vq::Vector3(60, 70, 0));
  EXPECT_EQ(node->getPosition().y, 70.0f);
  effect->setScale(2.0f);
  effect->setScale(0.5f);
  EXPECT_EQ(node->getScale(), 0.5f);
  effect->play();
  EXPECT_EQ(layer->getChildByTag(effect->getNodeTag()), node);
  EXPECT_EQ(node->getZOrder(), effect->getNodeTag());
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  // Playing again restarts the animation instead of stacking a second one.
  effect->play();
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  EXPECT_EQ(layer->getChildrenCount(), 1u);

  effect->destroy();
  EXPECT_EQ(effect->getNode(), nullptr);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  effect->destroy();
}

}  // namespace
