#pragma once
// The hero tests' stage: the headless game on tests/fixtures/game/hero, a 16 x 8 map of 64-pixel
// cells with a floor row that has a gap at columns 11 and 12, a wall column at column 1 standing on
// the floor, and the hero start at column 5 of the row above the floor. Stage 1 is started the way
// the stage button starts it and played up to a hero that stands on the floor.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/GameHarness.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace herotest {

// The map, as tests/fixtures/game/hero/make_hero_fixture.py draws it.
const float kCell = 64.0f;
const int kWallColumn = 1;
const int kGapFirstColumn = 11;
const float kHeroLineX = 5 * kCell;  // the start cell's bottom-left corner
const float kHeroLineY = 1 * kCell;
const float kFloorTop = 1 * kCell;

// Physics of the game: 64 pixels a metre, one step of 1/60 s a frame, gravity 100.5 m/s^2 down.
const float kStep = 1.0f / 60.0f;
const float kGravity = 100.5f;
// The hero's circle: radius 0.4 m of density 1000.
const float kRadius = 0.4f;
const float kMass = 1000.0f * 3.14159265f * kRadius * kRadius;

inline std::string HeroPack() {
  return testsupport::SourcePath("tests/fixtures/game/hero");
}

// A bare monster or bullet standing in for the attackers of subsystem 7.
class Attacker : public testsupport::SpriteHooks<CSprite> {
 public:
  Attacker(int kind, int camp, CEntityProperty* property = nullptr)
      : SpriteHooks(900 + kind, kind, 0, 0, property) {
    m_nCamp = camp;
  }
};

class HeroStage : public ::testing::Test {
 protected:
  HeroStage() : game(HeroPack()) {}

  void SetUp() override {
    CCharacterSprite::ms_nJumpCount = 0;
    ASSERT_TRUE(game.BootToMain());
    // The stage button's road: the loading state builds the battle scene, the map load makes the
    // hero and the hero's start line births it.
    ASSERT_EQ(Stages()->newStage(1), 1);
    game.Frames(GStageMgr::kLoadFrames);
    ASSERT_TRUE(Stages()->isStageLoadSuccess());
    hero = dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(BattleUILayer::sme, nullptr);
    ASSERT_TRUE(game.FramesUntil([this] { return hero->m_nStatus == STATUS_STAND; }, 60));
    // Until the body rests on the floor and the move countdown of the settling has run out.
    ASSERT_TRUE(
        game.FramesUntil([this] { return !hero->m_pBody->IsAwake() && !hero->m_frameMove.running(); }, 200));
    game.audio()->clear();
  }

  static GStageMgr* Stages() { return TSingleton<GStageMgr>::Instance(); }
  static CSPCEngine* Engine() { return TSingleton<CSPCEngine>::Instance(); }
  static CProperty& Player() { return TSingleton<CProModule>::Instance()->m_Property; }
  static BattleUILayer* Controls() { return BattleUILayer::sme; }
  static emGameStageFinishResult Result() {
    return TSingleton<StageScoreClerk>::Instance()->getStageFinishResult();
  }
  static bool ResultShown() {
    return BattleStageResultLayer::sme && BattleStageResultLayer::sme->isVisible();
  }

  float BodyY() const { return hero->m_pBody->GetPosition().y * CFactory::kPixelsPerMetre; }
  float VelocityY() const { return hero->m_pBody->GetLinearVelocity().y; }

  // Sounds of that file played since the set-up.
  int Played(const std::string& file) const {
    int n = 0;
    for (const std::string& call : game.audio()->calls()) {
      if (call.find("playEffect") == 0 && call.find(file) != std::string::npos) ++n;
    }
    return n;
  }

  testsupport::GameHarness game;
  CCharacterSprite* hero = nullptr;
};

}  // namespace herotest
