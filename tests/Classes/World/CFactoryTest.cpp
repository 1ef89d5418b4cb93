/*
 * Runs the sprite factory against a live Box2D world and checks what it owns, which class it makes
 * for a kind and subkind, and when changes take effect. The factory, its sprite maps and the
 * templates are global, so the fixture tears them down around each test. In the contact tests,
 * sprites are filed and given bodies, then update() runs until a contact calls a sprite's hook.
 * What the hook asks for is held back until the step is over, and the test reads the outcome once
 * update() has returned.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "CFactoryTestSprite.h"
#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CGlobalEffectSprite.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Node.h"

namespace {

// The arguments are half sizes: 5.0 and 0.5 give a box 10 m wide and 1 m high.
void AddBox(b2Body* body, float halfWidth, float halfHeight) {
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight);
  body->CreateFixture(&box, 1.0f);
}

void AddCircle(b2Body* body, float radius) {
  b2CircleShape circle;
  circle.m_radius = radius;
  body->CreateFixture(&circle, 1.0f);
}

// What is not set here keeps Box2D's defaults, so a body starts at rest, unrotated, awake and
// enabled.
b2BodyDef BodyAt(b2BodyType type, float x, float y) {
  b2BodyDef def;
  def.type = type;
  def.position.Set(x, y);
  return def;
}

// googletest makes a new fixture object for each test, but the factory behind it is one shared
// instance. The constructor therefore starts from destroy(), and the destructor leaves nothing
// filed for the next test.
class CFactoryTest : public ::testing::Test {
 protected:
  CFactoryTest() {
    factory()->destroy();
    factory()->init();
    // A new world does not step until this is set, and the contact tests would wait in vain.
    factory()->setB2awake(true);
  }
  ~CFactoryTest() override {
    // The factory goes before the templates, because a property block can still point at a
    // template in sOgreGather.
    factory()->destroy();
    CDataStatic::sOgreGather.clear();
    // No frame loop runs here to empty the pool, so objects autoreleased by the test are let go
    // now.
    engine::AutoreleasePool::getInstance()->clear();
  }

  static CFactory* factory() { return CFactory::Instance(); }

  // A static ground sprite 10 m wide at the origin, and a ball sprite of radius 0.25 m at (x, 1).
  TestSprite* MakeGround() {
    // The sprite is filed, so it belongs to the factory, and the pointer is dead once del() or
    // destroy() has deleted it.
    TestSprite* ground = FileSprite(new TestSprite(&deletions));
    CFactory::CreateSpriteBody(ground, BodyAt(b2_staticBody, 0, 0), [](b2Body* b) { AddBox(b, 5.0f, 0.5f); });
    return ground;
  }
  // The ball's underside starts at y = 0.75 and the ground's top is at 0.5, so it falls 0.25 m and
  // lands within a few steps. Keep x within the ground's 5 m to each side.
  TestSprite* MakeBall(float x = 0.0f) {
    TestSprite* ball = FileSprite(new TestSprite(&deletions));
    CFactory::CreateSpriteBody(ball, BodyAt(b2_dynamicBody, x, 1.0f), [](b2Body* b) { AddCircle(b, 0.25f); });
    return ball;
  }
  // Steps until done() holds; false when it did not within a second.
  template <class Done>
  bool StepUntil(Done done) {
    // 60 updates of one 1/60 s step each make up the second. done() is asked before each update,
    // so a condition that already holds takes no step.
    for (int i = 0; i < 60 && !done(); ++i) factory()->update(33.0f);
    return done();
  }
  // Contacts stay in the sprite's list, so this waits for the first one and returns at once if
  // there has been one.
  bool StepUntilContact(TestSprite* sprite) {
    return StepUntil([sprite] { return !sprite->contacts.empty(); });
  }

  // The sprites hold this counter's address and add to it when deleted. It outlives the filed ones
  // because the destructor's body, which destroys the factory, runs before members go.
  int deletions = 0;
};

TEST_F(CFactoryTest, WorldTakesTheGameSettingsAndStepsOnlyOnceAMapTurnedItOn) {
  ASSERT_NE(CFactory::b2world, nullptr);
  EXPECT_EQ(CFactory::b2world->GetGravity().x, 0.0f);
  // Written out rather than taken from kGravityY, so that a change of the constant fails here.
  EXPECT_EQ(CFactory::b2world->GetGravity().y, -100.5f);
  EXPECT_TRUE(CFactory::b2world->GetAllowSleeping());
  EXPECT_TRUE(CFactory::b2world->GetContinuousPhysics());
  // The ground body: static, at the origin, no fixtures, no owner.
  b2Body* ground = factory()->getGroundBody();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->GetType(), b2_staticBody);
  EXPECT_EQ(ground->GetFixtureList(), nullptr);
  EXPECT_EQ(CFactory::spriteOf(ground), nullptr);

  TestSprite* ball = MakeBall();
  factory()->init();  // a fresh world: stepping is off until the map load
  EXPECT_FALSE(factory()->isB2awake());
  // Clearing the pointer keeps later code from reaching into the freed body.
  ball->m_pBody = nullptr;  // its body went with the old world
  b2Body* body =
      CFactory::CreateSpriteBody(ball, BodyAt(b2_dynamicBody, 0, 1), [](b2Body* b) { AddCircle(b, 0.25f); });
  factory()->update(33.0f);
  // Exact comparison is right here: with stepping off, the body has not moved at all.
  EXPECT_EQ(body->GetPosition().y, 1.0f);
  // The speed expected below is 100.5 / 60 = 1.675 m/s downwards, which also shows that one
  // update() makes one step; two would give 3.35.
  factory()->setB2awake(true);
  factory()->update(33.0f);
  // One step of 1/60 s under -100.5 m/s^2.
  EXPECT_NEAR(body->GetLinearVelocity().y, -100.5f / 60.0f, 1e-4f);
}

// Which fixture becomes A is Box2D's choice, so either order is accepted, but both sprites must be
// told the same one.
TEST_F(CFactoryTest, FallingCircleAndItsGroundBothGetTheSameRecord) {
  TestSprite* ground = MakeGround();
  TestSprite* ball = MakeBall();
  ASSERT_NE(ball->m_pBody, nullptr);
  EXPECT_EQ(CFactory::spriteOf(ball->m_pBody), ball);

  // ASSERT rather than EXPECT, since contacts[0] on an empty list would be undefined.
  ASSERT_TRUE(StepUntilContact(ball));
  ASSERT_EQ(ball->contacts.size(), 1u);
  ASSERT_EQ(ground->contacts.size(), 1u);
  const Contact& a = ball->contacts[0];
  const Contact& b = ground->contacts[0];
  EXPECT_EQ(a.fixtureA, b.fixtureA);
  EXPECT_EQ(a.fixtureB, b.fixtureB);
  EXPECT_EQ(a.spriteA, b.spriteA);
  EXPECT_EQ(a.spriteB, b.spriteB);
  // Unswapped: each side is the user data of its own fixture's body.
  EXPECT_EQ(a.spriteA, CFactory::spriteOf(a.fixtureA->GetBody()));
  EXPECT_EQ(a.spriteB, CFactory::spriteOf(a.fixtureB->GetBody()));
  EXPECT_TRUE((a.spriteA == ball && a.spriteB == ground) || (a.spriteA == ground && a.spriteB == ball));
}

// A body made with CreateBody has no sprite as user data, so its side of the record is null and
// there is nobody to call for it.
TEST_F(CFactoryTest, ContactWithAnOwnerlessGroundReachesOnlyTheSprite) {
  b2Body* ground = CFactory::CreateBody(BodyAt(b2_staticBody, 0, 0));
  AddBox(ground, 5.0f, 0.5f);
  TestSprite* ball = MakeBall();
  ASSERT_TRUE(StepUntilContact(ball));
  const Contact& c = ball->contacts[0];
  const bool ballIsA = c.spriteA == ball;
  EXPECT_EQ(ballIsA ? c.spriteB : c.spriteA, nullptr);
  EXPECT_EQ((ballIsA ? c.fixtureB : c.fixtureA)->GetBody(), ground);
}

// Box2D does not allow a body to be destroyed while the world is stepping, so del() from a hook
// has to be put off until the step ends.
TEST_F(CFactoryTest, SpriteDeletedFromItsContactHookGoesAfterTheStep) {
  TestSprite* ground = MakeGround();
  TestSprite* ball = MakeBall();
  // Taken now because the ball cannot be asked for its key once it is deleted.
  const int key = Key(ball);
  const int bodies = CFactory::b2world->GetBodyCount();
  bool stillThereInHook = false;
  ball->hook = [&](TestSprite* self, const Contact&) {
    factory()->del(self);
    factory()->del(self);  // twice from the same hook: still one deletion
    // Looked up inside the hook, after both del() calls: the sprite must still be filed and
    // undeleted at that moment.
    stillThereInHook = CFactory::ms_localSpriteGather.find(key) == self && deletions == 0;
  };
  // The condition reads the counter and not the ball, whose memory is gone when it comes true.
  ASSERT_TRUE(StepUntil([&] { return deletions > 0; }));
  EXPECT_TRUE(stillThereInHook);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(CFactory::ms_localSpriteGather.find(key), nullptr);
  EXPECT_EQ(CFactory::b2world->GetBodyCount(), bodies - 1);
  EXPECT_EQ(ground->contacts.size(), 1u);
  // The world goes on stepping without it.
  for (int i = 0; i < 10; ++i) factory()->update(33.0f);
  EXPECT_EQ(ground->contacts.size(), 1u);
}

// Both balls start at the same height, 2 m to either side, so they land in the same step and the
// second contact is still to be reported when the first hook deletes both.
TEST_F(CFactoryTest, SpriteDeletedByTheOtherSideHearsNoMoreOfTheStep) {
  TestSprite* ground = MakeGround();
  TestSprite* left = MakeBall(-2.0f);
  TestSprite* right = MakeBall(2.0f);
  // Whoever hears first deletes both balls; the other ball must not be called afterwards.
  int ballContacts = 0;
  auto killBoth = [&](TestSprite*, const Contact&) {
    ++ballContacts;
    factory()->del(left);
    factory()->del(right);
  };
  left->hook = killBoth;
  right->hook = killBoth;
  ASSERT_TRUE(StepUntil([&] { return deletions == 2; }));
  EXPECT_EQ(ballContacts, 1);
  // The ground was not deleted, so it hears of both landings, even the one whose ball was already
  // marked for deletion.
  EXPECT_EQ(ground->contacts.size(), 2u);
  // Just the ground is left.
  EXPECT_EQ(CFactory::ms_localSpriteGather.size(), 1);
}

TEST_F(CFactoryTest, BodyChangesFromAContactHookWaitForTheEndOfTheStep) {
  TestSprite* ground = MakeGround();
  TestSprite* ball = MakeBall();
  TestSprite* spawned = FileSprite(new TestSprite(&deletions));
  b2Fixture* groundFixture = ground->m_pBody->GetFixtureList();
  // Starting from a non-null value makes the null checks below meaningful: they pass only if the
  // hook ran and the calls answered null.
  b2Body* made = reinterpret_cast<b2Body*>(1);
  b2Fixture* fixtureMade = reinterpret_cast<b2Fixture*>(1);
  b2Vec2 positionInHook;
  ball->hook = [&](TestSprite* self, const Contact&) {
    // The changes are asked for once; a later contact of the same ball must not queue them again.
    if (self->contacts.size() > 1) return;
    // All of these abort inside a Box2D step when called on the body directly.
    CFactory::SetTransform(self->m_pBody, b2Vec2(3.0f, 4.0f), 0.0f);
    CFactory::SetType(self->m_pBody, b2_kinematicBody);
    // The ground is changed from the ball's hook too, so the delay covers bodies other than the
    // caller's own.
    CFactory::SetEnabled(ground->m_pBody, false);
    b2CircleShape extra;
    extra.m_radius = 0.1f;
    b2FixtureDef def;
    def.shape = &extra;  // gone once the hook returns: the factory keeps a copy
    fixtureMade = CFactory::CreateFixture(self->m_pBody, def);
    CFactory::DestroyFixture(ground->m_pBody, groundFixture);
    made = CFactory::CreateSpriteBody(spawned, BodyAt(b2_dynamicBody, -3, 5),
                                      [](b2Body* b) { AddBox(b, 0.5f, 0.5f); });
    // Velocities stay immediate.
    self->m_pBody->SetLinearVelocity(b2Vec2(0.0f, 7.0f));
    EXPECT_EQ(self->m_pBody->GetLinearVelocity().y, 7.0f);
    positionInHook = self->m_pBody->GetPosition();
  };
  // The changes are applied before update() returns, and no further step follows, so the positions
  // below can be compared exactly.
  ASSERT_TRUE(StepUntilContact(ball));
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(fixtureMade, nullptr);
  // The ball has fallen a little from y = 1.0; had the move been made at once, y would be 4.0.
  EXPECT_LT(positionInHook.y, 1.0f);  // not moved inside the step

  b2Body* body = ball->m_pBody;
  EXPECT_EQ(body->GetPosition(), b2Vec2(3.0f, 4.0f));
  EXPECT_EQ(body->GetType(), b2_kinematicBody);
  int fixtures = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
  // The original circle of radius 0.25 and the copy of the one asked for in the hook.
  EXPECT_EQ(fixtures, 2);
  EXPECT_EQ(body->GetFixtureList()->GetShape()->m_radius, 0.1f);  // the newest fixture heads the list
  EXPECT_FALSE(ground->m_pBody->IsEnabled());
  // Its one box was destroyed, though the ground was disabled by an earlier request of the same
  // hook.
  EXPECT_EQ(ground->m_pBody->GetFixtureList(), nullptr);
  ASSERT_NE(spawned->m_pBody, nullptr);
  EXPECT_EQ(CFactory::spriteOf(spawned->m_pBody), spawned);
  EXPECT_EQ(spawned->m_pBody->GetPosition(), b2Vec2(-3.0f, 5.0f));
  EXPECT_NE(spawned->m_pBody->GetFixtureList(), nullptr);
}

// Requests wait in the factory while the body they name may already be due for destruction.
// Applying one afterwards would touch freed memory.
TEST_F(CFactoryTest, ChangesToABodyDestroyedInTheSameHookAreDropped) {
  TestSprite* ground = MakeGround();
  TestSprite* ball = MakeBall();
  const int bodies = CFactory::b2world->GetBodyCount();
  ball->hook = [&](TestSprite* self, const Contact&) {
    if (self->contacts.size() > 1) return;
    b2Body* body = self->m_pBody;
    CFactory::DestroyBody(body);
    // The repeated request must count once: the body count below drops by exactly one.
    CFactory::DestroyBody(body);
    CFactory::SetTransform(body, b2Vec2(1.0f, 1.0f), 0.0f);
    CFactory::SetEnabled(body, false);
    // Cleared by hand so that the sprite's destroy() does not ask for the same body again.
    self->m_pBody = nullptr;
    // The sprite's own teardown after that finds no body.
    self->destroy();
  };
  ASSERT_TRUE(StepUntilContact(ball));
  EXPECT_EQ(CFactory::b2world->GetBodyCount(), bodies - 1);
  EXPECT_EQ(ground->contacts.size(), 1u);
  // Further steps show that nothing left over from the hook reaches the dead body.
  for (int i = 0; i < 5; ++i) factory()->update(33.0f);
}

// destroy() on the sprite must cancel the body still waiting for it. The object itself stays filed
// and alive, so its m_pBody can be read afterwards.
TEST_F(CFactoryTest, ASpriteGoneBeforeTheStepEndsGetsNoBodyAfterIt) {
  MakeGround();
  TestSprite* ball = MakeBall();
  TestSprite* spawned = FileSprite(new TestSprite(&deletions));
  const int bodies = CFactory::b2world->GetBodyCount();
  ball->hook = [&](TestSprite* self, const Contact&) {
    if (self->contacts.size() > 1) return;
    CFactory::CreateSpriteBody(spawned, BodyAt(b2_dynamicBody, 0, 5));
    spawned->destroy();
  };
  ASSERT_TRUE(StepUntilContact(ball));
  EXPECT_EQ(spawned->m_pBody, nullptr);
  // An unchanged count shows that no body was made and left without an owner either.
  EXPECT_EQ(CFactory::b2world->GetBodyCount(), bodies);
}

// Each row makes one sprite and deletes it again, so the rows do not depend on each other.
TEST_F(CFactoryTest, CreateSpriteKnowsTheClassOfEveryKindAndSubkind) {
  struct Case {
    int type;
    int job;
    const char* cls;  // null: the game has no class for it
  };
  // The rows sit on the edges of ranges as well as inside them: 1017 and 1020 are plain barriers
  // while 1018 and 1019 between them are bricks, and 1009 and 1999 fall back to the basic class.
  // Add a row when a subkind gains a class of its own.
  const Case cases[] = {
      {TYPE_SPC, JOB_SPC, "CCharacterSprite"},
      {TYPE_SPC, 77, "CCharacterSprite"},
      {TYPE_NPC, 1000, "CNPCSpriteEffect"},
      {TYPE_NPC, 1001, "CNPCSpriteOceanCurrent"},
      {TYPE_NPC, 1002, "CNPCSpriteOceanCurrentSwitch"},
      {TYPE_NPC, 1003, "CNPCSpriteInfection"},
      {TYPE_NPC, 1004, "CNPCSpriteFengCheSwitch"},
      {TYPE_NPC, 1010, "CNPCSpriteStateBarrier"},
      {TYPE_NPC, 1017, "CNPCSpriteStateBarrier"},
      {TYPE_NPC, 1020, "CNPCSpriteStateBarrier"},
      {TYPE_NPC, 1018, "CNPCSpriteStateBarrierBrick"},
      {TYPE_NPC, 1019, "CNPCSpriteStateBarrierBrick"},
      {TYPE_NPC, 1021, "CNPCSpriteStateBarrierBrick_SonCoin"},
      {TYPE_NPC, 1022, "CNPCSpriteStateBarrierBrick_SonCoin"},
      {TYPE_NPC, 1999, "CNPCSpriteBasic"},
      {TYPE_NPC, 1009, "CNPCSpriteBasic"},
      {TYPE_OGRE, 11, "CMonsterFishFriendShoot"},
      {TYPE_OGRE, 12, nullptr},
      {TYPE_OGRE, 20, "CMonsterFishYelly"},
      {TYPE_OGRE, 21, "CMonsterFishEnemyShiFuYu"},
      {TYPE_OGRE, 50, "CMonsterGasBottle"},
      {TYPE_OGRE, 51, "CMonsterSceneScoreStar"},
      {TYPE_OGRE, 60, "CMonsterSceneScoreStar"},
      {TYPE_OGRE, 61, "CMonsterSceneScoreStar"},
      {TYPE_OGRE, 52, "CMonsterSceneShuiLei"},
      {TYPE_OGRE, 53, "CMonsterSceneShuiCi"},
      {TYPE_OGRE, 54, "CMonsterSceneWuZei"},
      {TYPE_OGRE, 55, "CMonsterSceneXiangPiLei"},
      {TYPE_OGRE, 56, "CMonsterSceneDaTou"},
      {TYPE_OGRE, 57, "CMonsterSceneQiangDing"},
      {TYPE_OGRE, 58, "CMonsterSceneFengChe"},
      {TYPE_OGRE, 59, "CMonsterSceneBarrier"},
      {TYPE_OGRE, 70, "CMonsterPombleDaTou"},
      {TYPE_OGRE, 72, "CMonsterPombleDaTou"},
      {TYPE_OGRE, 80, "CMonsterPombleDaTou"},
      {TYPE_OGRE, 82, "CMonsterPombleDaTou"},
      {TYPE_OGRE, 73, nullptr},
      {TYPE_OGRE, 83, nullptr},
      {TYPE_TRANS, 6, "CTransmitSpriteBasic"},
      {TYPE_ATTACK, JOB_FISH_BULLET, "CBulletSprite"},
      {TYPE_ATTACK, 42, nullptr},
      {TYPE_NONE, 0, nullptr},
      {TYPE_OBJ, 0, nullptr},
      {TYPE_ITEM, 0, nullptr},
      {TYPE_MPC, 0, nullptr},
      {TYPE_MONEY, 0, nullptr},
      {TYPE_DIALOG, 0, nullptr},
      {TYPE_WHISPER, 0, nullptr},
      {TYPE_UNBODIED_PARTICLE, 0, nullptr},
      {99, 0, nullptr},
  };
  // Each kind and subkind makes exactly its class; those the game has no class for answer null
  // without a word.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.job));
    // A new capture for each row, so a message from one row cannot be blamed on the next.
    engine::log::Capture cap;
    CSprite* sprite = factory()->create_sprite(factory()->creat_new_id(), -1, c.type, c.job, 0);
    if (!c.cls) {
      EXPECT_EQ(sprite, nullptr);
      EXPECT_TRUE(cap.Texts().empty());
      continue;
    }
    // Must stop the test on null, since typeid of a dereferenced null pointer throws. The name
    // compared below is that of the exact class, such as 13CBulletSprite, so a base or derived
    // class does not pass; the form is that of GCC and Clang.
    ASSERT_NE(sprite, nullptr);
    // The mangled name of a class at namespace scope is its length and its name.
    EXPECT_EQ(typeid(*sprite).name(), std::to_string(std::strlen(c.cls)) + c.cls);
    factory()->del(sprite);
  }
  // Every row's del() must have taken out both the sprite and any property block made with it.
  EXPECT_TRUE(CFactory::ms_localSpriteGather.empty());
  EXPECT_TRUE(CFactory::entitygather.empty());
}

// Effects live in their own map, yet the property block made for their template is filed under the
// same key in entitygather. del() has to clear both, although the effect itself holds no pointer
// to the block.
TEST_F(CFactoryTest, EffectSpritesAreFiledApartAndHoldNoPropertyOfTheirOwn) {
  const long long id = factory()->creat_new_id();
  EXPECT_EQ(factory()->creat_new_id(), id + 1);
  CSprite* effect = factory()->create_sprite(id, 5, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 0);
  ASSERT_NE(dynamic_cast<CGlobalEffectSprite*>(effect), nullptr);
  const int key = CTemplateGather::keyOf(id);
  EXPECT_EQ(CFactory::ms_globalSpriteGather.find(key), effect);
  EXPECT_FALSE(CFactory::ms_localSpriteGather.has(key));
  EXPECT_EQ(effect->m_pProperty, nullptr);
  EXPECT_TRUE(CFactory::entitygather.has(key));  // made for the template all the same

  factory()->del(effect);
  EXPECT_FALSE(CFactory::ms_globalSpriteGather.has(key));
  EXPECT_FALSE(CFactory::entitygather.has(key));
}

TEST_F(CFactoryTest, DelTakesTheModelOffItsLayerAndForgetsIt) {
  engine::Node* layer = engine::Node::create();
  // The test's own reference keeps the layer alive whatever the autorelease pool does; release()
  // at the end gives it back.
  layer->retain();
  vq::CCModel2dMgr& models = vq::COmbrix::Instance()->m_modelMgr;
  // The model manager is global and may hold other models, so the test compares with this count
  // and not with zero.
  const int registered = models.size();

  // A sprite in neither map is destroyed but not deleted, so its pointers can be read afterwards.
  TestSprite loose(&deletions);
  loose.m_pModel = models.add(layer, "data/res/world2d/2dmodel/none.2dm");
  ASSERT_NE(loose.m_pModel, nullptr);
  factory()->del(&loose);
  EXPECT_EQ(loose.m_pModel, nullptr);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_EQ(models.size(), registered);
  factory()->del(&loose);  // destroy() runs again and finds nothing left to free
  EXPECT_EQ(deletions, 0);

  // This one is filed and has a property block, so del() must delete the sprite, drop the block
  // and take the model off the layer.
  TestSprite* filed = FileSprite(new TestSprite(&deletions, new CEntityProperty()));
  filed->m_pModel = models.add(layer, "data/res/world2d/2dmodel/none.2dm");
  factory()->del(filed);
  // Only the filed sprite has been deleted; the one on the stack is still alive here.
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  EXPECT_TRUE(CFactory::entitygather.empty());
  EXPECT_TRUE(CFactory::ms_localSpriteGather.empty());
  layer->release();
}

// A matching key is not enough for deletion: the object filed under it must be the very one passed
// in.
TEST_F(CFactoryTest, DelLeavesAnotherObjectFiledUnderTheSameKey) {
  TestSprite* filed = FileSprite(new TestSprite(&deletions));
  TestSprite twin(&deletions);
  // The same id gives the same key. The twin is on the stack and must not be deleted by the
  // factory in any case.
  twin.m_llId = filed->m_llId;
  factory()->del(&twin);
  EXPECT_EQ(CFactory::ms_localSpriteGather.find(Key(filed)), filed);
  EXPECT_EQ(deletions, 0);
}

TEST_F(CFactoryTest, HeroIsMadeFromTheKipRuunTemplate) {
  // A decoy under a lower key: taking the first template instead of matching mName_En would pick
  // this one.
  CTemplateOgre* other = CDataStatic::sOgreGather.findOrAdd(3);
  other->m_iID = 3;
  other->mName_En = "Somebody";
  CTemplateOgre* hero = CDataStatic::sOgreGather.findOrAdd(7);
  hero->m_iID = 7;
  hero->mName_En = CFactory::kHeroTemplateName;
  hero->Camp = CAMP_FRIEND;

  CSprite* made = factory()->CreatSpc();
  ASSERT_NE(dynamic_cast<CCharacterSprite*>(made), nullptr);
  EXPECT_EQ(CFactory::spc, made);
  EXPECT_EQ(made->m_llId, 0);
  // The side is the hero's own, although the template's Camp says CAMP_FRIEND.
  EXPECT_EQ(made->m_nCamp, SIDE_HERO);
  // The property block under key 0 is made from the hero's template.
  ASSERT_EQ(CFactory::entitygather.size(), 1);
  auto* property = static_cast<CEntityProperty*>(CFactory::entitygather.find(0));
  ASSERT_NE(property, nullptr);
  // The block points at the template in the gather and not at a copy, so the template has to
  // outlive it.
  EXPECT_EQ(property->GetTemplate(), hero);
  factory()->del(made);
  // The static pointer must be cleared with the sprite, or it would be left dangling.
  EXPECT_EQ(CFactory::spc, nullptr);
}

TEST_F(CFactoryTest, DestroyDeletesSpritesEffectsAndPropertiesAndMayRunTwice) {
  MakeGround();
  TestSprite* ball = FileSprite(new TestSprite(&deletions, new CEntityProperty()));
  // Set by hand to show that destroy() clears the pointer, whatever sprite it names.
  CFactory::spc = ball;
  // One effect on the effect list (as an effect node lists it), one on no list (as a spawn line
  // leaves it): neither would ever die by itself.
  CSprite* listed = factory()->create_sprite(factory()->creat_new_id(), -1, TYPE_GLOBALEFFECT, 1, 0);
  CSprite* unlisted = factory()->create_sprite(factory()->creat_new_id(), -1, TYPE_GLOBALEFFECT, 1, 0);
  ASSERT_NE(listed, nullptr);
  ASSERT_NE(unlisted, nullptr);
  CSpriteEngineCenter::globaleffect.addElement(listed);

  factory()->destroy();
  // The ground and the ball. The two effects are not test sprites and do not count here, so the
  // empty maps below stand for them.
  EXPECT_EQ(deletions, 2);
  EXPECT_TRUE(CFactory::ms_localSpriteGather.empty());
  EXPECT_TRUE(CFactory::ms_globalSpriteGather.empty());
  EXPECT_TRUE(CFactory::entitygather.empty());
  EXPECT_TRUE(CSpriteEngineCenter::globaleffect.empty());
  EXPECT_EQ(CFactory::spc, nullptr);
  EXPECT_EQ(CFactory::b2world, nullptr);
  // With no world left, update() must do nothing and a second destroy() must find nothing to free.
  // The fixture's destructor then calls it once more.
  factory()->update(33.0f);
  factory()->destroy();
}

TEST_F(CFactoryTest, AnIdWhoseKeyHoldsASpriteMakesNothing) {
  struct Case {
    int type;
    int job;
  };
  // Ids 2^32 apart share their key: a counter gone round.
  const long long id = factory()->creat_new_id();
  // The key keeps the low 32 bits of an id: 5 and 4294967301 would both give 5.
  const long long twin = id + (1LL << 32);
  // One actor and one effect, as each is checked against a different map.
  for (const Case& c : {Case{TYPE_OGRE, JOB_SCENE_SHUILEI}, Case{TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT}}) {
    SCOPED_TRACE(c.type);
    CSprite* first = factory()->create_sprite(id, -1, c.type, c.job, 0);
    ASSERT_NE(first, nullptr);
    // Started after the first sprite is made, so the captured text is that of the refused one
    // alone.
    engine::log::Capture cap;
    // The first sprite was made with -1 and has no property block. The 5 here is the value that
    // gave an effect a block in an earlier test, so a block made before the key is checked would
    // show up in entitygather.
    EXPECT_EQ(factory()->create_sprite(twin, 5, c.type, c.job, 0), nullptr);
    EXPECT_EQ(cap.Texts(),
              std::vector<std::string>{"CFactory::create_sprite: key " + std::to_string(Key(first)) +
                                       " of id " + std::to_string(twin) + " is taken; no sprite made"});
    // Nor a property block for the sprite that was not made.
    EXPECT_TRUE(CFactory::entitygather.empty());
    // The two sizes are added because the surviving sprite is in one map or the other, depending
    // on the row.
    EXPECT_EQ(CFactory::ms_localSpriteGather.size() + CFactory::ms_globalSpriteGather.size(), 1);
    // Frees the key, so the next row can use the same id.
    factory()->del(first);
  }
  // The other map's key is free: an effect and an actor may share a key.
  CSprite* actor = factory()->create_sprite(id, -1, TYPE_OGRE, JOB_SCENE_SHUILEI, 0);
  // Made while the actor still holds this key in the local map, which must not stand in its way.
  CSprite* effect = factory()->create_sprite(id, -1, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 0);
  EXPECT_NE(actor, nullptr);
  EXPECT_NE(effect, nullptr);
}

}  // namespace
