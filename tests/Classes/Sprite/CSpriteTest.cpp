/*
 * Checks CSprite's status changes, cell positions, hits, facing, models, teardown and attached
 * effects against real models, Box2D bodies and layers. Sprites are built directly, with property
 * blocks lent by an Actor, and Victim bundles one that is ready to be hit. A hit runs from the
 * attacker through on_hurt or on_skill_hurt into a queued CFlyInfo and the hurt countdown;
 * destroy() later releases such parts and tells the gone listeners. Tests with bodies run between
 * the factory's init() and destroy(), and a sprite has to give up its body before that destroy().
 * Models, skill templates and the current stage sit in singletons, so the helpers that fill them
 * also empty them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteBuffer.h"
#include "Ombrix/ombrix2d/gmLinkActiveBuffer.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "SpriteFixture.h"
#include "core/gmGameWorld.h"
#include "engine/log/Log.h"

namespace {

using spritetest::Actor;
using spritetest::RetainedNode;
using spritetest::TestBullet;
using spritetest::TestSprite;

vq::CCModel2dMgr& Models() {
  return TSingleton<vq::COmbrix>::Instance()->m_modelMgr;
}

class CSpriteTest : public ::testing::Test {
 protected:
  CSpriteTest() { spritetest::UseSpritePack(); }
  // The factory takes a sprite's model off; here the test does, for every model it made.
  ~CSpriteTest() override {
    // The sprites of the test are gone by now, so the models are looked up by id. A model that was
    // replaced or removed on the way is simply not found. The layer is a member and still alive
    // here.
    for (long long id : m_models) {
      if (Models().find(id)) Models().del(layer.get(), id);
    }
  }

  // Gives the sprite the fixture model on the layer; the test's end takes it off again.
  void LoadModel(CSprite& sprite) {
    sprite.setModelNameResource(layer.get(), spritetest::kActorModel);
    // A failed assertion returns from this helper only, not from the test, and leaves no id behind
    // for the destructor.
    ASSERT_NE(sprite.m_pModel, nullptr);
    // Only the model loaded here is noted. A test that calls setModelNameResource itself has to
    // see to that model's end.
    m_models.push_back(sprite.m_pModel->getId());
  }

  RetainedNode layer;

 private:
  std::vector<long long> m_models;
};

// Needs a sprite with a model. An unknown link also answers false, so a false says hidden only for
// a link the model is known to have.
bool Visible(CSprite& sprite, const char* link) {
  vq::LinkActiveBuffer* state = sprite.m_pModel->getLinkActiveBuffer(link);
  return state && state->bvisiable;
}

TEST_F(CSpriteTest, ConstructionTakesTheCampFromTheTemplateAndTheRunSpeedForMonsters) {
  struct Case {
    int dataCamp;
    int camp;
  } cases[] = {{CAMP_FRIEND, SIDE_HERO}, {CAMP_ENEMY, SIDE_ENEMY}, {CAMP_OTHER, SIDE_OTHER}, {5, SIDE_OTHER}};
  // The camp in the data and the side of a sprite are separate numberings; a value the mapping
  // does not know, such as 5, ends up on SIDE_OTHER.
  for (const Case& c : cases) {
    Actor actor(c.dataCamp);
    TestSprite sprite(7, TYPE_NPC, JOB_NPC_EFFECT, 0, &actor.property);
    EXPECT_EQ(sprite.m_nCamp, c.camp) << "data camp " << c.dataCamp;
  }
  TestSprite bare(8, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 4, nullptr);
  EXPECT_EQ(bare.m_nCamp, SIDE_OTHER);
  EXPECT_EQ(bare.m_nExtra, 4);
  EXPECT_EQ(bare.m_nStatus, STATUS_NOT_BORN);
  EXPECT_EQ(bare.m_nFaceDirection, 1);
  EXPECT_EQ(bare.m_strAction, "stand");
  // Being born has its own short period of 5 frames, while the other timers have 30. A remaining
  // count of 0 means that none of them is running yet.
  EXPECT_EQ(bare.m_frameBorn.m_iPeriod, 5);
  for (const vq::DFrame* frame : {&bare.m_frameDie, &bare.m_frameMove, &bare.m_frameAttack,
                                  &bare.m_frameCoolDown, &bare.m_frameHurt, &bare.m_frameExtra}) {
    EXPECT_EQ(frame->m_iPeriod, 30);
    EXPECT_EQ(frame->m_iRemaining, 0);
  }

  Actor fish;
  fish.tpl.mRunSpeed = 7;
  TestSprite monster(9, TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, &fish.property);
  // Both sprites share one template with speed 7, so the type alone makes the difference: the
  // object keeps the default of 1.
  TestSprite object(10, TYPE_NPC, JOB_NPC_EFFECT, 0, &fish.property);
  EXPECT_FLOAT_EQ(monster.m_fRunSpeed, 7.0f);
  EXPECT_FLOAT_EQ(object.m_fRunSpeed, 1.0f);
}

TEST_F(CSpriteTest, SetStatusPlaysTheLooksAndActionOfTheNewStatusOnly) {
  TestSprite sprite(1, TYPE_NPC, 0, 0, nullptr);
  EXPECT_EQ(sprite.set_status(STATUS_NOT_BORN), 0);
  // The change is stored and reported with 1 even though there is no model to show it on.
  EXPECT_EQ(sprite.set_status(STATUS_SKILL), 1);
  EXPECT_EQ(sprite.m_nStatus, STATUS_SKILL);

  LoadModel(sprite);
  // A reference into the model, good as long as the sprite keeps this one and loads no other.
  vq::Obj2dAction& action = sprite.m_pModel->getModel().m_action;
  // A new model shows the remembered looks, "stand": the fin hidden.
  EXPECT_TRUE(Visible(sprite, "Body"));
  EXPECT_FALSE(Visible(sprite, "Fin"));

  struct Case {
    int status;
    const char* action;  // what the model plays afterwards
    bool body, fin;      // link visibility afterwards
  } cases[] = {
      {STATUS_ATTACK, "attack", false, true}, {STATUS_MOVE, "move", true, true},
      {STATUS_HURT, "hurt", false, false},    {STATUS_STAND, "stand", true, false},
      {STATUS_DIE, "die", true, false},   // action only: the looks stay
      {STATUS_BORN, "die", true, false},  // only stored
  };
  // The rows build on one another and can't be reordered: dying keeps the looks of the stand
  // before it, and being born keeps the action "die" of the row before.
  for (const Case& c : cases) {
    EXPECT_EQ(sprite.set_status(c.status), 1) << c.status;
    EXPECT_EQ(sprite.m_nStatus, c.status);
    EXPECT_EQ(action.m_name, c.action) << c.status;
    EXPECT_FLOAT_EQ(action.m_fParameter, 1.0f);
    EXPECT_EQ(action.m_iLoopType, 1);
    EXPECT_TRUE(action.m_bFlag);
    EXPECT_EQ(Visible(sprite, "Body"), c.body) << c.status;
    EXPECT_EQ(Visible(sprite, "Fin"), c.fin) << c.status;
  }
  // The same status again replays nothing.
  sprite.set_status(STATUS_ATTACK);
  // Writes a name that no status uses. If setting the same status replayed its action, "attack"
  // would be back.
  action.m_name = "marker";
  EXPECT_EQ(sprite.set_status(STATUS_ATTACK), 0);
  EXPECT_EQ(action.m_name, "marker");
}

TEST_F(CSpriteTest, PositionsSnapToTheCellCentreWithDivisionTowardZero) {
  // Cells are 64 wide and the centre is 32 further on: 130.7 / 64 gives cell 2 and 2 x 64 + 32 =
  // 160. Rounding goes toward zero, so -10 falls into cell 0 with centre 32, and -70 into cell -1
  // with centre -32, where rounding down would give -96.
  struct Case {
    float x, y, cx, cy;
  } cases[] = {{130.7f, 70.2f, 160.0f, 96.0f},
               {-10.0f, 5.0f, 32.0f, 32.0f},
               {64.0f, 63.9f, 96.0f, 32.0f},
               {-70.0f, -1.0f, -32.0f, 32.0f}};
  TestSprite sprite(1, TYPE_NPC, 0, 0, nullptr);
  LoadModel(sprite);
  for (const Case& c : cases) {
    // The move countdown is started so that the check below can see fly_to_coord() stop it.
    sprite.m_frameMove.start();
    sprite.fly_to_coord(c.x, c.y);
    EXPECT_FLOAT_EQ(sprite.m_vPos.x, c.cx) << c.x;
    EXPECT_FLOAT_EQ(sprite.m_vPos.y, c.cy) << c.y;
    EXPECT_EQ(sprite.m_frameMove.m_iRemaining, 0);
    EXPECT_FLOAT_EQ(sprite.m_pModel->getPositionX(), c.cx);
    EXPECT_FLOAT_EQ(sprite.m_pModel->getPositionY(), c.cy);
  }
  sprite.m_vObstructOffset = vq::Vector3(1.0f, -2.0f, 3.0f);
  sprite.set_coord_plus(vq::Vector3(4.0f, 4.0f, 9.0f));
  vq::Vector3 check = sprite.getObstructCheckPosition();
  // Starts from the last row's centre (-32, 32), then adds the step of 4 and the offset. Of the
  // three z values only the offset's 3 arrives; the 9 of the step does not.
  EXPECT_FLOAT_EQ(check.x, -32.0f + 4.0f + 1.0f);
  EXPECT_FLOAT_EQ(check.y, 32.0f + 4.0f - 2.0f);
  EXPECT_FLOAT_EQ(check.z, 3.0f);
}

TEST_F(CSpriteTest, BoxAndLineRectangleTests) {
  TestSprite me(1, TYPE_NPC, 0, 0, nullptr);
  TestSprite other(2, TYPE_OGRE, 0, 0, nullptr);
  me.set_coord(10.0f, 20.0f);
  // The two sizes are distances from the centre to the sides, and the border counts as inside: 45
  // - 10 and 20 + 15 are both exactly 35. At 45.5 the distance is 35.5 and the point is out.
  EXPECT_TRUE(me.isPointInMyBox(vq::Vector3(45.0f, -15.0f, 0.0f), 35.0f, 35.0f));
  EXPECT_FALSE(me.isPointInMyBox(vq::Vector3(45.5f, 20.0f, 0.0f), 35.0f, 35.0f));

  EXPECT_FALSE(me.isSpriteInMyLineDataRect(&other, false));  // no line yet
  CLineData line;
  // Covers x from 100 to 150 and y from 200 to 240. Unlike the box above, its edges count as
  // outside.
  line.rect.x = 100.0f;
  line.rect.y = 200.0f;
  line.rect.width = 50.0f;
  line.rect.height = 40.0f;
  me.m_pLineData = &line;
  EXPECT_FALSE(me.isSpriteInMyLineDataRect(nullptr, false));

  struct Case {
    float x, y;
    // When set, the rectangle keeps its size but has its corner at the sprite's own position, so
    // here it covers x from 10 to 60 and y from 20 to 60.
    bool fromMe;
    float r;
    bool in;     // isSpriteInMyLineDataRect
    // The circle is tested by single points on it: 95 + 10 = 105 lies inside, 95 + 5 = 100 only
    // touches the edge, and from y 250 a radius of 12 reaches 238.
    bool cover;  // isSpriteCircleCoverMyLineDataRect with r
  } cases[] = {
      {125.0f, 220.0f, false, 0.0f, true, true},
      {100.0f, 220.0f, false, 0.0f, false, false},  // on the left edge
      {150.0f, 240.0f, false, 0.0f, false, false},  // on the far corner
      {95.0f, 220.0f, false, 10.0f, false, true},   // the right point reaches in
      {95.0f, 220.0f, false, 5.0f, false, false},   // it lands on the edge
      {125.0f, 250.0f, false, 12.0f, false, true},  // the lower point reaches in
      {30.0f, 40.0f, true, 0.0f, true, true},       // the rectangle's corner at (10, 20)
      {125.0f, 220.0f, true, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    other.set_coord(c.x, c.y);
    EXPECT_EQ(me.isSpriteInMyLineDataRect(&other, c.fromMe), c.in) << c.x << "," << c.y;
    EXPECT_EQ(me.isSpriteCircleCoverMyLineDataRect(&other, c.r, c.fromMe), c.cover) << c.x << "," << c.y;
  }
}

// Victim defence 15: base 10 + bonus 3 + saved delta 2.
struct Victim {
  // The sprite keeps a pointer to the actor's property block, so actor must stay declared before
  // sprite: members are made in that order and destroyed in reverse.
  Victim() : sprite(50, TYPE_OGRE, JOB_FISH_ENEMY_YELLY, 0, &actor.property) {
    actor.property.m_PDefence.m_nBaseValue = 10;
    actor.property.m_PDefence.m_nAddValue = 3;
    actor.property.m_PDefence.m_nTmpDeltaValue = 2;
    // The list belongs to the sprite from here on and goes with it.
    sprite.m_pHurtList = new CHurtList();
    sprite.set_coord(300.0f, 400.0f);
  }
  int count() const { return sprite.m_pHurtList->count(); }
  CFlyInfo* last() const { return sprite.m_pHurtList->back(); }
  Actor actor;
  TestSprite sprite;
};

TEST_F(CSpriteTest, HitsQueueAttackMinusDefenceByTheAttackersKind) {
  Actor monsterActor(CAMP_FRIEND);
  monsterActor.property.m_PAttackUpper.m_nBaseValue = 12;
  TestSprite monster(60, TYPE_OGRE, JOB_FISH_FRIEND_SHOOT, 0, &monsterActor.property);
  TestSprite bareMonster(61, TYPE_OGRE, JOB_FISH_FRIEND_SHOOT, 0, nullptr);
  // Has no property block on purpose: a bullet's attack is its own m_nAttack.
  TestBullet bullet(62, TYPE_ATTACK, JOB_FISH_BULLET, 0, nullptr);
  bullet.m_nAttack = 20;
  Actor heroActor(CAMP_FRIEND);
  heroActor.property.m_PAttackUpper.m_nBaseValue = 1;  // the hero's own block is not read
  TestSprite hero(0, TYPE_SPC, JOB_SPC, 0, &heroActor.property);
  // A hit by the hero is worked out from the player's block in the module, so 40 - 15 = 25 is
  // queued. Its own block with 1 would give -14.
  TSingleton<CProModule>::Instance()->m_Property.m_PAttackUpper.m_nBaseValue = 40;
  TestSprite object(63, TYPE_NPC, JOB_NPC_EFFECT, 0, &monsterActor.property);

  struct Case {
    CSprite* attacker;
    bool number;
    int value;
  } cases[] = {
      {&monster, true, 12 - 15}, {&bullet, true, 20 - 15}, {&hero, true, 40 - 15},
      {&bareMonster, false, 0},  // a monster without a property block shows nothing
      {&object, false, 0},       {nullptr, false, 0},
  };
  engine::log::Capture quiet;  // no show layer here: each number asserts once for its label
  for (const Case& c : cases) {
    // A new victim for each attacker, as one that is already hurt would neither start the
    // countdown again nor have an empty list.
    Victim victim;
    // Even an attacker without a number, or none at all, puts the victim into the hurt status.
    // Only the queued number depends on who hits.
    EXPECT_EQ(victim.sprite.on_hurt(c.attacker), 1);
    EXPECT_EQ(victim.sprite.m_nStatus, STATUS_HURT);
    EXPECT_EQ(victim.sprite.m_frameHurt.m_iRemaining, 30);
    ASSERT_EQ(victim.count(), c.number ? 1 : 0) << (c.attacker ? c.attacker->m_nType : 0);
    if (!c.number) continue;
    CFlyInfo* info = victim.last();
    // A defence above the attack is not cut off at 0: 12 - 15 is queued as -3.
    EXPECT_EQ(info->m_nNumber, c.value);
    // The number carries the camp and type of the attacker, not those of the victim it floats
    // over.
    EXPECT_EQ(info->m_nCamp, c.attacker->m_nCamp);
    EXPECT_EQ(info->m_nSourceKind, c.attacker->m_nType);
    EXPECT_EQ(info->m_nDisplayKind, CFlyInfo::DISPLAY_DAMAGE);
    EXPECT_EQ(info->m_nAge, 0);
  }
  EXPECT_TRUE(quiet.Has("Assert failed: CSprite#this->pShowLayer == NULL it will run error so return"));
  EXPECT_TRUE(quiet.Has("Classes/Sprite/CSprite function:getShowLayer line:449"));
}

TEST_F(CSpriteTest, HitsOnDeadDyingOrBlocklessSpritesChangeNothing) {
  Actor attackerActor;
  attackerActor.property.m_PAttackUpper.m_nBaseValue = 30;
  TestSprite attacker(70, TYPE_OGRE, 0, 0, &attackerActor.property);
  engine::log::Capture quiet;

  Victim dead;
  dead.sprite.m_nStatus = STATUS_DIE;
  Victim dying;
  // Only the countdown runs here and the status is not STATUS_DIE, so the two signs of death are
  // tested one at a time.
  dying.sprite.m_frameDie.start();
  Victim blockless;
  blockless.sprite.m_pProperty = nullptr;
  for (Victim* v : {&dead, &dying, &blockless}) {
    int before = v->sprite.m_nStatus;
    EXPECT_EQ(v->sprite.on_hurt(&attacker), 0);
    // The null template is never reached: the victim's own state turns the hit away first.
    v->sprite.on_skill_hurt(&attacker, nullptr);
    EXPECT_EQ(v->sprite.m_nStatus, before);
    EXPECT_EQ(v->count(), 0);
    EXPECT_EQ(v->sprite.m_frameHurt.m_iRemaining, 0);
  }

  // Without a hurt list the hit still enters the hurt status; a second hit while hurt keeps the
  // countdown where it is.
  Victim listless;
  delete listless.sprite.m_pHurtList;
  listless.sprite.m_pHurtList = nullptr;
  listless.sprite.on_hurt(&attacker);
  EXPECT_EQ(listless.sprite.m_nStatus, STATUS_HURT);
  // Ten ticks bring the countdown from 30 to 20. A restart by the second hit would show as 30.
  for (int i = 0; i < 10; ++i) listless.sprite.m_frameHurt.tick();
  listless.sprite.on_hurt(&attacker);
  EXPECT_EQ(listless.sprite.m_frameHurt.m_iRemaining, 20);
}

TEST_F(CSpriteTest, SkillHitsUseMagicAttackDefenceAndTheTemplatesFactors) {
  Actor casterActor(CAMP_FRIEND);
  casterActor.property.m_MAttackUpper.m_nBaseValue = 40;
  TestSprite caster(80, TYPE_SPC, JOB_SPC, 0, &casterActor.property);
  // Shows that a skill reads the caster's own block: without one, even a hero type does no damage,
  // although an ordinary hit by the hero would take the player's block.
  TestSprite blockless(81, TYPE_SPC, JOB_SPC, 0, nullptr);
  CTemplateSpriteBuffer skill;
  skill.mAttackPer = 1.5f;
  skill.mBrokeDefendPer = 0.55f;
  skill.mDamageType = CFlyInfo::DISPLAY_DAMAGE_RED;
  engine::log::Capture quiet;

  Victim victim;
  victim.actor.property.m_MDefence.m_nBaseValue = 10;
  victim.sprite.on_skill_hurt(nullptr, &skill);
  victim.sprite.on_skill_hurt(&blockless, &skill);
  EXPECT_EQ(victim.count(), 0);
  // A skill without a usable caster leaves the status alone as well. That differs from on_hurt(),
  // where a null attacker still causes the hurt status.
  EXPECT_EQ(victim.sprite.m_nStatus, STATUS_NOT_BORN);

  victim.sprite.on_skill_hurt(&caster, &skill);
  // The victim's physical defence of 15 plays no part. The magic defence of 10 is taken off in
  // full and then 55 % of it is given back, and the fraction is cut once more at the end.
  ASSERT_EQ(victim.count(), 1);
  // trunc(trunc(40 x 1.5) - 10 + 10 x 0.55) = trunc(55.5)
  EXPECT_EQ(victim.last()->m_nNumber, 55);
  EXPECT_EQ(victim.last()->m_nDisplayKind, CFlyInfo::DISPLAY_DAMAGE_RED);
  EXPECT_EQ(victim.last()->m_nCamp, SIDE_HERO);
  EXPECT_EQ(victim.last()->m_nSourceKind, TYPE_SPC);
  EXPECT_EQ(victim.sprite.m_nStatus, STATUS_HURT);
  EXPECT_EQ(victim.sprite.m_frameHurt.m_iRemaining, 30);
}

TEST_F(CSpriteTest, FacingMirrorsTheModelAgainstItsArtDirection) {
  // The sign of the x scale is the facing times the art direction, so art drawn to the left is
  // flipped when the sprite faces right. Direction 0 in a template counts as 1, while a sprite
  // without a template is treated as -1. Of v only the sign matters.
  struct Case {
    bool withTemplate;
    int artDir;
    float v;
    int facing;
    float scaleX;
  } cases[] = {
      {true, -1, 1.0f, 1, -2.0f},  {true, -1, -3.0f, -1, 2.0f}, {true, 1, 0.5f, 1, 2.0f},
      {true, 1, -1.0f, -1, -2.0f}, {true, 0, -1.0f, -1, -2.0f}, {false, 0, -1.0f, -1, 2.0f},
  };
  for (const Case& c : cases) {
    Actor actor;
    actor.tpl.mModelDirLeft = c.artDir;
    TestSprite sprite(1, TYPE_OGRE, 0, 0, c.withTemplate ? &actor.property : nullptr);
    LoadModel(sprite);
    sprite.setScale(2.0f, 3.0f);
    sprite.setFaceDirection(c.v);
    EXPECT_EQ(sprite.m_nFaceDirection, c.facing);
    EXPECT_FLOAT_EQ(sprite.m_pModel->getModelScale().x, c.scaleX) << c.artDir << " " << c.v;
    EXPECT_FLOAT_EQ(sprite.m_pModel->getModelScale().y, 3.0f);
    // A zero speed gives no direction, so the sprite goes on facing the way it did.
    sprite.setFaceDirection(0.0f);
    EXPECT_EQ(sprite.m_nFaceDirection, c.facing);
  }
  TestSprite modelless(2, TYPE_OGRE, 0, 0, nullptr);
  modelless.setFaceDirection(-1.0f);
  // Without a model the call changes nothing at all, not even the stored direction.
  EXPECT_EQ(modelless.m_nFaceDirection, 1);
}

TEST_F(CSpriteTest, ScalesActOnTheModelAndRememberX) {
  TestSprite sprite(1, TYPE_NPC, 0, 0, nullptr);
  sprite.setScale(4.0f);
  EXPECT_FLOAT_EQ(sprite.m_fScaleX, 1.0f);  // no model: nothing
  LoadModel(sprite);
  sprite.setScale(2.0f, 3.0f);
  EXPECT_FLOAT_EQ(sprite.m_fScaleX, 2.0f);
  // The form with one value multiplies what is there: 2 x 0.5 = 1 and 3 x 0.5 = 1.5. The
  // remembered x follows the result, not the factor.
  sprite.setScale(0.5f);
  EXPECT_FLOAT_EQ(sprite.m_pModel->getModelScale().x, 1.0f);
  EXPECT_FLOAT_EQ(sprite.m_pModel->getModelScale().y, 1.5f);
  EXPECT_FLOAT_EQ(sprite.m_fScaleX, 1.0f);
}

TEST_F(CSpriteTest, ModelResourcesReplaceTheModelAndSkipNamesThatAreNone) {
  TestSprite sprite(1, TYPE_NPC, 0, 0, nullptr);
  // Each of these three calls has to return before it touches anything: the first two names mean
  // no model, and the third has no layer to put one on.
  sprite.setModelNameResource(layer.get(), "#");
  sprite.setModelNameResource(layer.get(), "");
  sprite.setModelNameResource(nullptr, spritetest::kActorModel);
  EXPECT_EQ(sprite.m_pModel, nullptr);
  EXPECT_TRUE(sprite.m_strModelName.empty());

  engine::log::Capture cap;
  int before = Models().size();
  LoadModel(sprite);
  vq::CCModel2d* first = sprite.m_pModel;
  EXPECT_EQ(first->getParent(), layer.get());
  EXPECT_EQ(first->getZOrder(), 10);
  EXPECT_EQ(first->getTag(), 3);
  EXPECT_EQ(sprite.m_strModelName, spritetest::kActorModel);
  EXPECT_TRUE(cap.Has(
      "Push New CCModel2d size:" + std::to_string(before + 1) +
      " file=data/res/world2d/2dmodel/actor.2dm id:" + std::to_string(static_cast<int>(first->getId()))));

  // The id is copied because the model behind the pointer is deleted by the next call.
  long long firstId = first->getId();
  sprite.setModelNameResource(layer.get(), spritetest::kActorModel);
  ASSERT_NE(sprite.m_pModel, nullptr);
  // Asking for the name already loaded is no shortcut: a new model is made and the old one leaves
  // both the manager and the layer.
  EXPECT_NE(sprite.m_pModel->getId(), firstId);
  EXPECT_EQ(Models().find(firstId), nullptr);
  EXPECT_EQ(Models().size(), before + 1);
  EXPECT_EQ(layer.get()->getChildrenCount(), 1u);
  EXPECT_TRUE(cap.Has("Romove CCModel2d size:" + std::to_string(before) +
                      " id:" + std::to_string(static_cast<int>(firstId))));

  // A file that does not load leaves the sprite without a model.
  sprite.setModelNameResource(layer.get(), "nosuch.2dm");
  // The old model is taken off whether or not the new one loads, so a failed name never leaves the
  // previous look standing.
  EXPECT_EQ(sprite.m_pModel, nullptr);
  EXPECT_EQ(Models().size(), before);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);
}

TEST_F(CSpriteTest, HideTakesNumbersAwayOnlyWhenThereIsAModel) {
  // Without a model hide() clears only the flag: the number stays in the list and both bars stay
  // visible. With one, the numbers are deleted for good while the bars are just switched off and
  // return with show().
  for (bool withModel : {false, true}) {
    TestSprite sprite(1, TYPE_OGRE, 0, 0, nullptr);
    if (withModel) LoadModel(sprite);
    sprite.m_pHurtList = new CHurtList();
    sprite.m_pHurtList->addElement(new CFlyInfo(layer.get(), 1, TYPE_SPC, 1, 5, sprite.m_vPos));
    sprite.m_pBloodBar = new CBloodBar(layer.get(), true, true);

    sprite.hide();
    EXPECT_FALSE(sprite.m_bVisible);
    EXPECT_EQ(sprite.draw(), 0);
    EXPECT_EQ(sprite.m_pHurtList->count(), withModel ? 0 : 1);
    EXPECT_EQ(sprite.m_pBloodBar->m_pFirstBar->isVisible(), !withModel);
    EXPECT_EQ(sprite.m_pBloodBar->m_pSecondBar->isVisible(), !withModel);
    if (withModel) {
      EXPECT_FALSE(sprite.m_pModel->isVisible());
    }

    sprite.show();
    EXPECT_TRUE(sprite.m_bVisible);
    EXPECT_EQ(sprite.draw(), 1);
    EXPECT_TRUE(sprite.m_pBloodBar->m_pFirstBar->isVisible());
    if (withModel) {
      EXPECT_TRUE(sprite.m_pModel->isVisible());
    }

    // The sprite is visible again, so draw() now answers 0 for the die countdown alone, and after
    // the stop() for the status alone.
    sprite.m_frameDie.start();
    EXPECT_EQ(sprite.draw(), 0);
    sprite.m_frameDie.stop();
    sprite.m_nStatus = STATUS_DIE;
    EXPECT_EQ(sprite.draw(), 0);
    sprite.destroy();
  }
}

// A running stage that remembers what it was told.
class TellingStage : public GStage {
 public:
  // Makes itself the current stage for as long as it lives. The destructor sets null and not an
  // earlier stage, so two of these must not overlap.
  TellingStage() { TSingleton<GStageMgr>::Instance()->m_pCurStage = this; }
  ~TellingStage() override { TSingleton<GStageMgr>::Instance()->m_pCurStage = nullptr; }
  CSpriteEngineCenter* getSpriteEngineCenter() override { return nullptr; }
  void OnSpriteBorn(CSprite* sprite) override { born.push_back(sprite); }
  std::vector<CSprite*> born;
};

TEST_F(CSpriteTest, BirthAndTeardownReachTheRunningStageOnce) {
  TellingStage stage;
  // A stage object made before the sprite also outlives it, which matters because the sprite
  // reports its end to the current stage.
  TestSprite star(1, TYPE_OGRE, JOB_SCENE_SCORESTAR, 0, nullptr);
  EXPECT_EQ(star.on_born(7, 8, 96.0f, 160.0f), 1);
  EXPECT_EQ(stage.born, std::vector<CSprite*>{&star});
  EXPECT_FLOAT_EQ(star.m_vPos.x, 96.0f);
  EXPECT_FLOAT_EQ(star.m_vPos.y, 160.0f);

  star.destroy();
  star.destroy();  // an effect node and the factory may both ask
  // The stage counts score stars that have gone, so a second report from the repeated destroy()
  // would count this one twice.
  EXPECT_EQ(stage.m_nScoreStarGone, 1);
}

// Records every sprite it is told of.
class Recorder : public CSpriteGoneListener {
 public:
  // Signs itself on when made. A test must therefore create it before the sprites it wants to hear
  // about.
  Recorder() { CSprite::AddGoneListener(this); }
  void OnSpriteGone(CSprite* sprite) override {
    gone.push_back(sprite);
    // Changes the listener list from inside the callback, which is the case the walk over the
    // listeners has to withstand.
    if (removeOnCall) CSprite::RemoveGoneListener(removeOnCall);
  }
  std::vector<CSprite*> gone;
  CSpriteGoneListener* removeOnCall = nullptr;
};

TEST_F(CSpriteTest, DestroyReleasesOwnedPartsOnceAndTellsTheListenersOnce) {
  Recorder recorder;
  TSingleton<CFactory>::Instance()->init();
  b2World* world = CFactory::b2world;
  ASSERT_NE(world, nullptr);
  // The world already holds a body of the factory's own, so the checks compare with this count and
  // not with 0.
  int bodies = world->GetBodyCount();

  TestSprite* sprite = new TestSprite(1, TYPE_OGRE, 0, 0, nullptr);
  sprite->m_pHurtList = new CHurtList();
  sprite->m_pHurtList->addElement(new CFlyInfo(layer.get(), 1, TYPE_SPC, 1, 5, sprite->m_vPos));
  sprite->m_pBloodBar = new CBloodBar(layer.get(), true, false);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  sprite->m_pBody = world->CreateBody(&def);
  // One child is the label of the flying number, the other the single bar asked for.
  EXPECT_EQ(layer.get()->getChildrenCount(), 2u);

  sprite->destroy();
  EXPECT_EQ(recorder.gone, std::vector<CSprite*>{sprite});
  EXPECT_EQ(sprite->m_pHurtList, nullptr);
  EXPECT_EQ(sprite->m_pBloodBar, nullptr);
  EXPECT_EQ(sprite->m_pBody, nullptr);
  EXPECT_EQ(world->GetBodyCount(), bodies);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);

  sprite->destroy();
  delete sprite;
  // Neither the second destroy() nor the delete tells the listeners again.
  EXPECT_EQ(recorder.gone.size(), 1u);

  // Deleted without destroy: the parts still go, and the listeners still hear of it.
  TestSprite* dropped = new TestSprite(2, TYPE_OGRE, 0, 0, nullptr);
  dropped->m_pHurtList = new CHurtList();
  dropped->m_pBody = world->CreateBody(&def);
  delete dropped;
  EXPECT_EQ(recorder.gone.size(), 2u);
  // The sprite is already deleted; the address is compared and never followed.
  EXPECT_EQ(recorder.gone.back(), dropped);
  EXPECT_EQ(world->GetBodyCount(), bodies);
  // Takes the world away, so it comes after both sprites have given their bodies back.
  TSingleton<CFactory>::Instance()->destroy();
}

TEST_F(CSpriteTest, ListenersMayLeaveWhileTheyAreTold) {
  auto first = std::make_unique<Recorder>();
  auto second = std::make_unique<Recorder>();
  CSprite::AddGoneListener(first.get());  // a second add changes nothing
  // Listeners are told in the order they were added, so the first can take the second off before
  // its turn comes.
  first->removeOnCall = second.get();
  {
    TestSprite sprite(1, TYPE_NPC, 0, 0, nullptr);
    sprite.destroy();
  }
  EXPECT_EQ(first->gone.size(), 1u);
  EXPECT_TRUE(second->gone.empty());  // taken off before its turn

  CSprite::AddGoneListener(second.get());
  // The first listener now leaves during its own call, and the second must not be skipped for it.
  // The first ends with 1 + 1 = 2 calls, and the second, added again, hears both sprites.
  first->removeOnCall = first.get();
  { TestSprite sprite(2, TYPE_NPC, 0, 0, nullptr); }
  { TestSprite sprite(3, TYPE_NPC, 0, 0, nullptr); }
  EXPECT_EQ(first->gone.size(), 2u);  // took itself off during the first of the two
  EXPECT_EQ(second->gone.size(), 2u);

  second.reset();  // a listener's destructor takes it off
  { TestSprite sprite(4, TYPE_NPC, 0, 0, nullptr); }
}

TEST_F(CSpriteTest, BodyCallsRespectTheBodyType) {
  TSingleton<CFactory>::Instance()->init();
  b2World* world = CFactory::b2world;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  // The body starts asleep so that the impulse can be seen to wake it.
  def.awake = false;
  TestSprite dynamic(1, TYPE_OGRE, 0, 0, nullptr);
  dynamic.m_pBody = world->CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  // The shape's density gives the body its mass, which the impulse and the force below are scaled
  // by.
  dynamic.m_pBody->CreateFixture(&circle, 1.0f);
  def.type = b2_staticBody;
  TestSprite still(2, TYPE_NPC, 0, 0, nullptr);
  still.m_pBody = world->CreateBody(&def);
  def.type = b2_kinematicBody;
  TestSprite glider(3, TYPE_NPC, 0, 0, nullptr);
  glider.m_pBody = world->CreateBody(&def);
  TestSprite bodiless(4, TYPE_NPC, 0, 0, nullptr);

  float mass = dynamic.m_pBody->GetMass();
  // An impulse changes the velocity by impulse / mass at once, with no step needed: 2 x mass /
  // mass = 2.
  dynamic.b2dApplyLinearImpulse(2.0f * mass, 0.0f);
  EXPECT_TRUE(dynamic.m_pBody->IsAwake());
  EXPECT_FLOAT_EQ(dynamic.m_pBody->GetLinearVelocity().x, 2.0f);
  still.b2dApplyLinearImpulse(5.0f, 5.0f);
  glider.b2dApplyLinearImpulse(5.0f, 5.0f);
  glider.b2dApplyForce(vq::Vector3(5.0f, 5.0f, 0.0f));
  EXPECT_FLOAT_EQ(still.m_pBody->GetLinearVelocity().x, 0.0f);
  EXPECT_FLOAT_EQ(glider.m_pBody->GetLinearVelocity().x, 0.0f);

  // A kinematic body moves by its velocity, so it takes this call although it ignored the impulse
  // and the force. A static one takes none of them.
  glider.b2dSetLinearVelocity(3.0f, -1.0f);
  still.b2dSetLinearVelocity(3.0f, -1.0f);
  EXPECT_FLOAT_EQ(glider.m_pBody->GetLinearVelocity().x, 3.0f);
  EXPECT_FLOAT_EQ(still.m_pBody->GetLinearVelocity().x, 0.0f);

  // A force acts in the next step: dv = F / m x dt.
  dynamic.b2dSetLinearVelocity(0.0f, 0.0f);
  // With gravity off, the change in velocity comes from the force alone: 60 x mass / mass x 1/60 =
  // 1.
  dynamic.m_pBody->SetGravityScale(0.0f);
  dynamic.b2dApplyForce(60.0f * mass, 0.0f);
  world->Step(1.0f / 60.0f, 8, 1);
  EXPECT_NEAR(dynamic.m_pBody->GetLinearVelocity().x, 1.0f, 1e-4);

  dynamic.b2dSetTransform(vq::Vector3(128.0f, -64.0f, 7.0f));
  // 64 pixels make one unit of the physics world, so 128 becomes 2 and -64 becomes -1. The world
  // has no z: the 7 is lost and comes back as 0.
  EXPECT_FLOAT_EQ(dynamic.m_pBody->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(dynamic.m_pBody->GetPosition().y, -1.0f);
  vq::Vector3 p = dynamic.b2dGetPosition();
  EXPECT_FLOAT_EQ(p.x, 128.0f);
  EXPECT_FLOAT_EQ(p.y, -64.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);

  // A sprite without a body has nothing to compare; these calls pass by returning.
  bodiless.b2dApplyForce(1.0f, 1.0f);
  bodiless.b2dApplyLinearImpulse(1.0f, 1.0f);
  bodiless.b2dSetLinearVelocity(1.0f, 1.0f);
  bodiless.b2dSetTransform(vq::Vector3(1.0f, 1.0f, 0.0f));
  // The bodies are given back while their world still exists, since the factory's destroy() ends
  // it.
  for (TestSprite* s : {&dynamic, &still, &glider}) s->destroy();
  EXPECT_EQ(world->GetBodyCount(), 1);  // the factory's ground body
  TSingleton<CFactory>::Instance()->destroy();
}

TEST_F(CSpriteTest, OnTheBattleLayerNumbersAndBarsGetTheirWidgets) {
  BattleLayer* battle = BattleLayer::create();
  ASSERT_NE(battle, nullptr);
  battle->retain();
  ASSERT_EQ(BattleLayer::sme, battle);
  // The layer has children of its own, so the test counts from here.
  size_t children = battle->getChildrenCount();
  {
    engine::log::Capture cap;
    Actor attackerActor;
    attackerActor.property.m_PAttackUpper.m_nBaseValue = 20;
    TestSprite attacker(1, TYPE_OGRE, 0, 0, &attackerActor.property);
    // Lives in the inner block, so its label and bar leave the layer before the layer is released.
    Victim victim;
    EXPECT_EQ(victim.sprite.getShowLayer(), battle);
    victim.sprite.on_hurt(&attacker);
    ASSERT_EQ(victim.count(), 1);
    ASSERT_NE(victim.last()->m_pLabel, nullptr);
    EXPECT_EQ(victim.last()->m_pLabel->getParent(), battle);

    victim.sprite._load_bloodbar(true, false);
    ASSERT_NE(victim.sprite.m_pBloodBar->m_pFirstBar, nullptr);
    EXPECT_EQ(victim.sprite.m_pBloodBar->m_pSecondBar, nullptr);
    EXPECT_EQ(victim.sprite.m_pBloodBar->m_pFirstBar->getParent(), battle);
    // One label for the number and one bar, as the second bar was not asked for.
    EXPECT_EQ(battle->getChildrenCount(), children + 2);
    EXPECT_FALSE(cap.Has("Assert failed: CSprite#this->pShowLayer == NULL it will run error so return"));
    victim.sprite.destroy();
    EXPECT_EQ(battle->getChildrenCount(), children);
  }
  battle->release();
  // Drops the reference create() left in the pool. Only then is the layer destroyed, and its
  // static pointer has to be null again.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(BattleLayer::sme, nullptr);
}

// A world whose language is fixed by the test.
class LanguageWorld : public gm::GameWorld {
 public:
  // It is never handed to anyone: making it is enough for the bar's title to follow it, so it has
  // to be alive when the bar is loaded.
  explicit LanguageWorld(bool english) : m_bEnglish(english) {}
  bool IsLanguageEnglish() override { return m_bEnglish; }

 private:
  bool m_bEnglish;
};

TEST_F(CSpriteTest, BloodBarTitleFollowsTheLanguage) {
  engine::log::Capture quiet;  // no show layer: the bars assert and stay null
  Actor actor;
  for (bool english : {true, false}) {
    LanguageWorld world(english);
    TestSprite sprite(1, TYPE_OGRE, 0, 0, &actor.property);
    sprite._load_bloodbar(true, true);
    // The bar object is made even without a show layer. Only its widgets are missing, so size and
    // title can still be checked.
    ASSERT_NE(sprite.m_pBloodBar, nullptr);
    EXPECT_FLOAT_EQ(sprite.m_pBloodBar->getWidth(), 25.0f);
    EXPECT_FLOAT_EQ(sprite.m_pBloodBar->getHeight(), 3.0f);
    EXPECT_EQ(sprite.m_pBloodBar->m_strTitle, english ? "Fish" : "Fisch");
    CBloodBar* bar = sprite.m_pBloodBar;
    sprite._load_bloodbar(true, true);
    // A second load keeps the existing bar and doesn't replace it, so pointers to it stay good.
    EXPECT_EQ(sprite.m_pBloodBar, bar);  // made once
    sprite.destroy();
  }
}

// The skill file of the fixture pack has one skill, "flash", whose only node ends at 99 ms.
class SpriteBufferTest : public CSpriteTest {
 protected:
  static void SetUpTestSuite() {
    // The pack is put in place first so that init() finds the skill file in it.
    spritetest::UseSpritePack();
    TSingleton<vq::COmbrix>::Instance()->init();
  }
  SpriteBufferTest() {
    CTemplateSpriteBuffer* flash = CDataStatic::sSkillGather.findOrAdd(701);
    flash->Type = BUFFER_TYPE_OOP;
    flash->mSkillName = "flash";
    // Names a skill that does not exist, so taking this template and not the first of its type
    // would make adding the effect fail.
    CTemplateSpriteBuffer* later = CDataStatic::sSkillGather.findOrAdd(702);  // a second of the same type
    later->Type = BUFFER_TYPE_OOP;
    later->mSkillName = "nosuch";
    CTemplateSpriteBuffer* unknown = CDataStatic::sSkillGather.findOrAdd(703);
    unknown->Type = BUFFER_TYPE_LIUBIANDUN;
    unknown->mSkillName = "nosuch";
  }
  // Empties the whole shared table, not just these three ids, so no template reaches other tests.
  ~SpriteBufferTest() override { CDataStatic::sSkillGather.clear(); }

  static void StepSkills(int frames) {
    for (int i = 0; i < frames; ++i) TSingleton<vq::COmbrix>::Instance()->m_skillMgr.update(33.0f);
  }
  engine::log::Capture quiet;  // no battle layer: the skills' models assert for their layer
};

TEST_F(SpriteBufferTest, EffectsAreMadeOncePerBitAndOutliveTheirSkillsTime) {
  TestSprite sprite(1, TYPE_OGRE, 0, 0, nullptr);
  sprite.set_coord(40.0f, 50.0f);
  EXPECT_EQ(sprite.addSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION), 0);  // no template of that type
  EXPECT_EQ(sprite.addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN), 0);        // a template without a skill
  // A failed add must leave neither the bit nor a map entry, or a later frame would look after an
  // effect with no skill.
  EXPECT_EQ(sprite.m_nBufferMask, 0);
  EXPECT_TRUE(sprite.m_mapBuffer.empty());

  EXPECT_EQ(sprite.addSpriteBuffer(BUFFER_TYPE_OOP), 1);
  EXPECT_TRUE(sprite.hasSpriteBuffer(BUFFER_TYPE_OOP));
  EXPECT_FALSE(sprite.hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  // Has to hold before the next line, since the map's [] would quietly insert a null entry for a
  // missing key.
  ASSERT_EQ(sprite.m_mapBuffer.size(), 1u);
  CSpriteBuffer* buffer = sprite.m_mapBuffer[BUFFER_TYPE_OOP];
  ASSERT_NE(buffer->getSkill(), nullptr);
  EXPECT_EQ(buffer->m_pTemplate, CDataStatic::sSkillGather.find(701));  // the first of its type
  EXPECT_EQ(buffer->m_pMaster, &sprite);
  EXPECT_TRUE(buffer->isVisiable());

  sprite.set_coord(70.0f, 80.0f);
  // The sprite's own frame is what moves the effect: it copies the position set just before to the
  // skill.
  sprite.logic_frame();
  EXPECT_EQ(sprite.m_nLogicFrame, 1);
  EXPECT_FLOAT_EQ(buffer->getSkill()->m_skillPos.x, 70.0f);
  EXPECT_FLOAT_EQ(buffer->getSkill()->m_skillPos.y, 80.0f);

  // Past the skill's end it stops showing, and the sprite's next frame switches the bit off; the
  // skill itself stays with the sprite.
  StepSkills(5);
  // Five steps of 33 ms make 165, past the end at 99. The sprite learns of it only in its own
  // frame, so the bit is still set until this call.
  sprite.logic_frame();
  EXPECT_FALSE(sprite.hasSpriteBuffer(BUFFER_TYPE_OOP));
  ASSERT_NE(buffer->getSkill(), nullptr);

  EXPECT_EQ(sprite.addSpriteBuffer(BUFFER_TYPE_OOP), 1);
  EXPECT_EQ(sprite.m_mapBuffer[BUFFER_TYPE_OOP], buffer);  // reused
  ASSERT_NE(buffer->getSkill(), nullptr);
  EXPECT_TRUE(buffer->isVisiable());
  // The kept skill is played again from its start, not from where it ended.
  EXPECT_FLOAT_EQ(buffer->getSkill()->m_fElapsed, 0.0f);

  EXPECT_EQ(sprite.delSpriteBuffer(BUFFER_TYPE_OOP), 1);
  EXPECT_FALSE(sprite.hasSpriteBuffer(BUFFER_TYPE_OOP));
  // Removing an effect switches its bit off and hides it. The object stays in the map for the next
  // add.
  EXPECT_FALSE(buffer->isVisiable());
  // Reports 1 for an effect that was never there, so the result does not tell whether anything was
  // removed.
  EXPECT_EQ(sprite.delSpriteBuffer(BUFFER_TYPE_REVERSEDIRECTION), 1);

  // Taken before destroy() deletes the buffer. Afterwards the address is only looked for among the
  // running skills.
  vq::CSkill* skill = buffer->getSkill();
  sprite.destroy();
  EXPECT_TRUE(sprite.m_mapBuffer.empty());
  EXPECT_EQ(sprite.m_nBufferMask, 0);
  bool running = false;
  for (vq::CSkill* active : vq::m_activeSkillLst) running = running || active == skill;
  EXPECT_FALSE(running);
}

}  // namespace
