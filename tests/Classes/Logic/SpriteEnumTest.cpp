/*
 * Checks the five lookups that turn names from data files into numbers, including the fallback
 * each one gives for a text it does not know.
 */
#include <gtest/gtest.h>

#include "Classes/Logic/SpriteEnum.h"

namespace {

typedef gm::TStringBase<char> S;

// One text with the result expected from each of the five lookups.
struct Case {
  const char* text;
  int type, job, camp, bufferType, bufferJob;
};

TEST(SpriteEnumTest, NamesAndUnknownTexts) {
  const Case cases[] = {
      {"", 1, 0, -1, 1, 1},
      {"TYPE_OGRE", 6, 0, -1, 1, 1},
      {"type_ogre", 1, 0, -1, 1, 1},
      {"TYPE_OGRE ", 1, 0, -1, 1, 1},
      {"6", 1, 0, -1, 1, 1},
      {"TYPE_UNBODIED_PARTICLE", 14, 0, -1, 1, 1},
      {"JOB_NPC_FENGCHE_SWITCH", 1, 1004, -1, 1, 1},
      {"JOB_NPC_INFECTION", 1, 1003, -1, 1, 1},
      {"JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN", 1, 1022, -1, 1, 1},
      {"JOB_NONE", 1, 0, -1, 1, 1},
      {"CAMP_FRIEND", 1, 0, 0, 1, 1},
      {"CAMP_ENEMY", 1, 0, 1, 1, 1},
      {"BUFFER_TYPE_NONE", 1, 0, -1, 0, 1},
      {"BUFFER_TYPE_OOP", 1, 0, -1, 1, 1},
      {"BUFFER_TYPE_REVERSEDIRECTION", 1, 0, -1, 2, 1},
      {"BUFFER_TYPE_LIUBIANDUN", 1, 0, -1, 4, 1},
      {"BUFFER_JOB_NONE", 1, 0, -1, 1, 0},
  };
  // Each text goes through all five lookups, so a name known to one must give the fallback in the
  // others: type 1, job 0, camp -1, buffer type 1 and buffer job 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SPRITE::getType(S(c.text)), c.type);
    EXPECT_EQ(SPRITE::getJob(S(c.text)), c.job);
    EXPECT_EQ(SPRITE::getCamp(S(c.text)), c.camp);
    EXPECT_EQ(SPRITE::getSpriteBufferType(S(c.text)), c.bufferType);
    EXPECT_EQ(SPRITE::getSpriteBufferJob(S(c.text)), c.bufferJob);
  }
}

// Both texts are 11 characters long with the NUL counted. A comparison that stopped at the NUL
// would return 6 and 1 instead of the fallbacks.
TEST(SpriteEnumTest, ANulInsideTheTextNeverMatchesTheShorterName) {
  EXPECT_EQ(SPRITE::getType(S("TYPE_OGRE\0x", 11)), 1);
  EXPECT_EQ(SPRITE::getCamp(S("CAMP_ENEMY\0", 11)), -1);
}

}  // namespace
