// The patrol walkers and bosses on the boss stage (stage 5 of the game's own pack, drawn by
// make_stage_maps.py): a floor walled at columns 0 and 29, a platform over columns 6 to 9 of row 7, a
// block at column 14 of row 9, the hero start at column 3 and boss 1 at column 11.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CMonsterPombleDaTou.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/SpawnLines.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "core/gmSetting.h"
#include "engine/director/Director.h"
#include "engine/text/LabelTTF.h"
#include "support/GameHarness.h"

namespace {

const float kCell = 64.0f;
const int kRows = 12;
const int kBossStage = 5;
const float kPlatformLeft = 6 * kCell;
const float kPlatformRight = 10 * kCell;
const float kPlatformTop = (kRows - 7) * kCell;  // top of row 7
const float kBlockRight = 15 * kCell;

class PombleStage : public ::testing::Test {
 protected:
  void SetUp() override {
    game.UseFrameSize(1280, 720);  // a visible area of 1280 by 720
    ASSERT_TRUE(game.BootToMain());
    ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(kBossStage), 1);
    game.Frames(GStageMgr::kLoadFrames);
    ASSERT_TRUE(TSingleton<GStageMgr>::Instance()->isStageLoadSuccess());
    hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
    ASSERT_NE(hero, nullptr);
    game.Frames(5);
  }

  // A walker of that subkind and template made from a spawn line at the cell, as the spawner makes it.
  static CMonsterPombleDaTou* Spawn(int job, const char* tpl, int column, int row) {
    CLineData* line = new CLineData();
    line->x = static_cast<int>(column * kCell);
    line->y = static_cast<int>((kRows - 1 - row) * kCell);
    line->A_nType = TYPE_OGRE;
    line->A_nJob = job;
    line->A_TemplateName = tpl;
    line->B_nNum = 1;
    line->Route = "#";
    TSingleton<CSpriteObjectLines>::Instance()->addLineData(line);
    return dynamic_cast<CMonsterPombleDaTou*>(SpawnLines::Spawn(line));
  }
  static CMonsterPombleDaTou* FindOgre(int job) {
    for (CSprite* sprite : CSpriteEngineCenter::ogre) {
      if (sprite && sprite->m_nJob == job) return dynamic_cast<CMonsterPombleDaTou*>(sprite);
    }
    return nullptr;
  }
  static bool Listed(CSprite* s) {
    for (CSprite* sprite : CSpriteEngineCenter::ogre) {
      if (sprite == s) return true;
    }
    return false;
  }
  // A bullet of that template striking the walker, as the contact listener reports it.
  static void Strike(CMonsterPombleDaTou* walker, const char* bulletTpl, int attack) {
    CBulletSprite* bullet = createAttackSpriteByTemplateName(bulletTpl);
    ASSERT_NE(bullet, nullptr);
    bullet->m_nAttack = attack;
    Contact contact;
    contact.spriteA = bullet;
    contact.spriteB = walker;
    walker->on_b2begincontact(contact);
  }

  testsupport::GameHarness game;
  CSprite* hero = nullptr;
};

TEST_F(PombleStage, WalkersTurnAtLedgesUnlessTheyWalkOffAndAtWalls) {
  CMonsterPombleDaTou* ledgeTurner = Spawn(71, "Ememy1", 8, 6);
  CMonsterPombleDaTou* ledgeWalker = Spawn(70, "Ememy0", 7, 6);
  CMonsterPombleDaTou* wallTurner = Spawn(72, "Ememy2", 16, 9);
  ASSERT_NE(ledgeTurner, nullptr);
  ASSERT_NE(ledgeWalker, nullptr);
  ASSERT_NE(wallTurner, nullptr);
  EXPECT_EQ(ledgeTurner->ledgeRule(), CMonsterPombleSpriteBasic::LEDGE_TURN);
  EXPECT_EQ(ledgeWalker->ledgeRule(), CMonsterPombleSpriteBasic::LEDGE_WALK_OFF);
  EXPECT_EQ(ledgeTurner->m_nCamp, SIDE_ENEMY);  // "Camp:CAMP_ENEMY" of the template
  ASSERT_NE(ledgeTurner->m_pBloodBar, nullptr);
  EXPECT_FALSE(
      ledgeTurner->m_pBloodBar->m_pFirstBar->getTitleLabel()->isVisible());  // only bosses show a name

  int ledgeTurns = 0;
  int lastFacing = ledgeTurner->m_nFaceDirection;
  bool wallTurned = false;
  float walkOffTurnX = -1.0f;  // where subkind 70 first turned
  float lowestWallX = wallTurner->m_vPos.x;
  // 300 frames at 2 pixels a frame: across the 256-pixel platform twice over.
  for (int i = 0; i < 300; ++i) {
    game.Frame();
    if (ledgeTurner->m_nFaceDirection != lastFacing) ++ledgeTurns;
    lastFacing = ledgeTurner->m_nFaceDirection;
    EXPECT_GE(ledgeTurner->m_vPos.x, kPlatformLeft);
    EXPECT_LT(ledgeTurner->m_vPos.x, kPlatformRight);
    EXPECT_GT(ledgeTurner->m_vPos.y, kPlatformTop);
    lowestWallX = std::min(lowestWallX, wallTurner->m_vPos.x);
    if (wallTurner->m_nFaceDirection == 1) wallTurned = true;
    if (walkOffTurnX < 0.0f && ledgeWalker->m_nFaceDirection == 1) walkOffTurnX = ledgeWalker->m_vPos.x;
  }
  EXPECT_GE(ledgeTurns, 2);
  // Subkind 70 walked off the left edge and fell to the floor, where it still lives.
  EXPECT_LT(ledgeWalker->m_vPos.x, kPlatformLeft);
  EXPECT_LT(ledgeWalker->m_vPos.y, kPlatformTop);
  EXPECT_TRUE(Listed(ledgeWalker));
  // On the floor it walked on to the border wall of column 0, where even it turns.
  EXPECT_GE(walkOffTurnX, kCell);
  EXPECT_LT(walkOffTurnX, 2 * kCell);
  // The block at column 14 turned the third walker before it entered the block's cell.
  EXPECT_TRUE(wallTurned);
  EXPECT_GE(lowestWallX, kBlockRight);
}

TEST_F(PombleStage, FarWalkerIsHiddenAndTakesNoDamageUntilItIsBack) {
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  ASSERT_EQ(std::max(visible.width, visible.height), 1280.0f);
  const float reach = 0.8f * 1280.0f;  // 1024 pixels
  CMonsterPombleDaTou* walker = Spawn(71, "Ememy1", 5, 9);
  ASSERT_NE(walker, nullptr);
  for (int i = 0; i < 6; ++i) walker->logic_frame();  // born and faded in
  ASSERT_TRUE(walker->m_pModel->isVisible());

  const int hp = walker->m_pProperty->m_nCurHP;
  walker->set_coord(hero->m_vPos.x + reach + 1.0f, hero->m_vPos.y);
  Strike(walker, "Bubble Shot", 1000);
  walker->logic_frame();
  EXPECT_FALSE(walker->m_pModel->isVisible());
  EXPECT_EQ(walker->m_pProperty->m_nCurHP, hp);

  walker->set_coord(hero->m_vPos.x + reach, hero->m_vPos.y);
  walker->logic_frame();
  EXPECT_TRUE(walker->m_pModel->isVisible());
  EXPECT_EQ(walker->m_pProperty->m_nCurHP, 0);
}

// A boss born far from the hero floats no bar or name at the map's corner: from its birth they sit
// over it, hidden while the boss is, and they come back with it.
TEST_F(PombleStage, AFarBossKeepsItsBarOverItselfAndHiddenUntilItComesNear) {
  CMonsterPombleDaTou* boss = Spawn(82, "BOSS.Amola", 21, 9);
  ASSERT_NE(boss, nullptr);
  ASSERT_GT(std::fabs(boss->m_vPos.x - hero->m_vPos.x), 0.8f * 1280.0f);
  ASSERT_NE(boss->m_pBloodBar, nullptr);
  vq::CCGuiProcessBar* bar = boss->m_pBloodBar->m_pFirstBar;
  ASSERT_NE(bar, nullptr);
  // The one bar stands a bar's height and a pixel above the boss's box.
  const float rise = boss->m_fBoxHeight + 1.0f + boss->m_pBloodBar->getHeight();
  const float overX = boss->m_vPos.x, overY = boss->m_vPos.y + rise;
  EXPECT_FLOAT_EQ(bar->getPosition().x, overX);
  EXPECT_FLOAT_EQ(bar->getPosition().y, overY);

  game.Frames(6);  // born and faded in, far all along
  EXPECT_FALSE(boss->m_pModel->isVisible());
  EXPECT_FALSE(bar->isVisible());
  EXPECT_FLOAT_EQ(bar->getPosition().x, overX);
  EXPECT_FLOAT_EQ(bar->getPosition().y, overY);

  // Near the hero: shown again, and placed where the boss stood before its step of the frame.
  boss->set_coord(hero->m_vPos.x + 5 * kCell, boss->m_vPos.y);
  const vq::Vector3 before = boss->m_vPos;
  game.Frame();
  EXPECT_TRUE(boss->m_pModel->isVisible());
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->getTitleLabel()->isVisible());
  EXPECT_FLOAT_EQ(bar->getPosition().x, before.x);
  EXPECT_FLOAT_EQ(bar->getPosition().y, before.y + rise);
}

TEST_F(PombleStage, OwnCampShotsAndSideTouchesLeaveTheBossWholeALandingHurtsIt) {
  CMonsterPombleDaTou* boss = FindOgre(80);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(boss->m_pBloodBar, nullptr);
  EXPECT_TRUE(boss->m_pBloodBar->m_pFirstBar->getTitleLabel()->isVisible());
  const int hp = boss->m_pProperty->m_nCurHP;
  Strike(boss, "Boss Shot", 1000);  // the enemy camp's own bullet
  // The hero level with the boss, beside it: its own contact handler decides, not the boss's.
  Contact side;
  side.spriteA = hero;
  side.spriteB = boss;
  const vq::Vector3 heroAt = hero->m_vPos;
  hero->set_coord(boss->m_vPos.x + 20.0f, boss->m_vPos.y);
  boss->on_b2begincontact(side);
  hero->set_coord(heroAt);
  game.Frames(3);
  EXPECT_EQ(boss->m_pProperty->m_nCurHP, hp);

  // Landing on it from above does hurt it.
  hero->set_coord(boss->m_vPos.x + 5.0f, boss->m_vPos.y + 30.0f);
  Contact landing;
  landing.spriteA = boss;
  landing.spriteB = hero;
  boss->on_b2begincontact(landing);
  hero->set_coord(heroAt);
  game.Frames(2);
  EXPECT_LT(boss->m_pProperty->m_nCurHP, hp);
}

TEST_F(PombleStage, BeatenWalkersCountAsKillsAndABossWinsTheStageOnItsFirstDyingFrame) {
  CMonsterPombleDaTou* walker = Spawn(71, "Ememy1", 5, 9);
  ASSERT_NE(walker, nullptr);
  game.Frames(6);
  const int kills = CMonsterEngine::nKillAllMonsterNum;
  Strike(walker, "Bubble Shot", 1000);
  // One frame for the number to hit, then the 5-frame fade.
  EXPECT_TRUE(game.FramesUntil([walker] { return !Listed(walker); }, 10));
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, kills + 1);
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_NONE);

  CMonsterPombleDaTou* boss = FindOgre(80);
  ASSERT_NE(boss, nullptr);
  Strike(boss, "Bubble Shot", boss->m_pProperty->m_nCurHP + 100);
  ASSERT_TRUE(game.FramesUntil([boss] { return boss->m_nStatus == STATUS_DIE; }, 5));
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_SUCCESS);
  game.Frames(60);
  EXPECT_TRUE(BattleStageResultLayer::sme && BattleStageResultLayer::sme->isVisible());
}

}  // namespace

namespace {

// Without a property block a walker dies on its first frame, fades out and is gone; a boss without one
// still wins the stage on that frame.
TEST_F(PombleStage, WithoutAPropertyAWalkerDiesOnceAndABossStillWins) {
  CFactory* factory = TSingleton<CFactory>::Instance();
  const int kills = CMonsterEngine::nKillAllMonsterNum;
  CSprite* walker = factory->create_sprite(factory->creat_new_id(), -1, TYPE_OGRE, 72, 0);
  ASSERT_NE(walker, nullptr);
  ASSERT_EQ(walker->m_pProperty, nullptr);
  CSpriteEngineCenter::ogre.addElement(walker);
  int frames = 0;
  while (Listed(walker) && frames < 20) {
    walker->logic_frame();
    ++frames;
  }
  EXPECT_EQ(frames, 5);  // the die period of 5
  EXPECT_EQ(CMonsterEngine::nKillAllMonsterNum, kills + 1);
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_NONE);

  CSprite* boss = factory->create_sprite(factory->creat_new_id(), -1, TYPE_OGRE, 82, 0);
  ASSERT_NE(boss, nullptr);
  CSpriteEngineCenter::ogre.addElement(boss);
  boss->logic_frame();
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_SUCCESS);
}

}  // namespace

namespace {

int Bullets() {
  int n = 0;
  for (const auto& entry : CFactory::ms_localSpriteGather) {
    CSprite* sprite = dynamic_cast<CSprite*>(entry.second);
    if (sprite && sprite->m_nType == TYPE_ATTACK) ++n;
  }
  return n;
}

// Boss 81 (run speed 2) slows with its 150-frame shot timer and fires once a cycle from its muzzle.
TEST_F(PombleStage, ShootingBossFiresOnceEveryCycleAndSlowsWithItsTimer) {
  CMonsterPombleDaTou* boss = Spawn(81, "BOSS.Bingo", 5, 9);
  ASSERT_NE(boss, nullptr);
  ASSERT_EQ(boss->getTemplate()->mRunSpeed, 2);
  const float startX = boss->m_vPos.x;
  const int before = Bullets();
  for (int i = 0; i < 149; ++i) ASSERT_EQ(boss->logic_frame(), 1);
  EXPECT_EQ(Bullets(), before);
  // Thinking frame k steps int((151 - k) / 150 * 2) pixels: 2 once, then 1 for k = 2..76, then 0.
  EXPECT_FLOAT_EQ(boss->m_vPos.x, startX - (2 + 75));
  ASSERT_EQ(boss->logic_frame(), 1);
  EXPECT_EQ(Bullets(), before + 1);
  CBulletSprite* shot = nullptr;
  for (const auto& entry : CFactory::ms_localSpriteGather) {
    CBulletSprite* bullet = dynamic_cast<CBulletSprite*>(entry.second);
    if (bullet && bullet->m_nAttack == boss->m_pProperty->m_PAttackUpper.getValue()) shot = bullet;
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->m_nCamp, SIDE_ENEMY);                     // "Boss Shot" is of the enemy camp
  EXPECT_FLOAT_EQ(shot->m_vPos.x, boss->m_vPos.x - 10.0f);  // facing left when it fired
  EXPECT_FLOAT_EQ(shot->m_vPos.y, boss->m_vPos.y + 30.0f);
  for (int i = 0; i < 150; ++i) boss->logic_frame();
  EXPECT_EQ(Bullets(), before + 2);
}

}  // namespace

namespace {

// The whole road of a win: the attack button's shot flies into the boss, the contact hurts it, and
// its first dying frame finishes the stage, which records the win.
TEST_F(PombleStage, ABossShotDownByTheHerosBulletWinsTheStageAndTheWinIsRecorded) {
  CMonsterPombleDaTou* boss = FindOgre(80);
  ASSERT_NE(boss, nullptr);
  boss->set_coord(hero->m_vPos.x + 3 * kCell, boss->m_vPos.y);
  boss->b2dSetTransform(boss->m_vPos);
  boss->m_pProperty->m_nCurHP = 1;  // one hit beats it: the hero's attack is above its defence
  gm::Setting& settings = testsupport::GameHarness::WorldSetting();
  settings.SetValueInt("StageBulletsCurStage", 1);
  settings.SetValueInt("StageStepsCurStage", 4);
  const int steps = settings.GetValueInt("StageSteps", 0);
  ASSERT_EQ(hero->m_nFaceDirection, 1);
  ASSERT_TRUE(game.PressBattleButton(BattleUILayer::kTagAttack, 0));
  ASSERT_EQ(CSpriteEngineCenter::attack.count(), 1);
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_NONE);
  ASSERT_TRUE(game.FramesUntil([boss] { return boss->m_nStatus == STATUS_DIE; }, 30));
  EXPECT_EQ(TSingleton<StageScoreClerk>::Instance()->getStageFinishResult(), GAME_STAGE_FINISH_SUCCESS);
  EXPECT_EQ(settings.GetValueInt("StageSteps", 0), steps + 4);
  EXPECT_EQ(settings.GetValueInt("StageProcess", 0), kBossStage + 1);
}

// A walker's box: 0.2 m each way, heavy, under five times the gravity, of the hero's and the
// bullets' group so that all three always meet.
TEST_F(PombleStage, AWalkersBodyIsAHeavyBoxOfTheHerosGroup) {
  CMonsterPombleDaTou* walker = Spawn(71, "Ememy1", 5, 9);
  ASSERT_NE(walker, nullptr);
  ASSERT_NE(walker->m_pBody, nullptr);
  EXPECT_EQ(walker->m_pBody->GetType(), b2_dynamicBody);
  EXPECT_FLOAT_EQ(walker->m_pBody->GetGravityScale(), 5.0f);
  EXPECT_EQ(walker->m_pBody->GetUserData().pointer, reinterpret_cast<uintptr_t>(walker));
  b2Fixture* box = walker->m_pBody->GetFixtureList();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetNext(), nullptr);
  EXPECT_EQ(box->GetFilterData().categoryBits, 1);
  EXPECT_EQ(box->GetFilterData().maskBits, 0x0C);
  EXPECT_EQ(box->GetFilterData().groupIndex, 1);
  EXPECT_FLOAT_EQ(box->GetDensity(), 3000.0f);
  EXPECT_FLOAT_EQ(box->GetFriction(), 0.0f);
  b2AABB bounds = box->GetAABB(0);
  EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x, 0.4f + 2.0f * b2_polygonRadius, 1e-4);
  EXPECT_NEAR(walker->m_pBody->GetPosition().x * 64.0f, walker->m_vPos.x, 1e-3);
}

// The close-range strike nothing calls as yet: the hero within "mPAttackRange" is hit, and a
// protection takes one strike instead.
TEST_F(PombleStage, TheWalkersStrikeHitsTheHeroInReachOrUsesUpItsProtection) {
  CMonsterPombleDaTou* walker = Spawn(71, "Ememy1", 5, 9);
  ASSERT_NE(walker, nullptr);
  const int range = walker->getTemplate()->mPAttackRange;
  walker->getTemplate()->mPAttackRange = 100;
  walker->set_coord(hero->m_vPos.x + 80.0f, hero->m_vPos.y);
  const int hits = hero->m_pHurtList->count();
  EXPECT_EQ(walker->on_attack(), 1);
  EXPECT_EQ(walker->m_nStatus, STATUS_ATTACK);
  EXPECT_EQ(hero->m_pHurtList->count(), hits + 1);
  EXPECT_EQ(walker->on_attack(), 0);  // its countdown runs

  walker->m_frameAttack.stop();
  ASSERT_TRUE(hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  EXPECT_EQ(walker->on_attack(), 1);
  EXPECT_FALSE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  EXPECT_EQ(hero->m_pHurtList->count(), hits + 1);

  walker->m_frameAttack.stop();
  walker->set_coord(hero->m_vPos.x + 101.0f, hero->m_vPos.y);
  EXPECT_EQ(walker->on_attack(), 1);
  EXPECT_EQ(hero->m_pHurtList->count(), hits + 1);
  walker->getTemplate()->mPAttackRange = range;
}

}  // namespace
