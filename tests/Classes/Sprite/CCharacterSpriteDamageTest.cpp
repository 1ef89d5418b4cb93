// The hero's combat side on the small hero map, frame by frame: damage numbers that cost their
// points on the first frame they show, lives spent and the stage failed by the last one, the
// protection that saves a life, regeneration, the contacts of monsters and bullets, the shot of
// the attack button and the blood bar.

#include <cmath>
#include <string>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Sprite/CBloodBar.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CCharacterSpriteFixture.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"

namespace {

using herotest::Attacker;
using herotest::HeroStage;

class HeroDamage : public HeroStage {
 protected:
  void SetUp() override {
    HeroStage::SetUp();
    if (HasFatalFailure()) return;
    full = Player().m_MaxHP.getValue();
    ASSERT_EQ(Player().m_nCurHP, full);
  }

  // The monster's hit: one pending number, nothing spent yet.
  void Hit() { hero->on_hurt(&monster); }
  int HP() const { return Player().m_nCurHP; }
  int Pending() const { return hero->m_pHurtList ? hero->m_pHurtList->count() : -1; }

  Attacker monster{TYPE_OGRE, SIDE_ENEMY};
  int full = 0;
};

TEST_F(HeroDamage, ANumberCostsItsPointOnItsFirstFrameAndFadesAfterItsLife) {
  // Full points below 100 regenerate nothing, so only the number changes them.
  Player().m_MaxHP.m_nAddValue = -20;
  full = Player().m_MaxHP.getValue();
  ASSERT_EQ(full, 80);
  Player().m_nCurHP = full;
  Hit();
  ASSERT_EQ(Pending(), 1);
  const CFlyInfo* info = *hero->m_pHurtList->begin();
  EXPECT_EQ(info->m_nDisplayKind, CFlyInfo::DISPLAY_DAMAGE);
  // Whatever the attacker's attack: one point.
  EXPECT_EQ(info->m_nNumber, 1);
  EXPECT_EQ(info->m_nCamp, SIDE_ENEMY);
  EXPECT_EQ(info->m_nSourceKind, TYPE_OGRE);
  EXPECT_EQ(HP(), full);
  EXPECT_EQ(hero->m_nStatus, STATUS_HURT);

  game.Frame();
  EXPECT_EQ(HP(), full - 1);
  const int life = CFlyInfo::kDamageLife;
  EXPECT_EQ(life, 45);
  for (int age = 2; age < life; ++age) {
    game.Frame();
    ASSERT_EQ(HP(), full - 1) << "age " << age;
    ASSERT_EQ(Pending(), 1) << "age " << age;
  }
  // Over the hero and rising 1.5 pixels a frame.
  ASSERT_NE(info->m_pLabel, nullptr);
  EXPECT_FLOAT_EQ(info->m_pLabel->getPosition().y, hero->m_vPos.y + 50.0f + 1.5f * (life - 1));
  game.Frame();
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(HP(), full - 1);
}

TEST_F(HeroDamage, TheHurtStatusLastsThirtyFrames) {
  Hit();
  EXPECT_EQ(hero->m_frameHurt.m_iRemaining, 30);
  game.Frames(29);
  EXPECT_EQ(hero->m_nStatus, STATUS_HURT);
  game.Frame();
  EXPECT_EQ(hero->m_nStatus, STATUS_STAND);
}

TEST_F(HeroDamage, LivesGoOneByOneAndTheLastFailsTheStage) {
  ASSERT_EQ(Engine()->m_nLives, 2);
  // Points at 0 spend a life and refill the points.
  Player().m_nCurHP = 1;
  Hit();
  game.Frame();
  EXPECT_EQ(Engine()->m_nLives, 1);
  EXPECT_EQ(HP(), full);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_NONE);

  // The last life fails the stage in that frame; the hero lives on with full points.
  Player().m_nCurHP = 1;
  Hit();
  game.Frame();
  EXPECT_EQ(Engine()->m_nLives, 0);
  EXPECT_EQ(HP(), full);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_FAILED);
  EXPECT_TRUE(ResultShown());
  EXPECT_NE(hero->m_nStatus, STATUS_DIE);
}

TEST_F(HeroDamage, WithNoLifeLeftPointsAtZeroAreDeath) {
  Engine()->m_nLives = 0;
  Player().m_nCurHP = 1;
  Hit();
  game.Frame();
  EXPECT_EQ(HP(), 0);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_FAILED);
  EXPECT_EQ(hero->m_nStatus, STATUS_DIE);
  EXPECT_TRUE(hero->isDieFraming());
  EXPECT_TRUE(Engine()->m_bFailed);
  EXPECT_EQ(Played("NoLife.wav"), 1);
  ASSERT_NE(hero->m_pBloodBar->m_pFirstBar, nullptr);
  EXPECT_FALSE(hero->m_pBloodBar->m_pFirstBar->isVisible());
}

TEST_F(HeroDamage, TwoNumbersOfOneFrame) {
  // The first spends a life and refills, the second costs one of the refilled points.
  Player().m_nCurHP = 1;
  Hit();
  Hit();
  game.Frame();
  EXPECT_EQ(Engine()->m_nLives, 1);
  EXPECT_EQ(HP(), full - 1);
}

TEST_F(HeroDamage, ProtectionSavesTheLife) {
  ASSERT_TRUE(hero->addSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
  Engine()->m_nLives = 1;
  Player().m_nCurHP = 1;
  Hit();
  game.Frame();
  EXPECT_EQ(Engine()->m_nLives, 1);
  EXPECT_EQ(HP(), full);
  EXPECT_EQ(Played("ScoreStar.mp3"), 1);
  EXPECT_EQ(Result(), GAME_STAGE_FINISH_NONE);
  // Saving a life does not use the protection up.
  EXPECT_TRUE(hero->hasSpriteBuffer(BUFFER_TYPE_LIUBIANDUN));
}

TEST_F(HeroDamage, RegenerationByFullPointsAndStatus) {
  struct Case {
    int fullHP;  // base + bonus
    int gain;    // a hundredth of it, every 100 frames
  };
  const Case cases[] = {{250, 2}, {80, 0}, {100, 1}};
  for (const Case& c : cases) {
    Player().m_MaxHP.m_nAddValue = c.fullHP - Player().m_MaxHP.m_nBaseValue;
    ASSERT_EQ(Player().m_MaxHP.getValue(), c.fullHP);
    Player().m_nCurHP = c.fullHP / 2;
    // Up to the frame before the next hundredth.
    while ((hero->m_nLogicFrame + 1) % 100 != 0) game.Frame();
    ASSERT_EQ(HP(), c.fullHP / 2);
    game.Frame();
    EXPECT_EQ(HP(), c.fullHP / 2 + c.gain) << c.fullHP;
  }
  // Not while hurt; the magic points regain a hundredth every 60 frames whatever the status.
  Player().m_MaxHP.m_nAddValue = 150;
  while ((hero->m_nLogicFrame + 1) % 300 != 0) game.Frame();
  Player().m_nCurHP = 100;
  Player().m_nCurMP = 0;
  Hit();
  hero->m_pHurtList->destroy();  // the status only, no damage
  ASSERT_EQ(hero->m_nStatus, STATUS_HURT);
  game.Frame();
  EXPECT_EQ(HP(), 100);
  EXPECT_EQ(Player().m_nCurMP, Player().m_MaxMP.getValue() / 100);
}

TEST_F(HeroDamage, ContactsFromTheSideHurtFromAboveBounce) {
  // A monster of attack 5 against a defence of 8: the number is -3, which heals.
  CEntityProperty block;
  block.m_PAttackUpper.m_nBaseValue = 5;
  Attacker crab(TYPE_OGRE, SIDE_ENEMY, &block);
  Player().m_PDefence.m_nAddValue = 8 - Player().m_PDefence.m_nBaseValue;
  Contact contact;
  contact.spriteA = &crab;
  contact.spriteB = hero;

  crab.set_coord(hero->m_vPos.x - 40.0f, hero->m_vPos.y - 10.0f);
  hero->on_b2begincontact(contact);
  ASSERT_EQ(Pending(), 1);
  EXPECT_EQ((*hero->m_pHurtList->begin())->m_nNumber, -3);
  game.Frame();
  EXPECT_EQ(HP(), full + 3);
  hero->m_pHurtList->destroy();

  // Below and a little to the side: a bounce of 1000000 N away from it, no damage.
  const float dx = 10.0f, dy = 40.0f;
  crab.set_coord(hero->m_vPos.x - dx, hero->m_vPos.y - dy);
  const float v = VelocityY();
  hero->on_b2begincontact(contact);
  EXPECT_EQ(Pending(), 0);
  game.Frame();
  const float push = dy / std::sqrt(dx * dx + dy * dy) * 1000000.0f;
  EXPECT_NEAR(VelocityY() - v, herotest::kStep * (push / herotest::kMass - herotest::kGravity), 1e-3);

  // Above the hero: nothing. The contact reaches the hero as sprite A as well.
  contact.spriteA = hero;
  contact.spriteB = &crab;
  crab.set_coord(hero->m_vPos.x, hero->m_vPos.y + 40.0f);
  hero->on_b2begincontact(contact);
  EXPECT_EQ(Pending(), 0);
  crab.set_coord(hero->m_vPos.x + 40.0f, hero->m_vPos.y);
  hero->on_b2begincontact(contact);
  EXPECT_EQ(Pending(), 1);
}

TEST_F(HeroDamage, EnemyBulletsHurtFriendlyOnesDoNot) {
  CBulletSprite* enemy = createAttackSpriteByTemplateName("EnemyShot");
  CBulletSprite* friendly = createAttackSpriteByTemplateName("HeroShot");
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(friendly, nullptr);
  ASSERT_EQ(enemy->m_nCamp, SIDE_ENEMY);
  ASSERT_EQ(friendly->m_nCamp, SIDE_HERO);
  enemy->m_nAttack = 7;
  friendly->m_nAttack = 7;
  const int defence = Player().m_PDefence.getValue();

  Contact contact;
  contact.spriteB = hero;
  contact.spriteA = friendly;
  hero->on_b2begincontact(contact);
  EXPECT_EQ(Pending(), 0);
  contact.spriteA = enemy;
  hero->on_b2begincontact(contact);
  ASSERT_EQ(Pending(), 1);
  EXPECT_EQ((*hero->m_pHurtList->begin())->m_nNumber, 7 - defence);
  game.Frame();
  EXPECT_EQ(HP(), full - (7 - defence));
}

TEST_F(HeroDamage, TheShotLeavesTheMuzzleTurnedByOneDegree) {
  for (int face : {1, -1}) {
    hero->setFaceDirection(static_cast<float>(face));
    const int before = CSpriteEngineCenter::attack.count();
    ASSERT_TRUE(hero->MeetShoot());
    ASSERT_EQ(CSpriteEngineCenter::attack.count(), before + 1);
    CBulletSprite* shot = nullptr;
    for (CSprite* s : CSpriteEngineCenter::attack) shot = static_cast<CBulletSprite*>(s);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->m_vPos.x, hero->m_vPos.x + face * 10.0f);
    EXPECT_FLOAT_EQ(shot->m_vPos.y, hero->m_vPos.y + 30.0f);
    EXPECT_EQ(shot->m_nAttack, Player().m_PAttackUpper.getValue());
    EXPECT_EQ(shot->m_nFaceDirection, face);
    // 6 along (30, -5) mirrored by the facing, turned by the facing in degrees: about (5.934, -0.883).
    const float ux = face * 30.0f, uy = -5.0f, len = std::sqrt(ux * ux + uy * uy);
    const float a = face * 0.017453294f;
    const float vx = 6.0f * (std::cos(a) * ux - std::sin(a) * uy) / len;
    const float vy = 6.0f * (std::cos(a) * uy + std::sin(a) * ux) / len;
    EXPECT_NEAR(vx, face * 5.934f, 1e-3);
    EXPECT_NEAR(vy, -0.883f, 1e-3);
    ASSERT_NE(shot->m_pBody, nullptr);
    const b2Vec2 thrown = shot->m_pBody->GetLinearVelocity();
    EXPECT_NEAR(std::atan2(thrown.y, thrown.x), std::atan2(vy, vx), 1e-4);
  }

  // A hero template that names no bullet template fires nothing.
  CTemplateOgre* tpl = dynamic_cast<CTemplateOgre*>(hero->getTemplate());
  ASSERT_NE(tpl, nullptr);
  const gm::TStringBase<char> name = tpl->mAttackSrcName;
  tpl->mAttackSrcName = "Kip Ruun";
  const int before = CSpriteEngineCenter::attack.count();
  EXPECT_FALSE(hero->MeetShoot());
  EXPECT_EQ(CSpriteEngineCenter::attack.count(), before);
  tpl->mAttackSrcName = name;
}

TEST_F(HeroDamage, BloodBarShowsTheShareOfFullHitPoints) {
  vq::CCGuiProcessBar* bar = hero->m_pBloodBar ? hero->m_pBloodBar->m_pFirstBar : nullptr;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(hero->m_pBloodBar->m_pSecondBar, nullptr);
  struct Case {
    int full, current, shown;
  };
  // A full value of 0 shows an empty bar.
  const Case cases[] = {{100, 50, 50}, {200, 300, 100}, {100, -5, 0}, {0, 5, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    Player().m_MaxHP.m_nAddValue = c.full - Player().m_MaxHP.m_nBaseValue;
    Player().m_nCurHP = c.current;
    hero->updateBloodBarPosition();
    EXPECT_EQ(bar->getValue(), c.shown) << c.full << " " << c.current;
  }
  // One bar: raised by its height and 1 over the point 100 above the hero.
  EXPECT_FLOAT_EQ(bar->getPosition().x, hero->m_vPos.x);
  EXPECT_FLOAT_EQ(bar->getPosition().y, hero->m_vPos.y + 100.0f + 1.0f + hero->m_pBloodBar->getHeight());
}

}  // namespace
