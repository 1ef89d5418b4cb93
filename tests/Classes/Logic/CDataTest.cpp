/*
 * Checks the text store of key:value lines from parsing to saving. Each test puts input in memory
 * or in one of the fixture's two scratch folders, runs a store on it, then compares lookups, the
 * log or the saved bytes with literal text. Loading reads through the writable folder first and
 * the package second, while saving goes to the writable folder only, so a test can tell the two
 * copies apart. Entries already held win over later ones, whichever way they arrive.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "Classes/Logic/CData.h"
#include "LogicFixture.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

namespace {

using logictest::S;
using testsupport::ReadFile;
using testsupport::WriteFile;

class CDataTest : public logictest::LogicFixture {};

// Each row is parsed into a new store and the entries are joined in iteration order, so a row
// checks the order of the entries as well as their values.
TEST_F(CDataTest, LineRules) {
  struct Case {
    const char* text;
    const char* expected;  // the store's entries as "key=value;"
  };
  const Case cases[] = {
      {"a:1\na:2\nb\n", "a=1;b=0;"},         // first occurrence wins; no colon is "0"
      {"k:\r\n", "k=0;"},                    // an empty value comes back as "0"
      {"x:1:2\ny:3\n", "y=3;"},              // two colons: ignored
      {"#c:1\n\n\ny:2\r\rz:3", "y=2;z=3;"},  // comments and blank lines
      {"a:1\nFILE_END\nb:2\n", "a=1;"},      // the end marker ends the file
      {"\na:1\n", ""},                       // a leading line end is an empty first line
      {"FILE_END:1\n", "FILE_END=1;"},       // only the whole line is the marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CData data;
    // The parser gets an explicit length, so the end of the text is given by the count and not by
    // a line end; the row ending in "z:3" depends on that.
    data.ParseText(c.text, static_cast<int>(std::string(c.text).size()));
    std::string got;
    for (const auto& e : data.entries()) got += std::string(e.first.c_str()) + "=" + e.second.c_str() + ";";
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(CDataTest, LoadAddsToHeldEntriesAndPrefersTheWritableCopy) {
  WriteFile(package.file("pack0/p.cfg"), "a:1\nc:3\n");
  CData data;
  // Held before the load, so the "a:1" in the file counts as a second occurrence and the value
  // stays 5.
  data.addIfAbsent(S("a"), 5);
  ASSERT_TRUE(data.LoadData(S("pack0/p.cfg")));
  EXPECT_TRUE(data.isLoaded());
  EXPECT_EQ(data.get(S("a")), S("5"));
  EXPECT_EQ(data.get(S("c")), S("3"));
  EXPECT_EQ(data.getFileName(), S("pack0/p.cfg"));

  data.addIfAbsent(S("b"), S("2"));
  // The entries arrived as a, c, b but are written as a, b, c: the saved order is that of the
  // keys. The package copy must stay as it was.
  ASSERT_TRUE(data.SaveData(S("pack0/p.cfg")));
  EXPECT_EQ(ReadFile(sd.file("pack0/p.cfg")), "a:5\nb:2\nc:3\n");
  EXPECT_EQ(ReadFile(package.file("pack0/p.cfg")), "a:1\nc:3\n");

  CData again;
  // The key b exists only in the writable copy, so finding it proves that copy was read ahead of
  // the package's.
  ASSERT_TRUE(again.LoadData(S("pack0/p.cfg")));
  EXPECT_EQ(again.get(S("b")), S("2"));
}

// The empty first line ends the reading before "a:1". The load still succeeds, so isLoaded says
// that the file could be opened, not that it held entries.
TEST_F(CDataTest, AFileStartingWithALineEndStillCountsAsLoaded) {
  WriteFile(package.file("pack0/empty.cfg"), "\r\na:1\n");
  CData data;
  EXPECT_TRUE(data.LoadData(S("pack0/empty.cfg")));
  EXPECT_TRUE(data.isLoaded());
  EXPECT_EQ(data.size(), 0);
}

// A lookup of an unknown key gives an empty text and adds nothing. Numbers are stored as text, and
// both the number and the text form of addIfAbsent leave the first value, "-12", in place.
TEST_F(CDataTest, GetAndAddIfAbsentNeverChangeHeldEntries) {
  CData data;
  EXPECT_EQ(data.get(S("none")), S(""));
  EXPECT_EQ(data.size(), 0);
  data.addIfAbsent(S("n"), -12);
  data.addIfAbsent(S("n"), 4);
  data.addIfAbsent(S("n"), S("text"));
  EXPECT_EQ(data.get(S("n")), S("-12"));
}

// The file name is recorded even when the open fails, whereas the entries and the loaded mark stay
// as they were before the call.
TEST_F(CDataTest, MissingFileIsLoggedAndLeavesTheStore) {
  engine::log::Capture cap;
  CData data;
  data.addIfAbsent(S("kept"), 1);
  EXPECT_FALSE(data.LoadData(S("pack0/none.cfg")));
  EXPECT_TRUE(cap.Has("!!!!!Open LoadData File Error: pack0/none.cfg"));
  EXPECT_FALSE(data.isLoaded());
  EXPECT_EQ(data.getFileName(), S("pack0/none.cfg"));
  EXPECT_EQ(data.get(S("kept")), S("1"));
}

TEST_F(CDataTest, FailedSavesKeepTheOldFile) {
  WriteFile(sd.file("pack0/s.cfg"), "old:1\n");
  CData data;
  data.addIfAbsent(S("new"), 2);
  // The temporary file leads to a full device.
  ASSERT_EQ(symlink("/dev/full", sd.file("pack0/s.cfg.tmp").c_str()), 0);
  // On Linux /dev/full can be opened but writes to it fail for lack of space. The error thus comes
  // after the temporary file is open, and the save has to report it without replacing the real
  // file.
  EXPECT_FALSE(data.SaveData(S("pack0/s.cfg")));
  EXPECT_EQ(ReadFile(sd.file("pack0/s.cfg")), "old:1\n");

  // A folder where the file should go cannot be opened at all.
  engine::log::Capture cap;
  // A plain file takes the name that the path needs for a folder, so nothing below it can be
  // created.
  WriteFile(sd.file("blocker"), "");
  EXPECT_FALSE(data.SaveData(S("blocker/s.cfg")));
  EXPECT_TRUE(cap.Has("!!!!!Open SaveData File Error:blocker/s.cfg"));
}

// Settings needs no list of known keys: z and m pass through load and save unchanged. The comment
// line is not an entry and is lost, and the output is sorted by key.
TEST_F(CDataTest, SettingsKeepWhateverTheFileHolds) {
  WriteFile(package.file("pack0/setting.cfg"), "z:9\n#note\nm:1\n");
  Settings* settings = TSingleton<Settings>::Instance();
  ASSERT_TRUE(settings->LoadData());
  ASSERT_TRUE(settings->SaveData());
  EXPECT_EQ(ReadFile(sd.file("pack0/setting.cfg")), "m:1\nz:9\n");
}

// The dump is read back from the log; an entry's message carries its own line end, hence the "\n"
// in the expected text.
TEST_F(CDataTest, DebugDumpListsTheEntries) {
  CData data;
  data.addIfAbsent(S("k"), 3);
  engine::log::Capture cap;
  data.show_debug();
  EXPECT_TRUE(cap.Has(std::string(54, '-')));
  EXPECT_TRUE(cap.Has("DATA DEBUG IFNO:"));
  EXPECT_TRUE(cap.Has("k:3\n"));
}

}  // namespace
