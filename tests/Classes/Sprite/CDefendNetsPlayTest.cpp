// The nets in play on Turtle Bay (stage 8 of the game's own pack): the hero starts on the floor at
// the left and the bay's friendly fish come in from above and to its right. The fish swim to the
// hero and must be caught around it wherever it goes, and a held fish shoots the enemy in front of
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/App/G.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "Classes/Sprite/CMonsterFishFriendShoot.h"
#include "Classes/Sprite/CMonsterPombleDaTou.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/SpawnLines.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

const int kBay = 8;
const float kCell = 64.0f;
const int kRightSite = 3;    // the inner site of direction 3: right of the hero, lower half
const int kTalkFrames = 16;  // between taps on the dialog screen

CDefendNets& Nets() {
  return TSingleton<CSPCEngine>::Instance()->m_nets;
}

class TurtleBay : public ::testing::Test {
 protected:
  void SetUp() override {
    game.UseFrameSize(GameHarness::kDesignWidth, GameHarness::kDesignHeight);
    ASSERT_TRUE(game.BootToMain());
    ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(kBay), 1);
    game.Frames(GStageMgr::kLoadFrames);
    ASSERT_TRUE(TSingleton<GStageMgr>::Instance()->isStageLoadSuccess());
    hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(game.FramesUntil([this] { return hero->m_nStatus == STATUS_STAND; }, 60));
    ASSERT_FALSE(InDialog());
  }

  static bool InDialog() { return TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG; }

  // Frames until cond holds, at most limit of them; the old turtle's dialogs are talked through as a
  // player would (a tap now and then, yes to its question), and their frames count too.
  template <class Cond>
  bool PlayUntil(Cond cond, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (cond()) return true;
      if (InDialog() && i % kTalkFrames == 0) {
        NPCDialogLayer* screen = NPCDialogLayer::sme;
        if (screen && screen->m_pYesButton && screen->m_pYesButton->isVisible()) {
          game.TapCentreOf(screen->m_pYesButton);
        } else {
          game.Tap(engine::Vec2(GameHarness::kDesignWidth / 2.0f, GameHarness::kDesignHeight / 2.0f));
        }
      }
      game.Frame();
    }
    return cond();
  }

  vq::Vector3 SitePoint(int site) const {
    const vq::Vector3& offset = Nets().m_arrSiteOffset[site];
    return vq::Vector3(hero->m_vPos.x + offset.x, hero->m_vPos.y + offset.y, 0.0f);
  }

  // One more frame: every fish held before it sits on its site (a fish caught in a frame stays
  // where it was caught until the next), and every offered site lies around the hero where it is.
  void FrameAndExpectNetsAroundTheHero() {
    CSprite* before[CDefendNets::kSites];
    std::copy(Nets().m_arrCatched, Nets().m_arrCatched + CDefendNets::kSites, before);
    game.Frame();
    const CDefendNets& nets = Nets();
    for (int site = 0; site < CDefendNets::kSites; ++site) {
      CSprite* fish = nets.m_arrCatched[site];
      if (!fish || fish != before[site]) continue;
      SCOPED_TRACE("held in site " + std::to_string(site));
      EXPECT_FLOAT_EQ(fish->m_vPos.x, SitePoint(site).x);
      EXPECT_FLOAT_EQ(fish->m_vPos.y, SitePoint(site).y);
    }
    for (const vq::Vector3& entry : nets.m_arrFreeSites) {
      const int site = static_cast<int>(entry.z);
      SCOPED_TRACE("free site " + std::to_string(site));
      EXPECT_FLOAT_EQ(entry.x, SitePoint(site).x);
      EXPECT_FLOAT_EQ(entry.y, SitePoint(site).y);
    }
  }

  // An object of the running stage made from a new line born at (x, y), as the spawner makes it.
  static CSprite* Spawn(int job, const char* tpl, float x, float y) {
    CLineData* line = new CLineData();
    line->x = static_cast<int>(std::lround(x - kCell / 2));
    line->y = static_cast<int>(std::lround(y - kCell / 2));
    line->A_nType = TYPE_OGRE;
    line->A_nJob = job;
    line->A_TemplateName = tpl;
    line->B_nNum = 1;
    line->Route = "#";
    TSingleton<CSpriteObjectLines>::Instance()->addLineData(line);
    return SpawnLines::Spawn(line);
  }

  static int FishShots() {
    int n = 0;
    for (CSprite* sprite : CSpriteEngineCenter::attack) {
      const CTemplateOgre* tpl = sprite ? dynamic_cast<const CTemplateOgre*>(sprite->getTemplate()) : nullptr;
      n += tpl && tpl->mName_En == "Bubble Shot";
    }
    return n;
  }

  GameHarness game;
  CSprite* hero = nullptr;
};

TEST_F(TurtleBay, TheBaysFishAreCaughtAroundTheStandingHeroAndGoAlongWhenItWalks) {
  // The bay's friendly fish swim up to the standing hero: the nets take them.
  ASSERT_TRUE(PlayUntil([] { return !InDialog() && Nets().getCatchedFishNum() >= 2; }, 400));
  FrameAndExpectNetsAroundTheHero();
  for (CSprite* fish : Nets().m_arrCatched) {
    if (fish) {
      EXPECT_EQ(fish->m_nJob, JOB_FISH_FRIEND_SHOOT);
    }
  }

  // Two cells to the right: the held fish and the free sites come along.
  const float start = hero->m_vPos.x;
  engine::Node* right = GameHarness::BattleButton(BattleUILayer::kTagRight);
  ASSERT_NE(right, nullptr);
  game.TouchDown(1, GameHarness::CentreOf(right));
  ASSERT_TRUE(PlayUntil([this, start] { return !InDialog() && hero->m_vPos.x > start + 2 * kCell; }, 240));
  game.TouchUp(1, GameHarness::CentreOf(right));
  EXPECT_GE(Nets().getCatchedFishNum(), 2);
  FrameAndExpectNetsAroundTheHero();
}

TEST_F(TurtleBay, AFishBornOnASiteIsCaughtInItsFirstFrameAndShootsTheWalkerInFront) {
  // A friendly fish born on the inner site right of the hero, a walker on the floor beyond it.
  const vq::Vector3 site = SitePoint(kRightSite);
  auto* fish =
      dynamic_cast<CMonsterFishFriendShoot*>(Spawn(JOB_FISH_FRIEND_SHOOT, "BlueFish", site.x, site.y));
  ASSERT_NE(fish, nullptr);
  auto* walker =
      dynamic_cast<CMonsterPombleDaTou*>(Spawn(71, "Ememy0", hero->m_vPos.x + 3 * kCell, hero->m_vPos.y));
  ASSERT_NE(walker, nullptr);
  const int full = walker->m_pProperty->m_nCurHP;
  ASSERT_EQ(FishShots(), 0);

  game.Frame();
  ASSERT_EQ(Nets().m_arrCatched[kRightSite], fish);
  EXPECT_TRUE(fish->m_bCatchedByNet);
  EXPECT_TRUE(fish->m_bAttackWhenCatched);

  // The held fish shoots away from the hero; its bubble strikes the walker.
  EXPECT_TRUE(game.FramesUntil([] { return FishShots() > 0; }, 5));
  EXPECT_TRUE(game.FramesUntil([walker, full] { return walker->m_pProperty->m_nCurHP < full; }, 30));
  EXPECT_EQ(Nets().m_arrCatched[kRightSite], fish);
}

}  // namespace
