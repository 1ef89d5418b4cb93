// The hazard stage (stage 6 of the game's own pack, drawn by make_stage_maps.py): one spawn line of
// every scene hazard and the windmill switch between the hero start and the exit.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/App/G.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "support/GameHarness.h"

namespace {

const int kHazardStage = 6;
const int kSpawnFrames = 10;

bool IsHazardLine(const CLineData* line) {
  if (line->A_nType == TYPE_OGRE)
    return line->A_nJob >= JOB_SCENE_SCORESTAR && line->A_nJob <= JOB_SCENE_TOUCHDIE_ADD_DEFEND;
  return line->A_nType == TYPE_NPC && line->A_nJob == JOB_NPC_FENGCHE_SWITCH;
}

// The sprite a line made, looked up in the list of its kind.
CSprite* MadeBy(const CLineData* line) {
  const CSpriteEngine& list = line->A_nType == TYPE_NPC
                                  ? static_cast<const CSpriteEngine&>(CSpriteEngineCenter::npc)
                                  : static_cast<const CSpriteEngine&>(CSpriteEngineCenter::ogre);
  for (CSprite* sprite : list) {
    if (sprite && sprite->m_pLineData == line) return sprite;
  }
  return nullptr;
}

std::vector<CLineData*> HazardLines() {
  std::vector<CLineData*> lines;
  CSpriteObjectLines* store = TSingleton<CSpriteObjectLines>::Instance();
  for (int i = 0; i < store->getOneShotLineCount(); ++i) {
    if (IsHazardLine(store->getOneShotLine(i))) lines.push_back(store->getOneShotLine(i));
  }
  for (int i = 0; i < store->getLineCount(); ++i) {
    if (IsHazardLine(store->getLine(i))) lines.push_back(store->getLine(i));
  }
  return lines;
}

TEST(HazardStage, EveryHazardLineMakesItsSpriteInTheFirstFrames) {
  testsupport::GameHarness game;
  game.UseFrameSize(1280, 720);
  ASSERT_TRUE(game.BootToMain());
  ASSERT_EQ(TSingleton<GStageMgr>::Instance()->newStage(kHazardStage), 1);
  game.Frames(GStageMgr::kLoadFrames);
  ASSERT_TRUE(TSingleton<GStageMgr>::Instance()->isStageLoadSuccess());
  ASSERT_NE(TSingleton<CSPCEngine>::Instance()->m_pSpc, nullptr);

  const std::vector<CLineData*> lines = HazardLines();
  // One line of each: score, life and shield stars, mine, spike, squid, bumper, biter, turret,
  // windmill, moving wall, and the windmill's switch.
  std::map<int, int> perJob;
  for (const CLineData* line : lines) ++perJob[line->A_nJob];
  EXPECT_EQ(lines.size(), 12u);
  for (int job = JOB_SCENE_SCORESTAR; job <= JOB_SCENE_TOUCHDIE_ADD_DEFEND; ++job)
    EXPECT_EQ(perJob[job], 1) << job;
  EXPECT_EQ(perJob[JOB_NPC_FENGCHE_SWITCH], 1);

  game.FramesUntil(
      [&lines] {
        for (const CLineData* line : lines) {
          if (!MadeBy(line)) return false;
        }
        return true;
      },
      kSpawnFrames);
  for (const CLineData* line : lines) {
    CSprite* sprite = MadeBy(line);
    ASSERT_NE(sprite, nullptr) << line->A_TemplateName.c_str();
    EXPECT_EQ(sprite->m_nJob, line->A_nJob) << line->A_TemplateName.c_str();
    EXPECT_NE(sprite->m_pModel, nullptr) << line->A_TemplateName.c_str();
  }

  for (const std::string& text : game.log().Texts()) {
    // The windmill and the wall found their mask, route and model.
    EXPECT_EQ(text.find("stands inert"), std::string::npos) << text;
  }

  // Three seconds in (90 frames of the spawn clock) the stage's dialog line opens our dialog 2.
  EXPECT_EQ(TSingleton<G>::Instance()->getGamePlayingMode(), PLAYING_MODE_NORMAL);
  EXPECT_TRUE(game.FramesUntil(
      [] { return TSingleton<G>::Instance()->getGamePlayingMode() == PLAYING_MODE_DIALOG; }, 100));
  EXPECT_LE(CSpriteEngineCenter::iFrame, 92);
}

}  // namespace
