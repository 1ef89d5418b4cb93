/*
 * Checks the two text formats exchanged with the server. GNetEvent collects name=value fields
 * joined by "&" into a request body, and GNetResponseDataParaser splits an answer at "|" into
 * name:value pairs that can be read by name or by position. The tests compare exact strings, so
 * they fix field order, number formatting and the results for refused, absent or empty data.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Net/GNetEvent.h"
#include "Classes/Net/GNetResponseDataParaser.h"

namespace {

typedef gm::TStringBase<char> S;

TEST(GNetEventTest, BodyIsTheHeadAndEveryFieldInOrderAsTheyStand) {
  GNetEvent login;
  login.setEventID(1);
  login.setHeadParam();
  login.addParam(S("Index"), 0);
  EXPECT_STREQ("EventId=1&Index=0", login.getParams().c_str());

  // Without setHeadParam the first field still brings the EventId head with it, and calling it
  // beforehand, as above, does not double the head.
  GNetEvent rank;
  rank.setEventID(150);
  rank.addParam(S("a"), 5);
  rank.addParam(S("b"), 7);
  rank.addParam(S("f"), 1.5f);
  // No escaping: spaces, "+", "/" and UTF-8 go out byte for byte.
  rank.addParam(S("who"), S("Ann Lee+1/\xE5\xA5\xBD"));
  EXPECT_STREQ("EventId=150&a=5&b=7&f=1.500000&who=Ann Lee+1/\xE5\xA5\xBD", rank.getParams().c_str());
  EXPECT_STREQ("150", rank.getEventIDString().c_str());
  EXPECT_TRUE(rank.getRefusedField().empty());

  // An ID alone makes no body; the head appears only with setHeadParam or a field.
  GNetEvent bare;
  bare.setEventID(110);
  EXPECT_TRUE(bare.getParams().empty());
  EXPECT_STREQ("110", bare.getEventIDString().c_str());

  rank.setUrl(S("script_event_receiver_stage"));
  // Clearing resets the numeric ID and the body but keeps the ID string and the URL, so a reused
  // event needs setEventID again.
  rank.clear();
  EXPECT_EQ(0, rank.getEventID());
  EXPECT_TRUE(rank.getParams().empty());
  EXPECT_STREQ("150", rank.getEventIDString().c_str());
  EXPECT_STREQ("script_event_receiver_stage", rank.getUrl().c_str());
}

// Since nothing is escaped, "a&Password=x" would read as two fields. The offending field is
// dropped, its name is kept for the caller, and fields added earlier stay in the body.
TEST(GNetEventTest, AFieldThatWouldChangeTheFormIsLeftOutAndRefusesTheEvent) {
  const char* const bad[] = {"a&Password=x", "a=b", "100%", "line\nbreak", "tab\there", "del\x7F"};
  for (const char* value : bad) {
    GNetEvent event;
    event.setEventID(100);
    event.addParam(S("Username"), S("ann"));
    event.addParam(S("Password"), S(value));
    EXPECT_STREQ("EventId=100&Username=ann", event.getParams().c_str()) << value;
    EXPECT_STREQ("Password", event.getRefusedField().c_str()) << value;
  }
  GNetEvent badName;
  badName.setEventID(1);
  badName.addParam(S("x=y"), 1);
  // A refused first field leaves not even the head behind.
  EXPECT_TRUE(badName.getParams().empty());
  EXPECT_FALSE(badName.getRefusedField().empty());
}

TEST(GNetResponseDataParaserTest, ReadsNamesAndValuesByTheTable) {
  struct Case {
    const char* body;
    const char* name;
    const char* byName;
    int index;
    const char* byIndex;
    int count;
  } cases[] = {
      {"version:4|tuijian0:x,1,2,y", "tuijian0", "x,1,2,y", 1, "x,1,2,y", 2},
      {"version:4|tuijian0:x,1,2,y", "version", "4", 2, "", 2},
      // Three fields: ignored; a bare name has an empty value; ":" alone is ignored.
      {"a:b:c|flag|:", "flag", "", 0, "", 1},
      {"a:b:c|flag|:", "a", "", 1, "", 1},
      // A repeated name keeps its last value by name and every value by index.
      {"x:1|x:2", "x", "2", 0, "1", 2},
      {"ErrorString:busy|EventId:120", "ErrorString", "busy", 1, "120", 2},
  };
  // Positions count accepted pairs only: in "a:b:c|flag|:" the first record is skipped, so flag
  // has index 0 and the count is 1.
  for (const Case& c : cases) {
    GNetResponseDataParaser parser;
    parser.setResponseData(S(c.body));
    EXPECT_STREQ(c.byName, parser.getDataValue(S(c.name)).c_str()) << c.body;
    EXPECT_STREQ(c.byIndex, parser.getDataValue(c.index).c_str()) << c.body;
    EXPECT_EQ(c.count, parser.getDataCount()) << c.body;
    EXPECT_STREQ(c.body, parser.getResponseData().c_str());
  }
}

TEST(GNetResponseDataParaserTest, NumbersAndDefaults) {
  GNetResponseDataParaser parser;
  parser.setEventID(120);
  parser.setResponseData(S("version:4|flag|f:2.75|EventId:120|ErrorString:no"));
  EXPECT_EQ(120, parser.getEventID());
  EXPECT_EQ(4, parser.getDataInt(S("version"), 0));
  // A name with an empty value gives the default, just like a missing name or an index past the
  // end.
  EXPECT_EQ(7, parser.getDataInt(S("flag"), 7));
  EXPECT_EQ(7, parser.getDataInt(S("missing"), 7));
  EXPECT_EQ(-1, parser.getDataInt(99, -1));
  EXPECT_EQ(4, parser.getDataInt(0, -1));
  // Only the whole part survives: 2.75 reads as 2, by name and by index.
  EXPECT_FLOAT_EQ(2.0f, parser.getDataFloat(S("f"), 0));
  EXPECT_FLOAT_EQ(2.0f, parser.getDataFloat(2, 0));
  // This ID comes from the answer's own EventId field, whereas getEventID returns what the caller
  // set.
  EXPECT_EQ(120, parser.getHeaderEventID());
  EXPECT_STREQ("no", parser.getHeaderError().c_str());
  // Asking for an absent name does not add it.
  EXPECT_TRUE(parser.getDataValue(S("nobody")).empty());
  EXPECT_TRUE(parser.getDataValue(S("nobody")).empty());

  // An empty answer holds no pairs, so text reads as empty, numbers as the given default and the
  // header ID as 0.
  GNetResponseDataParaser empty;
  empty.setResponseData(S(""));
  EXPECT_TRUE(empty.getDataValue(0).empty());
  EXPECT_TRUE(empty.getDataValue(S("version")).empty());
  EXPECT_EQ(3, empty.getDataInt(S("version"), 3));
  EXPECT_EQ(3, empty.getDataInt(0, 3));
  EXPECT_TRUE(empty.getHeaderError().empty());
  EXPECT_EQ(0, empty.getHeaderEventID());
}

}  // namespace
