// Currents and current switches on the plain map of the object pack: the push on a hero strictly
// inside the current's rectangle, the current's held body, lines too small for a box and forces that
// are no number; the switch's start state, its one flip per approach, the group it shows and hides,
// and the hero and gas bottles that press it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrent.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrentSwitch.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "support/SpriteHooks.h"

namespace {

using namespace objecttest;

class Currents : public ObjectStage {
 protected:
  void SetUp() override {
    StartPlainStage();
    game.audio()->clear();
  }

  // A current whose rectangle holds the hero standing at its start, with its own box well to the
  // left of the hero (a current's box sits at its line's corner): the corner 300 pixels left of
  // the hero, on the floor.
  CNPCSpriteOceanCurrent* CurrentOverTheHero(float fx, float fy, int width = 400, int height = 256) {
    CLineData* line = NewLine(TYPE_NPC, JOB_NPC_OCEANCURRENT_HOT, "OceanCurrent", 0, 0);
    line->x = static_cast<int>(hero->m_vPos.x) - 300;
    line->y = static_cast<int>(kCell);
    line->width = width;
    line->height = height;
    line->vForce = vq::Vector3(fx, fy, 0.0f);
    line->A_ObjectName = "c";
    return dynamic_cast<CNPCSpriteOceanCurrent*>(Spawn(line));
  }
  // The hero's vertical speed after one physics step.
  float SpeedAfterAStep() {
    TSingleton<CFactory>::Instance()->update(0);
    return hero->m_pBody->GetLinearVelocity().y;
  }

  // The hero's body weighs 1000 x pi x 0.4^2 = 502.7 kg; 100000 N up beat its weight (50516 N).
  static constexpr float kLift = 100000.0f;
};

TEST_F(Currents, ACurrentPushesTheHeroWhileItsCentreIsStrictlyInside) {
  ASSERT_FALSE(hero->m_pBody->IsAwake());
  CNPCSpriteOceanCurrent* current = CurrentOverTheHero(0.0f, kLift);
  ASSERT_NE(current, nullptr);
  EXPECT_FALSE(current->isActive());
  // Half the line's size.
  EXPECT_EQ(current->m_fBoxWidth, 200.0f);
  EXPECT_EQ(current->m_fBoxHeight, 128.0f);
  Step(current, 2);
  EXPECT_GT(SpeedAfterAStep(), 0.0f);
}

TEST_F(Currents, AHeroOnTheBorderOrAHiddenCurrentIsNotPushed) {
  // The rectangle's right edge on the hero's centre.
  CNPCSpriteOceanCurrent* border = CurrentOverTheHero(0.0f, kLift, 300);
  Step(border, 2);
  EXPECT_FLOAT_EQ(SpeedAfterAStep(), 0.0f);
  EXPECT_FALSE(hero->m_pBody->IsAwake());

  CNPCSpriteOceanCurrent* hidden = CurrentOverTheHero(0.0f, kLift);
  hidden->hide();
  Step(hidden, 2);
  EXPECT_FLOAT_EQ(SpeedAfterAStep(), 0.0f);
  // Hidden, its body is still there.
  EXPECT_NE(hidden->m_pBody, nullptr);
}

TEST_F(Currents, TheCurrentsBodyIsHeldUnderIt) {
  CNPCSpriteOceanCurrent* current = CurrentOverTheHero(0.0f, kLift);
  b2Body* body = current->m_pBody;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.0f);
  const b2Fixture* fixture = body->GetFixtureList();
  EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0008);
  EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0014);
  EXPECT_EQ(fixture->GetFilterData().groupIndex, 3);
  EXPECT_FLOAT_EQ(fixture->GetDensity(), 5.0f);
  EXPECT_FALSE(fixture->IsSensor());
  // A box of half the line's size in pixels: half-extents of a quarter of it.
  b2AABB box;
  fixture->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
  EXPECT_NEAR(box.GetExtents().x * 64, 100.0f + 0.01f * 64, 0.01f);
  EXPECT_NEAR(box.GetExtents().y * 64, 64.0f + 0.01f * 64, 0.01f);

  // Knocked away, it is back under the current after its next step.
  body->SetTransform(b2Vec2(20.0f, 5.0f), 1.0f);
  Step(current, 2);
  EXPECT_NEAR(body->GetPosition().x * 64, current->m_vPos.x, 1e-3f);
  EXPECT_NEAR(body->GetPosition().y * 64, current->m_vPos.y, 1e-3f);
  EXPECT_FLOAT_EQ(body->GetAngle(), 0.0f);
}

TEST_F(Currents, ALineTooSmallForABoxGivesAnInertCurrent) {
  struct Case {
    int width, height;
    bool inert;
  };
  const Case cases[] = {{1, 256, true}, {400, 1, true}, {0, 0, true}, {-400, 256, true}, {2, 2, false}};
  for (const Case& c : cases) {
    game.log().Clear();
    CNPCSpriteOceanCurrent* current = CurrentOverTheHero(0.0f, kLift, c.width, c.height);
    ASSERT_NE(current, nullptr);
    const std::string line = "current c at " + std::to_string(current->m_pLineData->x) + ",64: line " +
                             std::to_string(c.width) + "x" + std::to_string(c.height) +
                             " is too small for a box, it stays inert";
    EXPECT_EQ(game.log().Count(line), c.inert ? 1 : 0) << c.width << "x" << c.height;
    EXPECT_EQ(current->m_pBody == nullptr, c.inert) << c.width << "x" << c.height;
    Step(current, 2);
    if (c.inert) {
      EXPECT_FLOAT_EQ(SpeedAfterAStep(), 0.0f) << c.width << "x" << c.height;
    }
    CSpriteEngineCenter::npc.removeElement(current);
    TSingleton<CFactory>::Instance()->del(current);
  }
}

TEST_F(Currents, AForceThatIsNoNumberIsIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const vq::Vector3& force :
       {vq::Vector3(nan, kLift, 0), vq::Vector3(0, inf, 0), vq::Vector3(-inf, 0, 0)}) {
    game.log().Clear();
    CNPCSpriteOceanCurrent* current = CurrentOverTheHero(force.x, force.y);
    int told = 0;
    for (const std::string& text : game.log().Texts()) {
      if (text.find("current c at ") == 0 &&
          text.find("is not a number, it pushes nothing") != std::string::npos)
        ++told;
    }
    EXPECT_EQ(told, 1);
    Step(current, 2);
    EXPECT_FLOAT_EQ(SpeedAfterAStep(), 0.0f);
    EXPECT_TRUE(std::isfinite(hero->m_pBody->GetPosition().y));
    CSpriteEngineCenter::npc.removeElement(current);
    TSingleton<CFactory>::Instance()->del(current);
  }
}

TEST_F(Currents, AHeroOrABulletComingInIsLogged) {
  CNPCSpriteOceanCurrent* current = CurrentOverTheHero(0.0f, kLift);
  testsupport::SpriteHooks<CSprite> bullet(77, TYPE_ATTACK, JOB_FISH_BULLET, 0, nullptr);
  Contact contact;
  contact.spriteA = hero;
  contact.spriteB = current;
  EXPECT_EQ(current->on_b2begincontact(contact), 1);
  contact.spriteA = current;
  contact.spriteB = &bullet;
  current->on_b2begincontact(contact);
  EXPECT_TRUE(game.log().Has("!!!!SPC IN OCCEAN 0"));
  EXPECT_TRUE(game.log().Has("!!!!BULLET IN OCCEAN 77"));
}

// --- current switches ---

class Switches : public Currents {
 protected:
  CNPCSpriteOceanCurrentSwitch* Switch(const char* value0, const char* group, float x) {
    CLineData* line = NewLine(TYPE_NPC, JOB_NPC_OCEANCURRENT_SWITCH, "CurrentSwitch", x, kY);
    line->Value0 = value0;
    line->A_ObjectGroup = group;
    return dynamic_cast<CNPCSpriteOceanCurrentSwitch*>(Spawn(line));
  }
  static CSprite* Sign(const char* group, float x) {
    CLineData* line = NewLine(TYPE_NPC, JOB_NONE, "Sign", x, kY);
    line->A_ObjectGroup = group;
    return Spawn(line);
  }
  static bool Lamp(CSprite* sprite, const char* link) {
    return sprite->m_pModel->getModel().getLinkActiveBuffer(link)->bvisiable;
  }
  // The hero comes to the switch, or leaves it, for one step of the switch.
  void Visit(CNPCSpriteOceanCurrentSwitch* s, bool near) {
    PlaceHero(s->m_vHomePos.x + (near ? 50.0f : 50.1f), s->m_vHomePos.y);
    s->logic_frame();
  }

  static constexpr float kY = 4 * 64 + 32;
  static constexpr float kX = 10 * 64 + 32;
};

TEST_F(Switches, TheStartStateIsOnOnlyForTrue) {
  const struct {
    const char* value0;
    bool on;
  } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"tRUE", false},
               {"1", false},   {"", false},    {"yes", false}, {"false", false}};
  for (const auto& c : cases) {
    const int sounds = Played(CNPCSpriteOceanCurrentSwitch::kSwitchSound);
    CNPCSpriteOceanCurrentSwitch* s = Switch(c.value0, "", kX);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_bSwitchOn, c.on) << c.value0;
    EXPECT_EQ(s->m_fActiveRadius, 50.0f);
    // The first switching sounds at the spawn; the birth's looks then cover its lamp.
    EXPECT_EQ(Played(CNPCSpriteOceanCurrentSwitch::kSwitchSound), sounds + 1) << c.value0;
    EXPECT_FALSE(Lamp(s, "Green") || Lamp(s, "Red")) << c.value0;
  }
}

TEST_F(Switches, ASwitchFlipsOncePerApproachAndShowsOrHidesItsGroup) {
  CSprite* before = Sign("g", kX + 300);
  CNPCSpriteOceanCurrentSwitch* s = Switch("false", "g", kX);
  // Off at its spawn, before it is listed: only what was made before it goes out of sight.
  EXPECT_FALSE(before->m_bVisible);
  CSprite* after = Sign("g", kX + 400);
  CSprite* other = Sign("h", kX + 500);
  EXPECT_TRUE(after->m_bVisible);
  // A second switch of the key, on at its spawn, shows the group again, the first switch included.
  CNPCSpriteOceanCurrentSwitch* twin = Switch("true", "g", kX + 600);
  EXPECT_TRUE(before->m_bVisible);
  EXPECT_FALSE(s->m_bSwitchOn);
  Step(s, 1);
  s->hide();

  Visit(s, true);
  EXPECT_TRUE(s->m_bSwitchOn);
  EXPECT_TRUE(Lamp(s, "Green"));
  EXPECT_FALSE(Lamp(s, "Red"));
  // A hidden switch still works; it never shows or hides itself.
  EXPECT_FALSE(s->m_bVisible);
  EXPECT_TRUE(before->m_bVisible && after->m_bVisible && twin->m_bVisible);
  EXPECT_TRUE(other->m_bVisible);
  // Staying near flips nothing; leaving and coming back flips it off.
  for (int i = 0; i < 5; ++i) Visit(s, true);
  EXPECT_TRUE(s->m_bSwitchOn);
  Visit(s, false);
  EXPECT_TRUE(s->m_bSwitchOn);
  const int sounds = Played(CNPCSpriteOceanCurrentSwitch::kSwitchSound);
  Visit(s, true);
  EXPECT_FALSE(s->m_bSwitchOn);
  EXPECT_TRUE(Lamp(s, "Red"));
  EXPECT_EQ(Played(CNPCSpriteOceanCurrentSwitch::kSwitchSound), sounds + 1);
  EXPECT_FALSE(before->m_bVisible || after->m_bVisible);
  // The other switch of the key is shown or hidden with the group, not switched; another key is
  // left alone.
  EXPECT_FALSE(twin->m_bVisible);
  EXPECT_TRUE(twin->m_bSwitchOn);
  EXPECT_TRUE(other->m_bVisible);
}

TEST_F(Switches, ASwitchWithoutAGroupSwitchesNothing) {
  CSprite* sign = Sign("", kX + 300);
  CNPCSpriteOceanCurrentSwitch* s = Switch("true", "", kX);
  Step(s, 1);
  Visit(s, true);
  EXPECT_FALSE(s->m_bSwitchOn);
  EXPECT_TRUE(Lamp(s, "Red"));
  EXPECT_TRUE(sign->m_bVisible);
}

TEST_F(Switches, TheHeroWithin50OrAGasBottleWithin100PressesIt) {
  CNPCSpriteOceanCurrentSwitch* s = Switch("false", "", kX);
  PlaceHero(kX, kY + 50.0f);
  EXPECT_TRUE(s->isActive());
  PlaceHero(kX, kY + 50.1f);
  EXPECT_FALSE(s->isActive());

  // A gas bottle is a monster of subkind 50 with a spawn line.
  testsupport::SpriteHooks<CSprite> bottle(CFactory::Instance()->creat_new_id(), TYPE_OGRE, JOB_GASBOTTLE, 0,
                                           nullptr);
  CSpriteEngineCenter::ogre.addElement(&bottle);
  PlaceHero(kX + 1000.0f, kY);
  bottle.m_vPos = vq::Vector3(kX + 60.0f, kY + 80.0f, 0.0f);
  EXPECT_FALSE(s->isActive());
  bottle.m_pLineData = s->m_pLineData;
  EXPECT_TRUE(s->isActive());
  bottle.m_vPos.y = kY + 80.1f;
  EXPECT_FALSE(s->isActive());
  bottle.m_vPos.y = kY + 80.0f;
  // Without a hero nothing presses it.
  CSprite* spc = CFactory::spc;
  CFactory::spc = nullptr;
  EXPECT_FALSE(s->isActive());
  CFactory::spc = spc;
  // A bottle resting by it keeps it pressed: the hero's own approach flips nothing more.
  Step(s, 2);
  const bool state = s->m_bSwitchOn;
  Visit(s, false);
  Visit(s, true);
  EXPECT_EQ(s->m_bSwitchOn, state);
  CSpriteEngineCenter::ogre.removeElement(&bottle);
}

}  // namespace
