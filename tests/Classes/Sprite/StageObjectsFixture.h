#pragma once
// The stage-object tests' pack, tests/fixtures/game/objects (make_objects_fixture.py tells its map
// column by column), and the headless game that plays it: stage 1 started the way the stage button
// starts it, loaded, and played up to a hero that stands on the floor.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/SpawnLines.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "core/gmSetting.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

namespace objecttest {

inline std::string ObjectsPack() {
  return testsupport::SourcePath("tests/fixtures/game/objects");
}

// The map, in map pixels (y up): a cell's centre is where its object is born.
const float kCell = 64.0f;
inline float CellCentre(int index) {
  return index * kCell + kCell / 2;
}
const int kPlainStage = 3;
const int kWalkLevel = 1;  // the hero's row, one cell above the floor
const int kCoinColumn = 5;
const int kStockColumn = 7;
const int kCoinBrickColumn = 10;
const int kBrickColumn = 14;
const int kSwitchColumn = 18;
const int kCurrentColumn = 20;  // three columns wide, four rows high, from the walk row up
const int kSignColumn = 24;
const int kSwitchedCurrentColumn = 26;
const int kTeleporterColumn = 30;
const int kLandingColumn = 33;
const int kGoalColumn = 36;
// The hero's circle of 0.4 m on the floor's top (one cell).
const float kHeroOnFloor = kCell + 0.4f * kCell;

class ObjectStage : public ::testing::Test, public SpawnLines {
 protected:
  ObjectStage() : game(ObjectsPack()) {}

  void StartStage(int id) {
    ASSERT_TRUE(game.BootToMain());
    ASSERT_EQ(Stages()->newStage(id), 1);
    game.Frames(GStageMgr::kLoadFrames);
    ASSERT_TRUE(Stages()->isStageLoadSuccess());
    hero = dynamic_cast<CCharacterSprite*>(TSingleton<CSPCEngine>::Instance()->m_pSpc);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(BattleUILayer::sme, nullptr);
    ASSERT_TRUE(game.FramesUntil([this] { return hero->m_nStatus == STATUS_STAND; }, 60));
    ASSERT_TRUE(
        game.FramesUntil([this] { return !hero->m_pBody->IsAwake() && !hero->m_frameMove.running(); }, 200));
  }

  // Stage 3: the plain map, with the hero standing at the centre of column 2.
  void StartPlainStage() { StartStage(kPlainStage); }

  // Moves the hero's sprite (its body stays).
  void PlaceHero(float x, float y) { hero->set_coord(x, y); }

  static GStageMgr* Stages() { return TSingleton<GStageMgr>::Instance(); }
  static int Setting(const char* key) {
    return testsupport::GameHarness::WorldSetting().GetValueInt(gm::TStringBase<char>(key), -99);
  }
  static bool ResultShown() {
    return BattleStageResultLayer::sme && BattleStageResultLayer::sme->isVisible();
  }
  static emGameStageFinishResult Result() {
    return TSingleton<StageScoreClerk>::Instance()->getStageFinishResult();
  }
  // The first listed stage object of the subkind, or null.
  static CSprite* FindNpc(int job) {
    for (CSprite* sprite : CSpriteEngineCenter::npc) {
      if (sprite && sprite->m_nJob == job) return sprite;
    }
    return nullptr;
  }
  static int CountNpc(int job) { return CSpriteEngineCenter::npc.countJob(job); }

  // Holds a battle button, frame by frame, until cond holds (at most limit frames); then lets go.
  template <class Cond>
  bool HoldUntil(int tag, Cond cond, int limit) {
    engine::Node* button = testsupport::GameHarness::BattleButton(tag);
    if (!button) return false;
    const engine::Vec2 at = testsupport::GameHarness::CentreOf(button);
    game.TouchDown(1, at);
    const bool held = game.FramesUntil(cond, limit);
    game.TouchUp(1, at);
    return held;
  }
  bool WalkRightTo(float x, int limit = 400) {
    return HoldUntil(
        BattleUILayer::kTagRight, [this, x] { return hero->m_vPos.x >= x; }, limit);
  }

  // Sounds of that file played so far.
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

}  // namespace objecttest
