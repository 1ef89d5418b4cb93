// The windmill switch on the plain stage: its start state, one flip per approach of the hero, and
// the windmills of its group paused and resumed (others left alone).

#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "Classes/Sprite/CNPCSpriteFengCheSwitch.h"
#include "HazardsFixture.h"
#include "Ombrix/ombrix2d/gmModel2d.h"

namespace {

using hazardtest::CellCentre;
using hazardtest::HazardStage;

class FengCheSwitch : public HazardStage {
 protected:
  void SetUp() override {
    HazardStage::SetUp();
    Template("mill", JOB_SCENE_FENGCHE, 0);
    Mask("bar", 64, 8, [](float x, float) { return x > 0.0f; });
  }
  CMonsterSceneFengChe* Mill(const char* group, int column) {
    CLineData* line = NewLine(TYPE_OGRE, JOB_SCENE_FENGCHE, "mill", CellCentre(column), CellCentre(5));
    line->Mask = "bar";
    line->Value0 = "#";
    line->Value1 = "3";
    line->A_ObjectGroup = group;
    return dynamic_cast<CMonsterSceneFengChe*>(Spawn(line));
  }
  CNPCSpriteFengCheSwitch* Switch(const char* group, const char* start, int column) {
    CLineData* line =
        NewLine(TYPE_NPC, JOB_NPC_FENGCHE_SWITCH, "CurrentSwitch", CellCentre(column), CellCentre(1));
    line->Value0 = start;
    line->A_ObjectGroup = group;
    return dynamic_cast<CNPCSpriteFengCheSwitch*>(Spawn(line));
  }
  // Whether the blades turn over a few frames.
  bool Turning(CMonsterSceneFengChe* mill) {
    const float r = mill->m_pModel->getRotation();
    game.Frames(3);
    return mill->m_pModel->getRotation() != r;
  }
  // One logic frame of the switch with the hero at its home, or far away.
  void Press(CNPCSpriteFengCheSwitch* sw) {
    PlaceHero(sw->m_vHomePos.x, sw->m_vHomePos.y);
    Step(sw);
  }
  void Leave(CNPCSpriteFengCheSwitch* sw) {
    PlaceHero(sw->m_vHomePos.x + 51.0f, sw->m_vHomePos.y);
    Step(sw);
  }
};

TEST_F(FengCheSwitch, StartStateFromValue0) {
  struct Case {
    const char* text;
    bool on;
  } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"1", false}, {"", false}, {"false", false}};
  int column = 6;
  for (const Case& c : cases) {
    CNPCSpriteFengCheSwitch* sw = Switch("", c.text, column++);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->m_bSwitchOn, c.on) << c.text;
  }
}

TEST_F(FengCheSwitch, EachApproachFlipsItOnceAndPausesOrResumesItsGroup) {
  CMonsterSceneFengChe* mine = Mill("fc", 12);
  CMonsterSceneFengChe* other = Mill("other", 15);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(other, nullptr);
  CNPCSpriteFengCheSwitch* sw = Switch("fc", "true", 6);
  ASSERT_NE(sw, nullptr);
  Step(sw);  // the first frame only counts
  EXPECT_TRUE(Turning(mine));

  Press(sw);
  EXPECT_FALSE(sw->m_bSwitchOn);
  Press(sw);  // staying near does not flip it again
  EXPECT_FALSE(sw->m_bSwitchOn);
  EXPECT_FALSE(Turning(mine));
  EXPECT_TRUE(Turning(other));

  Leave(sw);
  EXPECT_FALSE(sw->m_bSwitchOn);
  Press(sw);
  EXPECT_TRUE(sw->m_bSwitchOn);
  EXPECT_TRUE(Turning(mine));
  EXPECT_GE(Played(CNPCSpriteFengCheSwitch::kSwitchSound), 2);
}

TEST_F(FengCheSwitch, HeroJustOutOfReachDoesNotPressIt) {
  CNPCSpriteFengCheSwitch* sw = Switch("fc", "true", 6);
  Step(sw);
  Leave(sw);
  EXPECT_TRUE(sw->m_bSwitchOn);
  PlaceHero(sw->m_vHomePos.x + 50.0f, sw->m_vHomePos.y);
  Step(sw);
  EXPECT_FALSE(sw->m_bSwitchOn);
}

}  // namespace
