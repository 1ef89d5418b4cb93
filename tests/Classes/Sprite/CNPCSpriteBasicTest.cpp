// The stage-object base on the plain map of the object pack: which class the factory makes for each
// subkind, the birth and its fade, the per-frame step and its countdowns, the activation distance,
// dying and removal; and the bubble, which follows the same pattern on its own list.

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBubbleSpriteBasic.h"
#include "Classes/Sprite/CNPCSpriteBasic.h"
#include "Classes/Sprite/CNPCSpriteEffect.h"
#include "Classes/Sprite/CNPCSpriteInfection.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrent.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrentSwitch.h"
#include "Classes/Sprite/CNPCSpriteStateBarrier.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick_SonCoin.h"
#include "Classes/Sprite/CTransmitSpriteBasic.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Classes/World/CMapEngine.h"
#include "Ombrix/ombrix2d/gmModel2d.h"

namespace {

using namespace objecttest;

class NPCBase : public ObjectStage {
 protected:
  void SetUp() override { StartPlainStage(); }

  // A point in the open water, far from the hero.
  static constexpr float kFarX = 15 * 64 + 32;
  static constexpr float kFarY = 4 * 64 + 32;

  static int Opacity(CSprite* sprite) {
    return sprite->m_pModel && !sprite->m_pModel->getChildren().empty()
               ? sprite->m_pModel->getChildren()[0]->getOpacity()
               : -1;
  }
};

// Counts its own on_ai calls.
class Probe : public CNPCSpriteBasic {
 public:
  using CNPCSpriteBasic::CNPCSpriteBasic;
  int on_ai() override {
    ++calls;
    return 1;
  }
  int calls = 0;
};

// Remembers whether a sprite went away.
class GoneWatch : public CSpriteGoneListener {
 public:
  explicit GoneWatch(CSprite* watched) : m_pWatched(watched) { CSprite::AddGoneListener(this); }
  void OnSpriteGone(CSprite* sprite) override {
    if (sprite == m_pWatched) gone = true;
  }
  bool gone = false;

 private:
  CSprite* m_pWatched;
};

TEST_F(NPCBase, TheFactoryMakesEachSubkindItsClass) {
  CFactory* factory = TSingleton<CFactory>::Instance();
  struct Row {
    int kind, job;
    const std::type_info& cls;
  };
  const Row rows[] = {
      {TYPE_NPC, JOB_NPC_EFFECT, typeid(CNPCSpriteEffect)},
      {TYPE_NPC, JOB_NPC_OCEANCURRENT_HOT, typeid(CNPCSpriteOceanCurrent)},
      {TYPE_NPC, JOB_NPC_OCEANCURRENT_SWITCH, typeid(CNPCSpriteOceanCurrentSwitch)},
      {TYPE_NPC, JOB_NPC_INFECTION, typeid(CNPCSpriteInfection)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL, typeid(CNPCSpriteStateBarrier)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED, typeid(CNPCSpriteStateBarrier)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, typeid(CNPCSpriteStateBarrier)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, typeid(CNPCSpriteStateBarrierBrick)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICK, typeid(CNPCSpriteStateBarrierBrick)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC,
       typeid(CNPCSpriteStateBarrierBrick_SonCoin)},
      {TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, typeid(CNPCSpriteStateBarrierBrick_SonCoin)},
      // Subkinds without a class of their own.
      {TYPE_NPC, JOB_NONE, typeid(CNPCSpriteBasic)},
      {TYPE_NPC, 1005, typeid(CNPCSpriteBasic)},
      {TYPE_NPC, 1023, typeid(CNPCSpriteBasic)},
      {TYPE_TRANS, JOB_TRANSFER_PASS, typeid(CTransmitSpriteBasic)},
      {TYPE_TRANS, JOB_TRANSFER_HOME, typeid(CTransmitSpriteBasic)},
  };
  for (const Row& row : rows) {
    CSprite* sprite = factory->create_sprite(factory->creat_new_id(), -1, row.kind, row.job, 0);
    ASSERT_NE(sprite, nullptr) << row.job;
    EXPECT_EQ(typeid(*sprite), row.cls) << row.job;
    factory->del(sprite);
  }
}

TEST_F(NPCBase, APlainObjectTakesCampThreeAndFadesInOverFiveFrames) {
  // The hero's template names the hero's camp; a stage object made from it still has camp 3.
  CSprite* friendly = Spawn(NewLine(TYPE_NPC, JOB_NONE, "Kip Ruun", kFarX, kFarY));
  ASSERT_NE(friendly, nullptr);
  EXPECT_EQ(friendly->m_nCamp, SIDE_OTHER);

  auto* sign = dynamic_cast<CNPCSpriteBasic*>(Spawn(NewLine(TYPE_NPC, JOB_NONE, "Sign", kFarX, kFarY)));
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(sign->m_pModel, nullptr);
  EXPECT_EQ(sign->m_nCamp, SIDE_OTHER);
  EXPECT_EQ(sign->m_fActiveRadius, 30.0f);
  EXPECT_EQ(sign->m_fBoxWidth, 10.0f);
  EXPECT_EQ(sign->m_fBoxHeight, 70.0f);
  EXPECT_EQ(sign->m_nStatus, STATUS_BORN);
  EXPECT_EQ(sign->m_vPos.x, kFarX);
  EXPECT_TRUE(CSpriteEngineCenter::npc.contains(sign));

  // The first frame only counts; then alpha 1 - remaining / 5 with remaining 4, 3, 2, 1, 0.
  const int before = Opacity(sign);
  EXPECT_EQ(sign->logic_frame(), 0);
  EXPECT_EQ(Opacity(sign), before);
  for (int remaining = 4; remaining >= 0; --remaining) {
    EXPECT_EQ(sign->logic_frame(), 1) << remaining;
    EXPECT_EQ(Opacity(sign), static_cast<int>((1.0f - static_cast<float>(remaining) / 5) * 255)) << remaining;
  }
  // And it stands from then on.
  Step(sign, 100);
  EXPECT_EQ(sign->m_nStatus, STATUS_BORN);
  EXPECT_EQ(Opacity(sign), 255);
}

TEST_F(NPCBase, TheStepRunsOnAiFromTheSecondFrameOnlyWithAPropertyAndNotWhileHurt) {
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName("Sign");
  ASSERT_NE(tpl, nullptr);
  CEntityProperty property(1, tpl->getID(), TYPE_NPC, 0, 0);
  Probe probe(CFactory::Instance()->creat_new_id(), TYPE_NPC, JOB_NONE, 0, &property);
  probe.on_born(0, 0, kFarX, kFarY);
  EXPECT_EQ(probe.logic_frame(), 0);
  EXPECT_EQ(probe.calls, 0);
  EXPECT_EQ(probe.logic_frame(), 1);
  EXPECT_EQ(probe.calls, 1);

  // Hurt: no on_ai until the hurt countdown (30) ends and the status is back to stand.
  EXPECT_EQ(probe.on_hurt(), 1);
  EXPECT_EQ(probe.on_hurt(), 0);
  EXPECT_EQ(probe.m_nStatus, STATUS_HURT);
  for (int i = 1; i < 30; ++i) EXPECT_EQ(probe.logic_frame(), 0) << i;
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.logic_frame(), 1);
  EXPECT_EQ(probe.m_nStatus, STATUS_STAND);
  EXPECT_EQ(probe.calls, 2);

  // A move countdown that runs when dying starts stands still while it dies.
  EXPECT_EQ(probe.on_move(), 1);
  EXPECT_EQ(probe.on_move(), 0);
  EXPECT_EQ(probe.on_die(), 1);
  EXPECT_EQ(probe.on_die(), 0);
  EXPECT_EQ(probe.on_attack(), 0);
  const int moveLeft = probe.m_frameMove.m_iRemaining;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(probe.logic_frame(), 0);
  EXPECT_EQ(probe.calls, 2);
  EXPECT_EQ(probe.m_frameMove.m_iRemaining, moveLeft);

  // Without a property nothing reaches on_ai.
  Probe bare(CFactory::Instance()->creat_new_id(), TYPE_NPC, JOB_NONE, 0, nullptr);
  bare.on_born(0, 0, kFarX, kFarY);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bare.logic_frame(), 0);
  EXPECT_EQ(bare.calls, 0);
}

TEST_F(NPCBase, DyingFadesOutAndTheObjectRemovesItself) {
  CSprite* sign = Spawn(NewLine(TYPE_NPC, JOB_NONE, "Sign", kFarX, kFarY));
  ASSERT_NE(sign, nullptr);
  Step(sign, 10);
  GoneWatch watch(sign);
  ASSERT_EQ(sign->on_die(), 1);
  EXPECT_EQ(sign->m_nStatus, STATUS_DIE);
  // 30 frames of dying: alpha remaining / 30; removed in the frame the countdown reaches 0.
  for (int i = 1; i < 30; ++i) {
    sign->logic_frame();
    ASSERT_FALSE(watch.gone) << i;
    EXPECT_EQ(Opacity(sign), static_cast<int>(static_cast<float>(30 - i) / 30 * 255)) << i;
  }
  sign->logic_frame();
  EXPECT_TRUE(watch.gone);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(sign));
}

TEST_F(NPCBase, TheHeroActivatesWithinTheRadiusIncluded) {
  auto* sign = dynamic_cast<CNPCSpriteBasic*>(Spawn(NewLine(TYPE_NPC, JOB_NONE, "Sign", kFarX, kFarY)));
  ASSERT_NE(sign, nullptr);
  // Over all three coordinates: 18, 24 and 0 make 30.
  PlaceHero(kFarX + 18.0f, kFarY + 24.0f);
  EXPECT_TRUE(sign->isActive());
  PlaceHero(kFarX + 18.0f, kFarY + 24.01f);
  EXPECT_FALSE(sign->isActive());
  hero->m_vPos = vq::Vector3(kFarX, kFarY, 30.01f);
  EXPECT_FALSE(sign->isActive());
  hero->m_vPos.z = 0.0f;

  PlaceHero(kFarX, kFarY);
  CSprite* spc = CFactory::spc;
  CFactory::spc = nullptr;
  EXPECT_FALSE(sign->isActive());
  CFactory::spc = spc;
}

TEST_F(NPCBase, MoveByStepsTowardTheHeroAndAlongADirection) {
  auto* sign = dynamic_cast<CNPCSpriteBasic*>(Spawn(NewLine(TYPE_NPC, JOB_NONE, "Sign", kFarX, kFarY)));
  ASSERT_NE(sign, nullptr);
  sign->m_fRunSpeed = 2.0f;
  // Hero 60 right and 80 up: distance 100; the vertical part counts three times.
  PlaceHero(kFarX + 60.0f, kFarY + 80.0f);
  const vq::Vector3 toHero = CNPCSpriteBasic::MoveByStep(*sign, vq::Vector3(), false, true);
  EXPECT_FLOAT_EQ(toHero.x, 60.0f * 2 / 100);
  EXPECT_FLOAT_EQ(toHero.y, 3 * 80.0f * 2 / 100);
  const vq::Vector3 along = CNPCSpriteBasic::MoveByStep(*sign, vq::Vector3(0.0f, -200.0f, 0.0f), true, false);
  EXPECT_FLOAT_EQ(along.x, 0.0f);
  EXPECT_FLOAT_EQ(along.y, 3 * -200.0f * 2 / 200);
  const vq::Vector3 both = CNPCSpriteBasic::MoveByStep(*sign, vq::Vector3(0.0f, -200.0f, 0.0f), true, true);
  EXPECT_FLOAT_EQ(both.y, (toHero.y + along.y) / 2);
  // Within 50 nothing moves; neither without a flag.
  EXPECT_FLOAT_EQ(CNPCSpriteBasic::MoveByStep(*sign, vq::Vector3(30.0f, 40.0f, 0.0f), true, false).x, 0.0f);
  EXPECT_FLOAT_EQ(CNPCSpriteBasic::MoveByStep(*sign, vq::Vector3(300.0f, 0.0f, 0.0f), false, false).x, 0.0f);
  sign->MoveBy(vq::Vector3(), false, true);
  EXPECT_FLOAT_EQ(sign->m_vPos.x, kFarX + toHero.x);
}

// --- the bubble ---

TEST_F(NPCBase, ABubbleFallsItsDistanceAndGoesAfterItsFadeOut) {
  CFactory* factory = TSingleton<CFactory>::Instance();
  // Nothing in the game makes a bubble; a test files one the way the factory files sprites.
  auto* bubble = new CBubbleSpriteBasic(factory->creat_new_id(), TYPE_NPC, 0, 0, nullptr);
  CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(bubble->m_llId), bubble);
  CSpriteEngineCenter::bubble.addElement(bubble);
  ASSERT_NE(bubble->m_pModel, nullptr);
  EXPECT_EQ(bubble->m_fBoxWidth, 64.0f);
  bubble->on_born(0, 0, kFarX, kFarY);
  ASSERT_NE(bubble->m_pBody, nullptr);
  EXPECT_EQ(bubble->m_nStatus, STATUS_BORN);
  bubble->logic_frame();

  bubble->on_fall(36.0f);
  EXPECT_EQ(bubble->m_nStatus, STATUS_FALL);
  // A free fall: y = home - g/2 (T k)^2 with T = sqrt(2 d / g), k = elapsed / 15; d at the end.
  const float t = std::sqrt(2 * 36.0f / 9.8f);
  for (int frame = 1; frame < 15; ++frame) {
    bubble->logic_frame();
    const float k = frame / 15.0f;
    EXPECT_NEAR(bubble->m_vPos.y, kFarY - 4.9f * (t * k) * (t * k), 1e-3f) << frame;
  }
  bubble->logic_frame();
  EXPECT_FLOAT_EQ(bubble->m_vPos.y, kFarY - 36.0f);
  EXPECT_EQ(bubble->m_nStatus, STATUS_STAND);

  EXPECT_EQ(bubble->on_shake(), 1);
  EXPECT_EQ(bubble->m_nStatus, STATUS_SHAKE);
  GoneWatch watch(bubble);
  EXPECT_EQ(bubble->on_die(), 1);
  EXPECT_EQ(bubble->on_die(), 0);
  Step(bubble, 4);
  EXPECT_FALSE(watch.gone);
  bubble->logic_frame();
  EXPECT_TRUE(watch.gone);
  EXPECT_TRUE(CSpriteEngineCenter::bubble.empty());
}

}  // namespace
