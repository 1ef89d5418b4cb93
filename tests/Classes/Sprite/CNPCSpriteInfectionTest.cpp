// Carried objects and particle objects on the plain map of the object pack: the carry time from the
// line, the pick-up, the ride with the hero and the way home; a carried object that dies or goes
// away lets go of the hero first, and one whose hero went away first never calls it again. The
// particle object's particles at the line's point, shown and hidden with it and gone with it.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CNPCSpriteEffect.h"
#include "Classes/Sprite/CNPCSpriteInfection.h"
#include "Classes/Sprite/StageObjectsFixture.h"
#include "Classes/World/CWizard.h"
#include "Classes/World/GameEffect.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using namespace objecttest;

class Carried : public ObjectStage {
 protected:
  void SetUp() override {
    StartPlainStage();
    game.audio()->clear();
  }

  static CNPCSpriteInfection* Object(const char* value0) {
    CLineData* line = NewLine(TYPE_NPC, JOB_NPC_INFECTION, "Carried", kX, kY);
    line->Value0 = value0;
    return dynamic_cast<CNPCSpriteInfection*>(Spawn(line));
  }
  static float Scale(CSprite* sprite) { return std::fabs(sprite->m_fScaleX); }

  static constexpr float kX = 10 * 64 + 32;
  static constexpr float kY = 4 * 64 + 32;
};

TEST_F(Carried, TheCarryTimeIsValue0SecondsOr200Frames) {
  const struct {
    const char* value0;
    int frames;
  } cases[] = {{"3", 90},
               {"1", 30},
               {"0", 200},
               {"-2", 200},
               {"abc", 200},
               {"", 200},
               {"99999999", INT_MAX},
               {"2147483647", INT_MAX},
               {"71582788", 71582788 * 30}};
  for (const auto& c : cases) {
    CNPCSpriteInfection* object = Object(c.value0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_frameCarry.m_iPeriod, c.frames) << c.value0;
    EXPECT_EQ(object->m_fActiveRadius, 30.0f);
  }
}

TEST_F(Carried, TheHeroCarriesItForItsTimeAndItGoesBackHome) {
  CNPCSpriteInfection* object = Object("2");
  ASSERT_NE(object, nullptr);
  PlaceHero(kX + 18.0f, kY + 24.0f);  // 30 from home
  Step(object);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  // Picked up in the second frame: the sound, 0.7 of its size, and on the hero from that frame on.
  Step(object);
  EXPECT_EQ(hero->m_pCarrySprite, object);
  EXPECT_EQ(Played(CNPCSpriteInfection::kPickUpSound), 1);
  EXPECT_NEAR(Scale(object), 0.7f, 1e-5f);
  EXPECT_FLOAT_EQ(object->m_vPos.x, hero->m_vPos.x);
  EXPECT_EQ(object->m_frameCarry.m_iRemaining, 59);

  // Away from home it rides along; the distance to home is what counts, so no second pick-up.
  for (int frame = 3; frame < 61; ++frame) {
    PlaceHero(kX + 200.0f + frame, kY);
    EXPECT_FALSE(object->isActive());
    Step(object);
    ASSERT_FLOAT_EQ(object->m_vPos.x, kX + 200.0f + frame) << frame;
  }
  EXPECT_EQ(hero->m_pCarrySprite, object);
  // Its 60th frame on the hero: home, its own size, and the hero lets go.
  Step(object);
  EXPECT_FLOAT_EQ(object->m_vPos.x, kX);
  EXPECT_FLOAT_EQ(object->m_vPos.y, kY);
  EXPECT_NEAR(Scale(object), 1.0f, 1e-5f);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);

  // A hero at its home takes it up again on the next frame.
  PlaceHero(kX, kY);
  Step(object);
  EXPECT_EQ(hero->m_pCarrySprite, object);
  EXPECT_EQ(Played(CNPCSpriteInfection::kPickUpSound), 2);
}

TEST_F(Carried, ACarriedObjectKilledByAScriptLetsGoOfTheHero) {
  CNPCSpriteInfection* object = Object("");
  PlaceHero(kX, kY);
  Step(object, 2);
  ASSERT_EQ(hero->m_pCarrySprite, object);
  TSingleton<CWizard>::Instance()->Command("kill,Carried");
  EXPECT_EQ(object->m_nStatus, STATUS_DIE);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  // It fades where it is and goes; the hero's walk never meets it again.
  Step(object, 30);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(object));
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  game.Frames(3);
}

TEST_F(Carried, ACarriedObjectClearedWithTheStageLetsGoOfTheHero) {
  CNPCSpriteInfection* object = Object("");
  PlaceHero(kX, kY);
  Step(object, 2);
  ASSERT_EQ(hero->m_pCarrySprite, object);
  CSpriteEngineCenter::npc.clearAndDelete();
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
  game.Frames(3);
}

// A hero whose memory is kept, zeroed, when it is deleted: a call through it after that crashes.
class KeptHero : public CCharacterSprite {
 public:
  using CCharacterSprite::CCharacterSprite;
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
};

TEST_F(Carried, AnObjectWhoseHeroWentFirstNeverCallsItAgain) {
  CNPCSpriteInfection* object = Object("");
  CSPCEngine* engine = TSingleton<CSPCEngine>::Instance();
  CFactory* factory = TSingleton<CFactory>::Instance();
  // A second hero, filed as the factory files sprites, carries the object and then goes.
  auto* other = new KeptHero(factory->creat_new_id(), TYPE_SPC, JOB_SPC, 0, nullptr);
  CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(other->m_llId), other);
  other->set_coord(kX, kY);
  engine->m_pSpc = other;
  CFactory::spc = other;
  Step(object, 2);
  ASSERT_EQ(other->m_pCarrySprite, object);
  factory->del(other);
  engine->m_pSpc = hero;
  CFactory::spc = hero;
  ASSERT_EQ(KeptHero::kept().size(), 1u);

  // Its carry ends, then it dies and goes: none of it reaches the deleted hero.
  PlaceHero(kX + 500.0f, kY);
  Step(object, 200);
  object->on_die();
  Step(object, 30);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(object));
  for (void* block : KeptHero::kept()) ::operator delete(block);
  KeptHero::kept().clear();
}

// --- particle objects ---

class Particles : public Carried {
 protected:
  static CNPCSpriteEffect* Lantern(const char* value0, int z = 0) {
    CLineData* line = NewLine(TYPE_NPC, JOB_NPC_EFFECT, "Lantern", kX, kY);
    line->Value0 = value0;
    line->ZOrderInBattleLayer = z;
    return dynamic_cast<CNPCSpriteEffect*>(Spawn(line));
  }
};

TEST_F(Particles, APlistValue0ShowsItsParticlesAtTheLinesPoint) {
  CNPCSpriteEffect* lantern = Lantern("glow.plist", 7);
  ASSERT_NE(lantern, nullptr);
  ASSERT_NE(lantern->m_pParticle, nullptr);
  engine::particles::ParticleSystem* system = lantern->m_pParticle->getSystem();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->getParent(), BattleLayer::sme);
  // The line's corner, not the object's position half a cell further in.
  EXPECT_FLOAT_EQ(system->getPosition().x, kX - 32);
  EXPECT_FLOAT_EQ(system->getPosition().y, kY - 32);
  EXPECT_EQ(system->getZOrder(), 7);
  EXPECT_EQ(lantern->m_vPos.x, kX);

  lantern->hide();
  EXPECT_FALSE(system->isVisible());
  EXPECT_FALSE(lantern->m_bVisible);
  lantern->show();
  EXPECT_TRUE(system->isVisible());

  // Its particles go with it.
  system->retain();
  Step(lantern);
  TSingleton<CWizard>::Instance()->Command("kill,Lantern");
  Step(lantern, 30);
  EXPECT_FALSE(CSpriteEngineCenter::npc.contains(lantern));
  EXPECT_EQ(system->getParent(), nullptr);
  system->release();
}

TEST_F(Particles, OnlyAnExactPlistEndingThatLoadsGivesParticles) {
  for (const char* value0 : {"glow.PLIST", "glow.plistx", "glow", "", "missing.plist"}) {
    CNPCSpriteEffect* lantern = Lantern(value0);
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->m_pParticle, nullptr) << value0;
    lantern->hide();
    lantern->show();
  }
  // It acts on nothing: a hero at its home changes nothing.
  CNPCSpriteEffect* lantern = Lantern("glow.plist");
  PlaceHero(kX, kY);
  EXPECT_TRUE(lantern->isActive());
  Step(lantern, 5);
  EXPECT_EQ(hero->m_pCarrySprite, nullptr);
}

}  // namespace
