// Spawn lines read from map object groups, and the queries over the listed lines.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace {

using engine::tilemap::PropertyMap;
typedef gm::TStringBase<char> S;

// One singleton serves the whole test program, so lines listed by one test would still be there in
// the next. The fixture therefore empties it before and after each test.
CSpriteObjectLines* Lines() {
  return TSingleton<CSpriteObjectLines>::Instance();
}

class ObjectLinesTest : public ::testing::Test {
 protected:
  void SetUp() override { Lines()->destroyLines(); }
  void TearDown() override { Lines()->destroyLines(); }

  // Reads the objects as one object group; answers what the reader answered.
  int Load(const std::vector<PropertyMap>& objects) {
    // The group is built in memory, without the TMX parser, so a test controls the exact property
    // text the reader sees. It is local and gone when Load returns, while the tests go on reading
    // the lines it produced.
    engine::tilemap::TMXObjectGroupInfo info;
    info.name = "object";
    info.objects = objects;
    engine::tilemap::TMXObjectGroup group(info);
    return Lines()->LoadMonsterMap_TileObjects(&group);
  }
  // The one line one object makes (repeating or one-shot).
  CLineData* One(const PropertyMap& object) {
    // Emptying the lists first makes the new line the one at index 0. It also ends the use of a
    // line returned by an earlier call, so a test should not keep one across calls.
    Lines()->destroyLines();
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a pointer. The null return below covers the failure, which is why
    // callers check the pointer before reading it.
    EXPECT_EQ(Load({object}), 1);
    if (Lines()->getLineCount() + Lines()->getOneShotLineCount() != 1) return nullptr;
    return Lines()->getLineCount() ? Lines()->getLine(0) : Lines()->getOneShotLine(0);
  }
};

TEST_F(ObjectLinesTest, NullGroupReadsNothing) {
  EXPECT_EQ(Lines()->LoadMonsterMap_TileObjects(nullptr), 0);
  EXPECT_EQ(Lines()->getLineCount(), 0);
}

// Fixes what a line holds when the map says nothing. The step of 30 is in frames, one second at
// the 30 frames per second that SecondsToFrames uses, and the blood regions run from 0 to 1, the
// full range.
TEST_F(ObjectLinesTest, DefaultsOfAnObjectWithoutProperties) {
  CLineData* line = One({{"name", "plain"}, {"type", "whatever"}});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->nBornType, CLineData::BORN_TYPE_REPEAT);
  EXPECT_EQ(line->A_nType, 0);
  EXPECT_EQ(line->B_nTimeStep, 30);
  EXPECT_EQ(line->B_nNum, 0);
  EXPECT_EQ(line->bornConditon_DialogRefer, -1);
  EXPECT_EQ(line->bornConditon_DialogDeRefer, -1);
  EXPECT_EQ(line->bornConditon_SPCBloodRegion, vq::Vector3(0, 1, 0));
  EXPECT_EQ(line->bornConditon_BossBloodRegion, vq::Vector3(0, 1, 0));
  EXPECT_TRUE(line->A_ObjectName.empty());  // the object's "name" is not a line key
  EXPECT_EQ(line->pTileSprite, nullptr);
}

// Feeds one object with nearly every line key, as text, and checks each converted field. The
// "points" key has no check of its own; it is there beside the others and must not disturb them.
TEST_F(ObjectLinesTest, PropertyConversions) {
  CLineData* line = One({{"x", "128.9"},
                         {"y", "-64"},
                         {"width", "64"},
                         {"height", "32"},
                         {"A_ObjectGroup", "g1"},
                         {"A_ObjectName", "door"},
                         {"A_TemplateName", "Ememy0"},
                         {"A_nType", "TYPE_OGRE"},
                         {"A_nJob", "JOB_FISH_ENEMY_YELLY"},
                         {"B_nStartTime", "1.5"},
                         {"B_nEndTime", "10"},
                         {"B_nTimeStep", "2"},
                         {"B_nNum", "4"},
                         {"Dialog", "12,0,13"},
                         {"FinishHide", "1"},
                         {"HideCondition", "2"},
                         {"Route", "r1"},
                         {"Mask", "#"},
                         {"Value0", "v0"},
                         {"Value1", "v1"},
                         {"Tag", "t"},
                         {"bornCondition", "1"},
                         {"bornConditionDialog", "1"},
                         {"bornConditon_DialogRefer", "5"},
                         {"bornConditon_DialogDeRefer", "6"},
                         {"bornConditon_KillMonsterNum", "5"},
                         {"bornConditon_BossNum", "1"},
                         {"bornConditon_IgnoreLimitNum", "1"},
                         {"bornConditon_SPCLevel", "3"},
                         {"bornConditon_SPCBloodRegion", "20,50"},
                         {"bornConditon_BossBloodRegion", "30"},
                         {"ZOrderInBattleLayer", "7"},
                         {"TileObstructLayerMask", "6"},
                         {"b2dApplyForce", "5"},
                         {"points", "0,0 10,10"}});
  ASSERT_NE(line, nullptr);
  // Coordinates are cut to whole numbers: "128.9" becomes 128, not 129.
  EXPECT_EQ(line->x, 128);
  EXPECT_EQ(line->y, -64);
  EXPECT_EQ(line->width, 64);
  EXPECT_EQ(line->height, 32);
  // The rectangle is filled from the fields already cut, so its x is 128.0 and not 128.9.
  EXPECT_EQ(line->rect.x, 128.0f);
  EXPECT_EQ(line->rect.y, -64.0f);
  EXPECT_EQ(line->rect.width, 64.0f);
  EXPECT_EQ(line->rect.height, 32.0f);
  EXPECT_EQ(line->A_ObjectGroup, "g1");
  EXPECT_EQ(line->A_ObjectName, "door");
  EXPECT_EQ(line->A_TemplateName, "Ememy0");
  EXPECT_EQ(line->A_nType, TYPE_OGRE);
  EXPECT_EQ(line->A_nJob, JOB_FISH_ENEMY_YELLY);
  EXPECT_EQ(line->B_nStartTime, 30);  // a fraction is cut off before the seconds become frames
  EXPECT_EQ(line->B_nEndTime, 300);
  EXPECT_EQ(line->B_nTimeStep, 60);
  EXPECT_EQ(line->B_nNum, 4);
  // The count is asserted before the entries are read, so a short list ends the test instead of
  // being indexed past its end. The 0 in the middle of "12,0,13" has to survive as an entry of its
  // own.
  ASSERT_EQ(line->Dialog.count(), 3);
  EXPECT_EQ(line->Dialog[0], 12);
  EXPECT_EQ(line->Dialog[1], 0);
  EXPECT_EQ(line->Dialog[2], 13);
  EXPECT_EQ(line->FinishHide, 1);
  EXPECT_EQ(line->HideCondition, 2);
  EXPECT_EQ(line->Route, "r1");
  EXPECT_EQ(line->Mask, "#");
  EXPECT_EQ(line->Value0, "v0");
  EXPECT_EQ(line->Value1, "v1");
  EXPECT_EQ(line->Tag, "t");
  EXPECT_EQ(line->bornCondition, 1);
  EXPECT_EQ(line->bornConditionDialog, 1);
  EXPECT_EQ(line->bornConditon_DialogRefer, 5);
  EXPECT_EQ(line->bornConditon_DialogDeRefer, 6);
  EXPECT_EQ(line->bornConditon_KillMonsterNum, 5);
  EXPECT_EQ(line->bornConditon_BossNum, 1);
  EXPECT_EQ(line->bornConditon_IgnoreLimitNum, 1);
  EXPECT_EQ(line->bornConditon_SPCLevel, 3);
  // The map gives blood regions in percent, lower bound first: "20,50" becomes x 0.2 and y 0.5.
  // The expected values repeat the multiplication by 0.01f, so they carry the same float rounding.
  EXPECT_EQ(line->bornConditon_SPCBloodRegion, vq::Vector3(20 * 0.01f, 50 * 0.01f, 0));
  // One number: a region no boss can meet.
  EXPECT_EQ(line->bornConditon_BossBloodRegion, vq::Vector3(30 * 0.01f, 0, 0));
  EXPECT_EQ(line->ZOrderInBattleLayer, 7);
  EXPECT_EQ(line->TileObstructLayerMask, 6);
  // A single number sets only the x part of the force; y and z stay 0.
  EXPECT_EQ(line->vForce, vq::Vector3(5, 0, 0));
}

// The born type goes by the text, not by a number or a truth word. Exactly "0" is repeating, while
// "false" and " 0" both make a one-shot line. An object marked invalid makes no line at all, so
// the born type in its row is not looked at.
TEST_F(ObjectLinesTest, BornTypeAndValidity) {
  struct Case {
    PropertyMap object;
    int lines;     // lines made
    int bornType;  // of the line, when one is made
  };
  const Case cases[] = {
      {{{"A_bBornTypeSet", "0"}}, 1, CLineData::BORN_TYPE_REPEAT},
      {{{"A_bBornTypeSet", "1"}}, 1, CLineData::BORN_TYPE_ONESHOT},
      {{{"A_bBornTypeSet", "false"}}, 1, CLineData::BORN_TYPE_ONESHOT},
      {{{"A_bBornTypeSet", " 0"}}, 1, CLineData::BORN_TYPE_ONESHOT},
      {{{"A_bBornTypeSet", ""}}, 1, CLineData::BORN_TYPE_REPEAT},  // an empty value is skipped
      {{{"Value0", "x"}}, 1, CLineData::BORN_TYPE_REPEAT},
      {{{"system_isValidObject", "0"}}, 0, 0},
      {{{"system_isValidObject", "1"}}, 1, CLineData::BORN_TYPE_REPEAT},
  };
  for (const Case& c : cases) {
    // Each case object holds a single property, so its first entry names the whole case in a
    // failure message.
    SCOPED_TRACE(c.object.begin()->first + "=" + c.object.begin()->second);
    Lines()->destroyLines();
    Load({c.object});
    ASSERT_EQ(Lines()->getLineCount() + Lines()->getOneShotLineCount(), c.lines);
    if (c.lines) {
      CLineData* line = Lines()->getLineCount() ? Lines()->getLine(0) : Lines()->getOneShotLine(0);
      EXPECT_EQ(line->nBornType, c.bornType);
    }
  }
}

// The second object would show values left over from the first if the reader reused a line. Its
// empty Value0 is skipped rather than stored, so "first" would remain visible there, as would the
// one Dialog entry.
TEST_F(ObjectLinesTest, EveryObjectStartsFromTheDefaults) {
  Load({{{"Value0", "first"}, {"Dialog", "3"}}, {{"Value0", ""}}});
  ASSERT_EQ(Lines()->getLineCount(), 2);
  EXPECT_EQ(Lines()->getLine(0)->Value0, "first");
  EXPECT_TRUE(Lines()->getLine(1)->Value0.empty());
  EXPECT_EQ(Lines()->getLine(1)->Dialog.count(), 0);
  EXPECT_NE(Lines()->getLine(0)->getId(), Lines()->getLine(1)->getId());
}

// Seconds become frames by multiplying by 30, and the result stops at the int limits instead of
// wrapping. INT_MAX / 30 is 71582788, whose product 2147483640 still fits; one second more gives
// 2147483670, which does not, so INT_MAX is expected. The negative side mirrors this.
TEST_F(ObjectLinesTest, SecondsFromTheMapSaturate) {
  EXPECT_EQ(CLineData::SecondsToFrames(2), 60);
  EXPECT_EQ(CLineData::SecondsToFrames(-3), -90);
  EXPECT_EQ(CLineData::SecondsToFrames(INT_MAX / 30), INT_MAX / 30 * 30);
  EXPECT_EQ(CLineData::SecondsToFrames(INT_MAX / 30 + 1), INT_MAX);
  EXPECT_EQ(CLineData::SecondsToFrames(INT_MIN / 30 - 1), INT_MIN);
  // Two places can overflow. 99999999999 is already too large for an int when the text is read,
  // while 80000000 fits and only passes the limit as 2400000000 frames. Both must end at the limit
  // with the right sign.
  CLineData* line =
      One({{"B_nStartTime", "99999999999"}, {"B_nTimeStep", "-99999999999"}, {"B_nEndTime", "80000000"}});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->B_nStartTime, INT_MAX);
  EXPECT_EQ(line->B_nTimeStep, INT_MIN);
  EXPECT_EQ(line->B_nEndTime, INT_MAX);
}

TEST_F(ObjectLinesTest, AStepOfZeroOrBelowIsListedAndLoggedOnce) {
  // The capture has to exist before Load, since the messages are logged while the objects are
  // being read.
  engine::log::Capture capture;
  Load({{{"A_ObjectName", "stuck"},
         {"A_nType", "TYPE_OGRE"},
         {"A_nJob", "JOB_FISH_ENEMY_YELLY"},
         {"B_nTimeStep", "abc"},
         {"B_nNum", "3"},
         {"x", "64"},
         {"y", "128"}},
        {{"A_ObjectName", "back"},
         {"A_nType", "TYPE_OGRE"},
         {"A_nJob", "JOB_FISH_ENEMY_YELLY"},
         {"B_nTimeStep", "-1"},
         {"B_nNum", "2"}},
        // A one-shot line never uses its step.
        {{"A_bBornTypeSet", "1"}, {"B_nTimeStep", "0"}}});
  ASSERT_EQ(Lines()->getLineCount(), 2);
  // Text that is no number reads as 0, so "abc" gives a step of 0 and not the default of 30.
  EXPECT_EQ(Lines()->getLine(0)->B_nTimeStep, 0);
  // Lines that never fire stay listed and still count in the totals: 3 + 2 = 5. Code waiting for
  // that total to be born has to reckon with this.
  EXPECT_EQ(Lines()->getAllSpriteAmountInAllLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY), 5);
  // Exactly two messages: one for each repeating line, none for the one-shot line with step 0. The
  // step is logged in frames, so "-1" second appears as -30.
  EXPECT_EQ(capture.Lines().size(), 2u);
  EXPECT_TRUE(capture.Has(
      "spawn line stuck (kind 6, subkind 20, at 64,128): time step 0 is not above 0, it never fires"));
  EXPECT_TRUE(capture.Has(
      "spawn line back (kind 6, subkind 20, at 0,0): time step -30 is not above 0, it never fires"));
}

// Lines built by hand are given over to the lists, so the test deletes none of them. The null call
// must change nothing, which the counts of one line per list confirm. The odd line is not read
// again once it has been handed in.
TEST_F(ObjectLinesTest, AddLineData) {
  Lines()->addLineData(nullptr);
  CLineData* repeating = new CLineData();
  // Only x and width are set here, not rect; addLineData itself has to copy them into the
  // rectangle that is checked below.
  repeating->x = 10;
  repeating->width = 20;
  CLineData* oneShot = new CLineData();
  oneShot->nBornType = CLineData::BORN_TYPE_ONESHOT;
  CLineData* odd = new CLineData();
  odd->nBornType = 3;
  engine::log::Capture capture;
  Lines()->addLineData(repeating);
  Lines()->addLineData(oneShot);
  Lines()->addLineData(odd);  // owned by no list: dropped, and said so
  EXPECT_EQ(Lines()->getLineCount(), 1);
  EXPECT_EQ(Lines()->getOneShotLineCount(), 1);
  EXPECT_EQ(repeating->rect.x, 10.0f);
  EXPECT_EQ(repeating->rect.width, 20.0f);
  EXPECT_EQ(capture.Count("spawn line : born type 3 is neither repeating nor one-shot, dropped"), 1);
}

// Lines of kind 6, subkind 20 ("Ememy"), in the order repeating, one-shot, repeating.
TEST_F(ObjectLinesTest, QueriesOverBothLists) {
  Load({{{"A_nType", "TYPE_OGRE"}, {"A_nJob", "JOB_FISH_ENEMY_YELLY"}, {"B_nNum", "3"}, {"Tag", "a"}},
        {{"A_nType", "TYPE_OGRE"}, {"A_nJob", "JOB_FISH_ENEMY_YELLY"}, {"A_bBornTypeSet", "1"}, {"Tag", "b"}},
        {{"A_nType", "TYPE_OGRE"}, {"A_nJob", "JOB_FISH_ENEMY_YELLY"}, {"B_nNum", "2"}, {"Tag", "b"}},
        {{"A_nType", "TYPE_OGRE"}, {"A_nJob", "JOB_FISH_ENEMY_SHIFUYU"}, {"B_nNum", "9"}},
        {{"A_nType", "TYPE_TRANS"},
         {"A_nJob", "JOB_TRANSFER_PASS"},
         {"Value0", "map2"},
         {"A_bBornTypeSet", "1"}},
        {{"A_nType", "TYPE_NPC"}, {"Value0", "map2"}}});
  CLineData* r0 = Lines()->getLine(0);
  CLineData* r1 = Lines()->getLine(1);
  CLineData* o0 = Lines()->getOneShotLine(0);

  // The result is held by reference, so its contents must be checked before the next query is
  // made.
  CSpriteObjectLines::LineArray& all = Lines()->getJobLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY);
  ASSERT_EQ(all.count(), 3);
  EXPECT_EQ(all[0], r0);
  EXPECT_EQ(all[1], r1);
  EXPECT_EQ(all[2], o0);  // repeating lines come first

  CSpriteObjectLines::LineArray& tagged = Lines()->getJobLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY, S("b"));
  EXPECT_EQ(&tagged, &all);  // one shared result: the second query replaced the first
  ASSERT_EQ(tagged.count(), 2);
  EXPECT_EQ(tagged[0], r1);
  EXPECT_EQ(tagged[1], o0);

  // The one-shot line counts with its B_nNum of 0, although it makes a sprite.
  EXPECT_EQ(Lines()->getAllSpriteAmountInAllLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY), 5);
  // Born sprites add up over both lists: 2 + 0 + 1 = 3, and waiting is 5 - 3 = 2. The one-shot
  // line adds -1 to the waiting sum, as its B_nNum is 0; cutting each line off at 0 would give 3
  // instead.
  r0->nBornNum = 2;
  o0->nBornNum = 1;
  EXPECT_EQ(Lines()->getAllBornedSpriteAmountInAllLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY), 3);
  EXPECT_EQ(Lines()->getAllWaitedSpriteAmountInAllLineData(TYPE_OGRE, JOB_FISH_ENEMY_YELLY), 2);
  // JOB_NONE is matched like any other subkind and is no wildcard. No line of this kind has it, so
  // the total is 0.
  EXPECT_EQ(Lines()->getAllSpriteAmountInAllLineData(TYPE_OGRE, JOB_NONE), 0);

  // The teleporter is a one-shot line, so the search has to look beyond the repeating list.
  CLineData* trans = Lines()->findTransLineDataToMap(S("map2"));
  ASSERT_NE(trans, nullptr);
  EXPECT_EQ(trans->A_nType, TYPE_TRANS);  // the kind-5 line with the same Value0 is not a teleporter
  EXPECT_EQ(Lines()->findTransLineDataToMap(S("map3")), nullptr);
}

// Two lines of 2000000000 make 4000000000, past INT_MAX, so the sum must stop at the limit rather
// than wrap to a negative count. The objects give no A_nJob, and the lines are then found under
// JOB_NONE. The negative pair does the same at INT_MIN, under another kind so that the two sums
// stay apart.
TEST_F(ObjectLinesTest, TotalsSaturate) {
  Load({{{"A_nType", "TYPE_OGRE"}, {"B_nNum", "2000000000"}},
        {{"A_nType", "TYPE_OGRE"}, {"B_nNum", "2000000000"}},
        {{"A_nType", "TYPE_NPC"}, {"B_nNum", "-2000000000"}},
        {{"A_nType", "TYPE_NPC"}, {"B_nNum", "-2000000000"}}});
  EXPECT_EQ(Lines()->getAllSpriteAmountInAllLineData(TYPE_OGRE, JOB_NONE), INT_MAX);
  EXPECT_EQ(Lines()->getAllWaitedSpriteAmountInAllLineData(TYPE_OGRE, JOB_NONE), INT_MAX);
  EXPECT_EQ(Lines()->getAllSpriteAmountInAllLineData(TYPE_NPC, JOB_NONE), INT_MIN);
}

// The map reader's objects reach the line as Tiled wrote them, with y turned to the lower-left corner.
TEST_F(ObjectLinesTest, ObjectsOfARealMap) {
  // Runs the whole path from TMX text through the parser and the object group to the line. The
  // second object is marked invalid, so the map holds two objects but must give one line.
  const std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"10\" "
      "height=\"12\" "
      "tilewidth=\"64\" tileheight=\"64\" infinite=\"0\">\n"
      " <objectgroup id=\"2\" name=\"objectOgreNormal\">\n"
      "  <object id=\"1\" name=\"fish\" x=\"192\" y=\"576\" width=\"64\" height=\"64\">\n"
      "   <properties>\n"
      "    <property name=\"A_nType\" value=\"TYPE_OGRE\"/>\n"
      "    <property name=\"A_nJob\" value=\"JOB_FISH_ENEMY_YELLY\"/>\n"
      "    <property name=\"A_bBornTypeSet\" value=\"0\"/>\n"
      "    <property name=\"B_nNum\" type=\"int\" value=\"3\"/>\n"
      "    <property name=\"B_nStartTime\" type=\"int\" value=\"3\"/>\n"
      "    <property name=\"B_nTimeStep\" type=\"int\" value=\"1\"/>\n"
      "   </properties>\n"
      "  </object>\n"
      "  <object id=\"2\" x=\"0\" y=\"0\" width=\"64\" height=\"64\">\n"
      "   <properties><property name=\"system_isValidObject\" type=\"int\" value=\"0\"/></properties>\n"
      "  </object>\n"
      " </objectgroup>\n"
      "</map>\n";
  std::unique_ptr<engine::tilemap::TMXMapInfo> map = engine::tilemap::ParseTMX(tmx, "inline.tmx");
  ASSERT_TRUE(map);
  ASSERT_EQ(map->objectGroups.size(), 1u);
  engine::tilemap::TMXObjectGroup group(map->objectGroups[0]);
  // The reader answers with the number of lines made, not of objects seen: 1 here, out of 2.
  ASSERT_EQ(Lines()->LoadMonsterMap_TileObjects(&group), 1);
  ASSERT_EQ(Lines()->getLineCount(), 1);
  CLineData* line = Lines()->getLine(0);
  EXPECT_EQ(line->x, 192);
  // 12 rows of 64: the object's bottom edge at 576 + 64 from the top is 768 - 640 = 128 from the bottom.
  EXPECT_EQ(line->y, 128);
  // Typed integer properties go through the same conversion as plain text: 3 seconds become 90
  // frames and 1 second becomes 30.
  EXPECT_EQ(line->B_nStartTime, 90);
  EXPECT_EQ(line->B_nTimeStep, 30);
  EXPECT_EQ(line->B_nNum, 3);
}

}  // namespace
