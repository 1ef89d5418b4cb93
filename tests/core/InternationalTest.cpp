/*
 * Checks that loading a section of a string table fills one static map, that a lookup gives the
 * entry or the key itself, and that missing or broken tables leave the map as it was. The map
 * outlives each test, so the fixture empties it before and after every one and puts a fresh table
 * into the package folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/gmInternational.h"
#include "engine/log/Log.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using gm::International;
using S = gm::TStringBase<char>;
using testsupport::ReadFile;
using testsupport::SourcePath;
using testsupport::WriteFile;

const char kTable[] = "pack0/config/in.xml";

// Copies the text before the temporary key dies: for a missing key the lookup returns a reference
// to that very key.
std::string Get(const char* key) {
  return International::Get(S(key)).c_str();
}

// The table is read from the package only; a writable copy is never looked at.
class InternationalTest : public testsupport::StorageFixture {
 protected:
  InternationalTest() : StorageFixture(false) {}
  void SetUp() override {
    StorageFixture::SetUp();
    International::ms_TransMap.clear();
    WriteFile(package.file(kTable), ReadFile(SourcePath("tests/fixtures/core/strings/in.xml")));
  }
  void TearDown() override {
    International::ms_TransMap.clear();
    StorageFixture::TearDown();
  }
};

TEST_F(InternationalTest, LoadsOneSectionAndLaterEntriesWin) {
  // The decoy has another text for quit, so finding "Quit" below proves that the package copy was
  // read.
  WriteFile(sd.file(kTable), "<International><EN><T ID=\"quit\" Value=\"from sd\"/></EN></International>");
  International::Load(S(kTable), S("EN"));
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"start", "Start!"}, {"quit", "Quit"}, {"greet", "Hi & welcome"},      {"blank", ""},
      {"novalue", ""},     {"", "orphan"},   {"unknown key", "unknown key"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.key), c.text) << c.key;

  // A missing key hands back the very string it was given.
  S missing("nothing here");
  EXPECT_EQ(&International::Get(missing), &missing);
}

TEST_F(InternationalTest, SecondLanguageOverwritesOnlyItsOwnKeys) {
  International::Load(S(kTable), S("EN"));
  International::Load(S(kTable), S("CH"));
  EXPECT_EQ(Get("start"), "\xe5\xbc\x80\xe5\xa7\x8b");
  // The first load's text survives because the second one touches only keys of its own section.
  EXPECT_EQ(Get("quit"), "Quit");
  const size_t size = International::ms_TransMap.size();
  International::Load(S(kTable), S("CH"));
  EXPECT_EQ(International::ms_TransMap.size(), size);
}

TEST_F(InternationalTest, MissingSectionsLoadNothing) {
  // Section names are case sensitive: "ch" finds nothing although "CH" loads.
  const char* languages[] = {"en_missing", "ch", "", "T"};
  for (const char* language : languages) International::Load(S(kTable), S(language));
  EXPECT_TRUE(International::ms_TransMap.empty());

  // EN sits under the root Table here, not International, so its entry is not taken.
  WriteFile(package.file("pack0/config/other.xml"), "<Table><EN><T ID=\"a\" Value=\"b\"/></EN></Table>");
  International::Load(S("pack0/config/other.xml"), S("EN"));
  International::Load(S("pack0/config/none.xml"), S("EN"));
  EXPECT_TRUE(International::ms_TransMap.empty());
}

TEST_F(InternationalTest, BrokenTableKeepsWhatWasLoaded) {
  International::Load(S(kTable), S("EN"));
  const std::string good = ReadFile(package.file(kTable));
  // Cut after the CH entry: everything up to there is well-formed, the rest is missing.
  WriteFile(package.file(kTable), good.substr(0, good.find("</CH>")));
  engine::log::Capture cap;
  // Taking entries while parsing would already have replaced the text of start; a broken table
  // must change nothing.
  International::Load(S(kTable), S("CH"));
  EXPECT_TRUE(cap.Has("string table broken, not loaded : pack0/config/in.xml (unexpected end of data)"));
  EXPECT_EQ(Get("start"), "Start!");
}

}  // namespace
