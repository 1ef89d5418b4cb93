// Trigger zones, bricks and coins on the plain map of the object pack. Objects are stepped one by
// one (the hero and the physics stand still meanwhile) unless a case needs the physics.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CNPCSpriteStateBarrier.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick_SonCoin.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Classes/Stage/GStage.h"
#include "Classes/World/CWizard.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/director/Director.h"
#include "engine/render/Sprite.h"

namespace {

using namespace objecttest;

const char* const kSteps = "StageStepsCurStage";
const char* const kBullets = "StageBulletsCurStage";

class Barriers : public ObjectStage {
 protected:
  void SetUp() override {
    StartPlainStage();
    game.audio()->clear();
    tile = engine::Sprite::create();
    tile->retain();
  }
  void TearDown() override { tile->release(); }

  // A spot in the open water: the hero stands far from it until a case moves it there.
  static constexpr float kX = 10 * 64 + 32;
  static constexpr float kY = 4 * 64 + 32;

  CNPCSpriteStateBarrier* Zone(int job, const char* tpl, engine::Sprite* cell = nullptr) {
    CLineData* line = NewLine(TYPE_NPC, job, tpl, kX, kY);
    line->pTileSprite = cell;
    return dynamic_cast<CNPCSpriteStateBarrier*>(Spawn(line));
  }
  CNPCSpriteStateBarrierBrick* Brick(int job, const char* tpl, engine::Sprite* cell = nullptr) {
    CLineData* line = NewLine(TYPE_NPC, job, tpl, kX, kY);
    line->pTileSprite = cell;
    return dynamic_cast<CNPCSpriteStateBarrierBrick*>(Spawn(line));
  }
  // The frames, counted from 1, in which a step of the object played the sound.
  std::vector<int> SoundFrames(CSprite* sprite, const char* sound, int frames,
                               const std::function<void(int)>& before = nullptr) {
    std::vector<int> at;
    for (int frame = 1; frame <= frames; ++frame) {
      if (before) before(frame);
      const int played = Played(sound);
      sprite->logic_frame();
      if (Played(sound) > played) at.push_back(frame);
    }
    return at;
  }
  static int CoinLines() {
    return TSingleton<CSpriteObjectLines>::Instance()
        ->getJobLineData(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN)
        .count();
  }
  static bool WorldHolds(const b2Body* body) {
    for (const b2Body* b = CFactory::b2world->GetBodyList(); b; b = b->GetNext()) {
      if (b == body) return true;
    }
    return false;
  }
  static bool LinkShown(CSprite* sprite, const char* link) {
    return sprite->m_pModel->getModel().getLinkActiveBuffer(link)->bvisiable;
  }

  engine::Sprite* tile = nullptr;
};

// --- trigger zones ---

TEST_F(Barriers, AZoneActsOnAHeroCloserThan64) {
  CNPCSpriteStateBarrier* zone = Zone(JOB_NPC_POMBLE_STATE_BARRIER_STONE, "#");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->m_fActiveRadius, 100.0f);
  PlaceHero(kX + 64.0f, kY);
  EXPECT_FALSE(zone->isActive());
  PlaceHero(kX + 63.9f, kY);
  EXPECT_TRUE(zone->isActive());
  PlaceHero(kX, kY - 64.0f);
  EXPECT_FALSE(zone->isActive());
}

TEST_F(Barriers, SpringZonesThrowTheHeroOnTheirRetriggerCountdown) {
  // The hero comes into reach in frame 5. A zone without a template runs on_ai once a frame, after
  // its countdown: every 10 frames. One with a template also runs it inside its base step, before
  // the countdown, so the throw that comes from there is followed by one 9 frames later; from then
  // on the throws come from the second call, 10 frames apart.
  auto comeIn = [this](int frame) { PlaceHero(frame < 5 ? kX + 200.0f : kX, kY); };
  CNPCSpriteStateBarrier* bare = Zone(JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP, "#");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->m_pProperty, nullptr);
  EXPECT_EQ(SoundFrames(bare, CCharacterSprite::kJumpSound, 36, comeIn), (std::vector<int>{5, 15, 25, 35}));

  CNPCSpriteStateBarrier* shaped = Zone(JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP, "Zone");
  ASSERT_NE(shaped->m_pProperty, nullptr);
  EXPECT_EQ(SoundFrames(shaped, CCharacterSprite::kJumpSound, 36, comeIn), (std::vector<int>{5, 14, 24, 34}));
  // The spring's jump cool-down runs on the hero.
  EXPECT_TRUE(hero->m_frameExtra.running());
}

TEST_F(Barriers, ABulletStockGivesThirtyShotsOnceAndHidesItsTile) {
  CNPCSpriteStateBarrier* stock = Zone(JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, "#", tile);
  // One from a map object has no tile and gives nothing.
  CNPCSpriteStateBarrier* bare = Zone(JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, "#");
  ASSERT_TRUE(stock && bare);
  PlaceHero(kX, kY);
  EXPECT_EQ(SoundFrames(stock, CNPCSpriteStateBarrier::kEatSound, 40), (std::vector<int>{1}));
  EXPECT_FALSE(tile->isVisible());
  EXPECT_EQ(Setting(kBullets), 30);
  EXPECT_TRUE(SoundFrames(bare, CNPCSpriteStateBarrier::kEatSound, 40).empty());
  EXPECT_EQ(Setting(kBullets), 30);
}

TEST_F(Barriers, AFailureZoneWaitsForTheFinishTestAndRetriggersOnItsCountdown) {
  GStage* stage = Stages()->m_pCurStage;
  stage->m_llUpdateCount = 0;
  CNPCSpriteStateBarrier* nail = Zone(JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL, "#");
  PlaceHero(kX, kY);
  Step(nail);
  // Not yet: but the countdown restarted, so the next try comes 10 frames later.
  EXPECT_FALSE(ResultShown());
  EXPECT_TRUE(nail->m_frameTrigger.running());
  stage->m_llUpdateCount = GStage::kMinUpdatesToFinish;
  Step(nail, 9);
  EXPECT_FALSE(ResultShown());
  Step(nail);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_FAILED);
}

TEST_F(Barriers, BoostStoneAndDeBoostZones) {
  CNPCSpriteStateBarrier* boost = Zone(JOB_NPC_POMBLE_STATE_BARRIER_PLUSSPPED, "#");
  CNPCSpriteStateBarrier* stone = Zone(JOB_NPC_POMBLE_STATE_BARRIER_STONE, "#");
  CNPCSpriteStateBarrier* slow = Zone(JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED, "#");
  PlaceHero(kX, kY);
  Step(stone);
  Step(slow);
  EXPECT_TRUE(stone->m_frameTrigger.running());
  EXPECT_TRUE(slow->m_frameTrigger.running());
  EXPECT_FALSE(hero->m_frameBoost.running());
  Step(boost);
  EXPECT_EQ(hero->m_frameBoost.m_iRemaining, hero->m_frameBoost.m_iPeriod);
  EXPECT_TRUE(game.audio()->calls().empty());
}

// A zone whose memory is kept, zeroed, when it is deleted: whatever touches it after its deletion
// reads nothing but zeros (and a virtual call through it crashes at once).
class KeptZone : public CNPCSpriteStateBarrier {
 public:
  using CNPCSpriteStateBarrier::CNPCSpriteStateBarrier;
  // A pair with the keeping delete, so that the compiler sees one allocator for both.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* block, std::size_t size) {
    std::memset(block, 0, size);
    kept().push_back(block);
  }
  static std::vector<void*>& kept() {
    static std::vector<void*> blocks;
    return blocks;
  }
  static void release() {
    for (void* block : kept()) ::operator delete(block);
    kept().clear();
  }
};

TEST_F(Barriers, AZoneKilledByAScriptIsNotTouchedAfterItsStepDeletedIt) {
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByName("Zone");
  ASSERT_NE(tpl, nullptr);
  CFactory* factory = TSingleton<CFactory>::Instance();
  const long long id = factory->creat_new_id();
  const int key = CTemplateGather::keyOf(id);
  auto* property = new CEntityProperty(id, tpl->getID(), TYPE_NPC, 0, 0);
  auto* zone = new KeptZone(id, TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP, 0, property);
  CFactory::entitygather.add(key, property);
  CFactory::ms_localSpriteGather.add(key, zone);
  zone->setLineData(NewLine(TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP, "Zone", kX, kY));
  zone->on_born(0, 0, kX, kY);
  CSpriteEngineCenter::npc.addElement(zone);
  Step(zone, 3);

  TSingleton<CWizard>::Instance()->Command("kill,Zone");
  ASSERT_EQ(zone->m_nStatus, STATUS_DIE);
  // The 30 frames of dying; the last one's base step deletes the zone, and the zone's own step
  // must stop there.
  for (int frame = 1; frame <= 30; ++frame) zone->logic_frame();
  ASSERT_EQ(KeptZone::kept().size(), 1u);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(zone));
  EXPECT_EQ(CFactory::ms_localSpriteGather.find(key), nullptr);
  KeptZone::release();
}

// --- bricks ---

TEST_F(Barriers, ABrickIsHitByAHeroRightUnderIt) {
  CNPCSpriteStateBarrierBrick* brick = Brick(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, "Mystery");
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->m_pBrickBody, nullptr);
  struct Case {
    float dx, below;
    bool hit;
  };
  const Case cases[] = {{0, 32, true},    {31.9f, 32, true}, {-31.9f, 32, true}, {32, 32, false},
                        {-32, 32, false}, {0, 63.9f, true},  {0, 64, false},     {0, 0.1f, true},
                        {0, 0, false},    {0, -10, false},   {0, 100, false}};
  for (const Case& c : cases) {
    PlaceHero(kX + c.dx, kY - c.below);
    EXPECT_EQ(brick->isActive(), c.hit) << c.dx << ", " << c.below;
  }
}

TEST_F(Barriers, ACoinBrickGivesFiveCoinsOnItsCountdownThenTurnsUnable) {
  CNPCSpriteStateBarrierBrick* brick = Brick(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, "Mystery", tile);
  ASSERT_NE(brick, nullptr);
  EXPECT_TRUE(LinkShown(brick, "Full"));
  EXPECT_FALSE(LinkShown(brick, "Used"));
  PlaceHero(kX, kY - 32);
  // The first step only counts; the first hit comes from the base step's on_ai, the next one 29
  // frames later from the second call after the countdown, and then every 30.
  std::vector<int> hits;
  for (int frame = 1; frame <= 150; ++frame) {
    const int before = CoinLines();
    brick->logic_frame();
    if (CoinLines() > before) hits.push_back(frame);
    if (frame < 121) {
      EXPECT_TRUE(LinkShown(brick, "Full")) << frame;
    }
  }
  EXPECT_EQ(hits, (std::vector<int>{2, 31, 61, 91, 121}));
  EXPECT_EQ(brick->m_nCoinsLeft, 0);
  EXPECT_FALSE(LinkShown(brick, "Full"));
  EXPECT_TRUE(LinkShown(brick, "Used"));
  EXPECT_TRUE(tile->isVisible());

  // Each queued line makes a coin at the brick's own position on the next spawn pass.
  CLineData* line = TSingleton<CSpriteObjectLines>::Instance()->getJobLineData(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN)[0];
  EXPECT_EQ(line->B_nNum, 1);
  EXPECT_EQ(line->A_TemplateName, "BrickSonCoin");
  EXPECT_EQ(line->x + 32, kX);
  EXPECT_EQ(line->y + 32, kY);
  game.Frame();
  EXPECT_EQ(CountNpc(JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN), 5);
}

TEST_F(Barriers, WithoutTheCoinTemplateACoinBrickStillCountsItsHits) {
  CTemplateOgre* coin = CDataStatic::sOgreGather.findByNameEn("BrickSonCoin");
  ASSERT_NE(coin, nullptr);
  coin->mName_En = "Renamed";
  CNPCSpriteStateBarrierBrick* brick = Brick(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, "Mystery");
  PlaceHero(kX, kY - 32);
  Step(brick, 125);
  coin->mName_En = "BrickSonCoin";
  EXPECT_EQ(brick->m_nCoinsLeft, 0);
  EXPECT_EQ(CoinLines(), 0);
  EXPECT_TRUE(LinkShown(brick, "Used"));
}

TEST_F(Barriers, ABreakableBrickBreaksWithItsTileAndBlock) {
  CNPCSpriteStateBarrierBrick* brick = Brick(JOB_NPC_POMBLE_STATE_BARRIER_BRICK, "Brick", tile);
  ASSERT_NE(brick, nullptr);
  b2Body* block = brick->m_pBrickBody;
  ASSERT_NE(block, nullptr);
  // A static, ownerless 64-pixel square, 25.6 pixels above the brick.
  EXPECT_EQ(block->GetType(), b2_staticBody);
  EXPECT_EQ(CFactory::spriteOf(block), nullptr);
  const b2Fixture* fixture = block->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  b2AABB box;
  fixture->GetShape()->ComputeAABB(&box, block->GetTransform(), 0);
  EXPECT_NEAR(box.GetCenter().x * 64, kX, 0.01f);
  EXPECT_NEAR(box.GetCenter().y * 64, kY + 25.6f, 0.01f);
  EXPECT_NEAR(box.GetExtents().x, 0.5f + b2_polygonRadius, 1e-4f);
  EXPECT_NEAR(box.GetExtents().y, 0.5f + b2_polygonRadius, 1e-4f);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 100.0f);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x000C);
  EXPECT_EQ(fixture->GetFilterData().groupIndex, 1);

  PlaceHero(kX, kY - 32);
  Step(brick, 2);
  // Dying: the tile goes at once, the brick and its block after the 5-frame fade.
  EXPECT_EQ(brick->m_nStatus, STATUS_DIE);
  EXPECT_FALSE(tile->isVisible());
  Step(brick, 4);
  EXPECT_TRUE(WorldHolds(block));
  Step(brick);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(brick));
  EXPECT_FALSE(WorldHolds(block));
}

TEST_F(Barriers, AScriptKillMakesACoinBrickDieAsABreakableBrickDoes) {
  CNPCSpriteStateBarrierBrick* brick = Brick(JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, "Mystery", tile);
  TSingleton<CWizard>::Instance()->Command("kill,Mystery");
  EXPECT_EQ(brick->m_nStatus, STATUS_DIE);
  EXPECT_FALSE(tile->isVisible());
  Step(brick, 6);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(brick));
}

// --- coins ---

TEST_F(Barriers, ACoinIsCollectedNearTheHeroAfterItsPickupDelay) {
  auto* coin = SpawnAs<CNPCSpriteStateBarrierBrick_SonCoin>(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, "BrickSonCoin", kX, kY);
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(coin->m_pBody, nullptr);
  EXPECT_EQ(coin->m_fActiveRadius, 80.0f);
  // Its own falling box of 0.3 m either way, in the group of the ground, the hero and the shots.
  EXPECT_EQ(coin->m_pBody->GetType(), b2_dynamicBody);
  EXPECT_EQ(CFactory::spriteOf(coin->m_pBody), coin);
  const b2Fixture* fixture = coin->m_pBody->GetFixtureList();
  ASSERT_NE(fixture, nullptr);
  b2AABB box;
  fixture->GetShape()->ComputeAABB(&box, coin->m_pBody->GetTransform(), 0);
  EXPECT_NEAR(box.GetExtents().x, 0.3f + 0.01f, 1e-4f);
  EXPECT_NEAR(box.GetExtents().y, 0.3f + 0.01f, 1e-4f);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 10.0f);
  EXPECT_FLOAT_EQ(fixture->GetFriction(), 10.0f);
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x000C);
  EXPECT_EQ(fixture->GetFilterData().groupIndex, 1);
  PlaceHero(kX + 80.0f, kY);
  // The move countdown of 25 starts with the coin; counted from its second frame it ends in the
  // 26th, and the coin is taken in that frame.
  Step(coin, 25);
  EXPECT_EQ(Setting(kSteps), 0);
  EXPECT_NE(coin->m_nStatus, STATUS_DIE);
  Step(coin);
  EXPECT_EQ(Setting(kSteps), 1);
  EXPECT_EQ(coin->m_nStatus, STATUS_DIE);
  EXPECT_EQ(Played(CNPCSpriteStateBarrierBrick_SonCoin::kCoinSound), 1);
  Step(coin, 5);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(coin));
  EXPECT_EQ(Setting(kSteps), 1);
}

TEST_F(Barriers, AFarCoinIsNotDrawnAndNeverTaken) {
  // Half the larger side of the visible area plus 100 pixels.
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const float reach = std::max(visible.width, visible.height) / 2 + 100;
  auto* coin = SpawnAs<CNPCSpriteStateBarrierBrick_SonCoin>(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, "BrickSonCoin", kX, kY);
  PlaceHero(kX - reach - 1, kY);
  Step(coin, 2);
  EXPECT_FALSE(coin->m_pModel->isVisible());
  PlaceHero(kX - reach + 1, kY);
  Step(coin);
  EXPECT_TRUE(coin->m_pModel->isVisible());
  EXPECT_EQ(Setting(kSteps), 0);
}

TEST_F(Barriers, AStaticCoinNeverSinksBelowWhereItAppeared) {
  // Within the hero's sight but out of its reach; the physics runs.
  const float x = 6 * 64 + 32, y = 4 * 64 + 32;
  auto* still = SpawnAs<CNPCSpriteStateBarrierBrick_SonCoin>(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC, "StaticCoin", x, y);
  auto* falling = SpawnAs<CNPCSpriteStateBarrierBrick_SonCoin>(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, "BrickSonCoin", x + 128, y);
  ASSERT_TRUE(still && falling);
  game.Frames(30);
  EXPECT_FLOAT_EQ(still->m_vPos.y, y);
  EXPECT_LT(falling->m_vPos.y, y - 64);
  EXPECT_FLOAT_EQ(falling->m_vPos.x, x + 128);

  // Thrown up, it rises, then sinks back to its height and stays there.
  still->m_pBody->SetLinearVelocity(b2Vec2(3.0f, 20.0f));
  float highest = y;
  for (int i = 0; i < 60; ++i) {
    game.Frame();
    highest = std::max(highest, still->m_vPos.y);
    EXPECT_GE(still->m_vPos.y, y) << i;
    EXPECT_FLOAT_EQ(still->m_vPos.x, x) << i;
  }
  EXPECT_GT(highest, y + 32);
  EXPECT_FLOAT_EQ(still->m_vPos.y, y);
  EXPECT_EQ(Setting(kSteps), 0);
}

TEST_F(Barriers, AKilledCoinCountsAsTakenButOnlyOnce) {
  auto* coin = SpawnAs<CNPCSpriteStateBarrierBrick_SonCoin>(
      TYPE_NPC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN, "BrickSonCoin", kX, kY);
  ASSERT_NE(coin, nullptr);
  TSingleton<CWizard>::Instance()->Command("kill,BrickSonCoin");
  EXPECT_EQ(coin->m_nStatus, STATUS_DIE);
  EXPECT_EQ(Setting(kSteps), 1);
  // A second kill of the dying coin is no second coin.
  TSingleton<CWizard>::Instance()->Command("kill,BrickSonCoin");
  EXPECT_EQ(coin->on_die(), 0);
  EXPECT_EQ(Setting(kSteps), 1);
  EXPECT_EQ(Played(CNPCSpriteStateBarrierBrick_SonCoin::kCoinSound), 1);
}

}  // namespace
