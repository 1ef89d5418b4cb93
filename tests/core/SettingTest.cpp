/*
 * Drives the settings store through real XML files in scratch folders: a test writes a text, loads
 * it, reads or changes it, then compares the saved bytes or a second load with what it expects. A
 * load comes before all other calls, and getters and setters act on the current group, which
 * BeginGroup enters and EndGroup leaves. Changes stay in memory until SaveChanged or the end of
 * the store's life, so many stores sit in an inner block that closes before the file is read. The
 * later tests cover missing, broken and unwritable files, where the bytes on disk must survive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/gmArchive.h"
#include "core/gmSetting.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "support/StorageFixture.h"
#include "support/TestSupport.h"

namespace {

using gm::Archive;
using gm::Setting;
using S = gm::TStringBase<char>;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::SourcePath;
using testsupport::TempDir;
using testsupport::WriteFile;

// Gives gtest a type it can compare and print. The text goes through c_str(), so it would end at
// the first NUL.
std::string Str(const S& s) {
  return s.c_str();
}

// compare() clamps to the length of the line, so a line shorter than the prefix counts as no match
// instead of reading past its end.
int CountStartingWith(const engine::log::Capture& cap, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : cap.Texts()) n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

// The writable root is one scratch folder, the package another.
class SettingTest : public testsupport::StorageFixture {
 protected:
  SettingTest() : StorageFixture(false) {}

  // A store over a writable file holding text.
  void LoadText(Setting& s, const std::string& text) {
    // The name is fixed, so a second LoadText in one test overwrites the file of the first.
    WriteFile(sd.file("s.xml"), text);
    s.LoadSetting(S("s.xml"));
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // a store that is not valid.
    ASSERT_TRUE(s.IsValid());
  }
};

// The file exists only in the package at first, so the load falls back to it while the save goes
// to the writable root. The package text serves as both input and expected output, which holds the
// writer to the exact layout of the fixture.
TEST_F(SettingTest, PackagedFileSavesUnderTheWritableRootByteForByte) {
  const std::string original = ReadFile(SourcePath("tests/fixtures/core/settings/config.xml"));
  WriteFile(package.file("pack0/config.xml"), original);
  {
    Setting s(S("pack0/config.xml"));
    ASSERT_TRUE(s.IsValid());
    // A packaged file keeps the name it was asked for; the end of this test shows the full path
    // for a writable one.
    EXPECT_EQ(Str(s.GetFileName()), "pack0/config.xml");
    EXPECT_EQ(s.GetValueInt(S("Language"), -1), 1);
    // Blanks around a value belong to it and survive the load.
    EXPECT_EQ(Str(s.GetValue(S("Name"), S(""))), " Hero & Co ");
    s.BeginGroup(S("Stage"));
    s.BeginGroup(S("Inner"));
    EXPECT_EQ(Str(s.GetValue(S("Note"), S(""))), "x < y");
    EXPECT_EQ(Str(s.GetAttributeStr(S("Note"), S("q"), S(""))), "say \"hi\"");
    s.EndGroup();
    s.EndGroup();
    // Setting a value it already holds is still a change.
    s.SetValueInt(S("Language"), 1);
    EXPECT_TRUE(s.IsChanged());
    EXPECT_TRUE(s.SaveChanged());
    EXPECT_FALSE(s.IsChanged());
  }
  EXPECT_EQ(ReadFile(sd.file("pack0/config.xml")), original);
  // A save goes through a .tmp file next to the target, and a successful one leaves none behind.
  EXPECT_FALSE(FileExists(sd.file("pack0/config.xml.tmp")));

  // The next load finds the writable copy first and keeps its full path.
  WriteFile(sd.file("pack0/config.xml"), "<Language>2</Language>\n");
  Setting again(S("pack0/config.xml"));
  EXPECT_EQ(again.GetValueInt(S("Language"), -1), 2);
  EXPECT_EQ(Str(again.GetFileName()), sd.file("pack0/config.xml"));
}

TEST_F(SettingTest, WritesTheFileFormatFromScratch) {
  {
    Setting s;
    // An empty file is a valid store without keys, not a broken one.
    LoadText(s, "");
    s.SetValueInt(S("Language"), -3);
    s.SetValueUInt(S("Seed"), 4000000000u);
    s.SetValueFloat(S("MusicVol"), 0.5f);
    // Floats are written with six decimals, so 0.0000001 becomes 0.000000 and reads back below as
    // exactly 0.
    s.SetValueFloat(S("Tiny"), 0.0000001f);
    s.SetValueBool(S("MusicMute"), true);
    s.SetValue(S("Text"), S("<a & 'b' \"c\">"));
    s.AppendKey(S("Blank"));
    s.BeginGroup(S("Outer"));
    s.SetValue(S("In"), S("1"));
    s.BeginGroup(S("Deep"));
    // Tag does not exist yet: setting an attribute creates the key, which stays without a value
    // and is written self-closed.
    s.SetAttributeStr(S("Tag"), S("say"), S("it's"));
    // This value holds both kinds of quote. The double quote makes the writer delimit with single
    // quotes, and then the apostrophe must be escaped; "it's" above needs neither.
    s.SetAttributeStr(S("Tag"), S("quote"), S("a\"b'c"));
    s.SetAttributeInt(S("Tag"), S("n"), 7);
    s.EndGroup();
    s.BeginGroup(S("Hollow"));
    s.EndGroup();
    s.EndGroup();
    // Appending adds a second Language at the end, where SetValueInt would have changed the first
    // one.
    s.AppendKeyValue(S("Language"), S("again"));
    ASSERT_TRUE(s.SaveChanged());
  }
  // Groups indent their content by one tab per level. Each top-level node ends its line and the
  // document adds one more newline, which is why an empty store is saved as a single "\n".
  EXPECT_EQ(ReadFile(sd.file("s.xml")),
            "<Language>-3</Language>\n"
            "<Seed>4000000000</Seed>\n"
            "<MusicVol>0.500000</MusicVol>\n"
            "<Tiny>0.000000</Tiny>\n"
            "<MusicMute>1</MusicMute>\n"
            "<Text>&lt;a &amp; &apos;b&apos; &quot;c&quot;&gt;</Text>\n"
            "<Blank/>\n"
            "<Group Name=\"Outer\">\n"
            "\t<In>1</In>\n"
            "\t<Group Name=\"Deep\">\n"
            "\t\t<Tag say=\"it's\" quote='a\"b&apos;c' n=\"7\"/>\n"
            "\t</Group>\n"
            "\t<Group Name=\"Hollow\"/>\n"
            "</Group>\n"
            "<Language>again</Language>\n"
            "\n");

  // What was written reads back as it was set; the first of two equal names wins.
  Setting back(S("s.xml"));
  EXPECT_EQ(back.GetValueInt(S("Language"), 0), -3);
  // 4000000000 is above the largest 32-bit int, 2147483647, so this value needs the unsigned path
  // both ways.
  EXPECT_EQ(back.GetValueUInt(S("Seed"), 0), 4000000000u);
  EXPECT_FLOAT_EQ(back.GetValueFloat(S("MusicVol"), 0), 0.5f);
  EXPECT_EQ(back.GetValueFloat(S("Tiny"), 1), 0.0f);
  EXPECT_TRUE(back.GetValueBool(S("MusicMute"), false));
  EXPECT_EQ(Str(back.GetValue(S("Text"), S(""))), "<a & 'b' \"c\">");
  back.BeginGroup(S("Outer"));
  back.BeginGroup(S("Deep"));
  EXPECT_EQ(Str(back.GetAttributeStr(S("Tag"), S("quote"), S(""))), "a\"b'c");
  EXPECT_EQ(back.GetAttributeInt(S("Tag"), S("n"), 0), 7);
  // Entering groups that already exist and reading from them does not count as a change.
  EXPECT_FALSE(back.IsChanged());
}

// Far more than one block of printed text: nothing may be lost or doubled at the block seams.
TEST_F(SettingTest, LargeStoreSurvivesASaveAndReload) {
  std::string expected;
  {
    Setting s;
    // There is no SaveChanged in this block: the store writes its pending changes when it is
    // destroyed, and the checks below rely on that.
    LoadText(s, "");
    for (int i = 0; i < 700; ++i) {
      s.SetValueInt(S::Format("Key%d", i), i * 7);
      expected +=
          "<Key" + std::to_string(i) + ">" + std::to_string(i * 7) + "</Key" + std::to_string(i) + ">\n";
    }
  }
  expected += "\n";
  // Guards the test itself. The text comes to 15,021 bytes, more than the 12,288 of three blocks,
  // so several seams are crossed; with fewer keys the test could pass without reaching one.
  ASSERT_GT(expected.size(), 3 * 4096u);
  EXPECT_EQ(ReadFile(sd.file("s.xml")), expected);
  Setting back(S("s.xml"));
  EXPECT_EQ(back.GetValueInt(S("Key699"), 0), 699 * 7);
  EXPECT_EQ(back.ListKeys().count(), 700);
}

// Numbers are read from the front of the text: leading blanks are skipped and whatever follows the
// number is ignored. A text with no number at its start gives the default, as a missing key does.
TEST_F(SettingTest, TypedGettersFallBackToTheirDefaults) {
  Setting s;
  LoadText(s,
           "<Mixed>12abc</Mixed><Word>abc</Word><Empty></Empty><Spaced> 7 </Spaced>"
           "<Flag>true</Flag><Zero>0</Zero><Neg>-5</Neg><Half>0.25xyz</Half>");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    bool asBool;  // default true
  };
  // The bool follows the integer reading, not the float one: "0.25xyz" is 0 as an int and
  // therefore false, although its float is 0.25. "true" is no number, so it yields the default,
  // and -5 is true because it is not zero.
  const Case cases[] = {
      {"Mixed", 12, 12.0f, true}, {"Word", 99, 99.0f, true}, {"Empty", 99, 99.0f, true},
      {"Spaced", 7, 7.0f, true},  {"Flag", 99, 99.0f, true}, {"Zero", 0, 0.0f, false},
      {"Neg", -5, -5.0f, true},   {"Half", 0, 0.25f, false}, {"Missing", 99, 99.0f, true},
      {"Group", 99, 99.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.GetValueInt(S(c.key), 99), c.asInt);
    EXPECT_FLOAT_EQ(s.GetValueFloat(S(c.key), 99.0f), c.asFloat);
    EXPECT_EQ(s.GetValueBool(S(c.key), true), c.asBool);
  }
  // The string getter tells empty from missing: an empty key returns its empty text, while the
  // numeric getters above return 99 for the same key.
  EXPECT_EQ(Str(s.GetValue(S("Empty"), S("dflt"))), "");
  EXPECT_EQ(Str(s.GetValue(S("Spaced"), S("dflt"))), " 7 ");
  EXPECT_EQ(Str(s.GetValue(S("Missing"), S("dflt"))), "dflt");
  EXPECT_FALSE(s.IsChanged());
}

// "Group" is the element name that marks groups, so a key called that would be read back as a
// group. The other names are empty or hold a character that would break the tag they are written
// into.
TEST_F(SettingTest, ReservedAndUnwritableNamesAreRefused) {
  Setting s;
  LoadText(s, "<Group Name=\"g\"/><k>1</k>");
  const char* names[] = {"Group", "", "a b", "a<b", "a/b", "a=b", "a\"b", "a\nb"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    s.SetValue(S(name), S("x"));
    s.SetValueInt(S(name), 1);
    EXPECT_EQ(s.AppendKey(S(name)), nullptr);
    EXPECT_FALSE(s.Contains(S(name)));
    // Attribute names pass the same check, "Group" included; otherwise the store would be marked
    // as changed below.
    s.SetAttributeStr(S("k"), S(name), S("x"));
  }
  EXPECT_FALSE(s.IsChanged());
  // Only k is counted, since groups are not listed among the keys.
  EXPECT_EQ(s.ListKeys().count(), 1);
}

TEST_F(SettingTest, GroupsNestAndListInFileOrder) {
  Setting s;
  LoadText(s,
           "<a>1</a><Group>nameless</Group><Group Name=\"g1\"><x>X</x><Group Name=\"n\"/><y/></Group>"
           "<b>2</b><Group Name=\"g2\"/><a>shadowed</a>");
  // The top level has an empty name, just like a nameless group, so the name alone does not tell
  // the two apart.
  EXPECT_EQ(Str(s.GetGroupName()), "");
  s.EndGroup();  // at the top it stays there
  EXPECT_EQ(Str(s.GetValue(S("a"), S(""))), "1");

  gm::TArray<S, true, true, 8> groups = s.ListGroups();
  // Only direct children count: the nameless group, g1 and g2, but not n inside g1.
  ASSERT_EQ(groups.count(), 3);
  EXPECT_EQ(Str(groups[0]), "");
  EXPECT_EQ(Str(groups[1]), "g1");
  EXPECT_EQ(Str(groups[2]), "g2");
  gm::TArray<S, true, true, 8> values = s.ListKeysValue();
  // Both keys called a are listed, although a lookup by name reaches only the first.
  ASSERT_EQ(values.count(), 3);
  EXPECT_EQ(Str(values[0]), "1");
  EXPECT_EQ(Str(values[1]), "2");
  EXPECT_EQ(Str(values[2]), "shadowed");

  s.BeginGroup(S("g1"));
  EXPECT_EQ(Str(s.GetGroupName()), "g1");
  // A lookup stays inside the current group and does not fall back to the parent.
  EXPECT_FALSE(s.Contains(S("a")));
  gm::TArray<gm::sSettingNode, true, true, 8> keys = s.ListKeys();
  // The group n between x and y is skipped without disturbing their order.
  ASSERT_EQ(keys.count(), 2);
  EXPECT_STREQ(keys[0].node->name(), "x");
  EXPECT_STREQ(keys[1].node->name(), "y");
  s.EndGroup();
  EXPECT_EQ(Str(s.GetGroupName()), "");
  EXPECT_FALSE(s.IsChanged());
}

// BeginGroup creates a missing group in memory but does not mark the store as changed. A mere
// visit thus never causes a write, yet the group goes out with the next real change, even if it is
// still empty.
TEST_F(SettingTest, NewGroupIsWrittenOnlyWithTheNextChange) {
  const std::string text = "<k>1</k>\n\n";
  {
    Setting s;
    LoadText(s, text);
    s.BeginGroup(S("Fresh"));
    s.EndGroup();
    EXPECT_FALSE(s.IsChanged());
  }
  EXPECT_EQ(ReadFile(sd.file("s.xml")), text);

  Setting s;
  LoadText(s, text);
  s.BeginGroup(S("Fresh"));
  s.EndGroup();
  s.SetValue(S("k"), S("2"));
  ASSERT_TRUE(s.SaveChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), "<k>2</k>\n<Group Name=\"Fresh\"/>\n\n");
}

TEST_F(SettingTest, SaveWritesOnlyAfterAChange) {
  Setting s;
  LoadText(s, "<k>1</k>\n\n");
  // With the file gone, its presence afterwards shows whether a save wrote anything. The store
  // holds the whole content in memory, so the later save can recreate it.
  std::remove(sd.file("s.xml").c_str());
  EXPECT_TRUE(s.SaveChanged());
  EXPECT_FALSE(FileExists(sd.file("s.xml")));

  s.SetValue(S("k"), S("1"));
  EXPECT_TRUE(s.SaveChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), "<k>1</k>\n\n");
}

// rapidxml nodes hold bare pointers to their names and values, so the store has to copy each text
// it is given. This covers key, value, attribute name and group name.
TEST_F(SettingTest, StoredTextIsCopiedOutOfTheCallersStrings) {
  Setting s;
  LoadText(s, "");
  S key = S::Format("key%d", 1);
  S value = S::Format("val%d", 1);
  S attribute = S::Format("at%d", 1);
  s.SetValue(key, value);
  s.SetAttributeStr(key, attribute, value);
  s.BeginGroup(value);
  s.EndGroup();
  // Each string is the only owner of its block, so these write into the very bytes passed above.
  key.setChar(0, 'X');
  value.setChar(0, 'X');
  attribute.setChar(0, 'X');
  // Had the store kept the caller's pointers, the key would now read "Xey1" and this lookup would
  // return the default.
  EXPECT_EQ(Str(s.GetValue(S("key1"), S(""))), "val1");
  EXPECT_EQ(Str(s.GetAttributeStr(S("key1"), S("at1"), S(""))), "val1");
  EXPECT_EQ(s.ListGroups().count(), 1);
  EXPECT_EQ(Str(s.ListGroups()[0]), "val1");
}

TEST_F(SettingTest, AttributesAndDeletion) {
  Setting s;
  LoadText(s, "<k a=\"1\" e=\"\">v</k><Group Name=\"g\"><in/></Group>");
  EXPECT_EQ(s.GetAttributeInt(S("k"), S("a"), 0), 1);
  // An attribute that is present but empty gives its empty text; the integer form at the end of
  // this block gives the default for the same attribute.
  EXPECT_EQ(Str(s.GetAttributeStr(S("k"), S("e"), S("d"))), "");
  EXPECT_EQ(Str(s.GetAttributeStr(S("k"), S("none"), S("d"))), "d");
  EXPECT_EQ(Str(s.GetAttributeStr(S("nokey"), S("a"), S("d"))), "d");
  EXPECT_EQ(s.GetAttributeInt(S("k"), S("e"), 5), 5);

  s.SetAttributeInt(S("k"), S("a"), 2);
  gm::TArray<gm::sSettingNode, true, true, 8> keys = s.ListKeys();
  ASSERT_EQ(keys.count(), 1);
  // The overload for a listed node reaches the same node as the lookup by name, so it sees the 2
  // just set.
  EXPECT_EQ(s.GetAttributeInt(keys[0], S("a"), 0), 2);
  s.SetAttributeStr(keys[0].node, S("b"), S("x"));
  EXPECT_EQ(Str(s.GetAttributeStr(keys[0], S("b"), S(""))), "x");
  // The cast picks the overload that takes a node. A null node is ignored.
  s.SetAttributeStr(static_cast<gm::XmlNode*>(nullptr), S("b"), S("x"));

  // Deleting the current group leaves the store at its parent.
  s.BeginGroup(S("g"));
  // The group directly follows k in the loaded text, so it is the next sibling.
  gm::XmlNode* group = keys[0].node->next_sibling();
  s.DeleteNode(group);
  // No EndGroup was called. The store must step out by itself, or its current group would be a
  // node no longer in the tree.
  EXPECT_EQ(Str(s.GetGroupName()), "");
  s.DeleteNode(keys[0].node);
  s.DeleteNode(nullptr);
  EXPECT_EQ(s.ListKeys().count(), 0);
  ASSERT_TRUE(s.SaveChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), "\n");
}

TEST_F(SettingTest, XmlAttributeReader) {
  rapidxml::xml_document<char> doc;
  // The parser works in place and writes into this buffer, so it has to be an array and not a
  // pointer to a literal.
  char text[] = "<n first=\"1\" empty=\"\"/>";
  doc.parse<0>(text);
  gm::XmlNode* n = doc.first_node();
  EXPECT_STREQ(gm::GetXmlAttributeValue(n, "first"), "1");
  EXPECT_STREQ(gm::GetXmlAttributeValue(n, "empty"), "");
  EXPECT_EQ(gm::GetXmlAttributeValue(n, "missing"), nullptr);
  // A null name asks for the first attribute, whatever it is called.
  EXPECT_STREQ(gm::GetXmlAttributeValue(n, nullptr), "1");
  EXPECT_EQ(gm::GetXmlAttributeValue(nullptr, "first"), nullptr);
}

// A file found under neither root gives a third state, neither valid nor broken. Setters do
// nothing, getters return their defaults and no file is created.
TEST_F(SettingTest, InertStoreDoesNothing) {
  engine::log::Capture cap;
  Setting s(S("pack0/none.xml"));
  EXPECT_FALSE(s.IsValid());
  EXPECT_FALSE(s.IsBroken());
  EXPECT_TRUE(cap.Has("open file fail OpenFileOnSDOnly : " + sd.file("pack0/none.xml")));
  s.SetValueInt(S("k"), 1);
  s.BeginGroup(S("g"));
  EXPECT_EQ(s.AppendKey(S("k")), nullptr);
  EXPECT_EQ(s.GetValueInt(S("k"), 4), 4);
  EXPECT_FALSE(s.IsChanged());
  EXPECT_EQ(s.ListGroups().count(), 0);
  // Having nothing to save counts as success.
  EXPECT_TRUE(s.SaveChanged());
  EXPECT_FALSE(FileExists(sd.file("pack0/none.xml")));
}

TEST_F(SettingTest, ByteOrderMarkIsSkipped) {
  Setting s;
  // The three bytes of a UTF-8 byte order mark come first; the XML declaration and the comment
  // after them do not disturb the keys either.
  LoadText(s, "\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- c --><k>5</k>");
  EXPECT_EQ(s.GetValueInt(S("k"), 0), 5);
}

// A file that does not parse keeps the game going with defaults and is never written over.
TEST_F(SettingTest, BrokenFilesAreLeftAlone) {
  const std::string good = ReadFile(SourcePath("tests/fixtures/core/settings/config.xml"));
  const std::string broken[] = {
      "<Language>1</Language>\n<MusicVol 0.5</MusicVol>\n",  // syntax error
      good.substr(0, good.find("<Empty/>")),                 // truncated inside a group
      "<k>1</k><",                                           // truncated in a tag
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    WriteFile(sd.file("pack0/config.xml"), text);
    // A fresh capture for each text keeps the count of messages below from adding up over the
    // loop.
    engine::log::Capture cap;
    {
      Setting s(S("pack0/config.xml"));
      EXPECT_FALSE(s.IsValid());
      EXPECT_TRUE(s.IsBroken());
      EXPECT_EQ(s.GetValueInt(S("Language"), 7), 7);
      // The setter is dropped, so neither the save below nor the destructor has anything to write
      // over the file.
      s.SetValueInt(S("Language"), 2);
      EXPECT_FALSE(s.IsChanged());
      s.SaveChanged();
    }
    // Exactly one line, from the load; the later calls and the destructor add none.
    EXPECT_EQ(CountStartingWith(cap, "setting file broken, left untouched : " + sd.file("pack0/config.xml")),
              1);
    EXPECT_EQ(ReadFile(sd.file("pack0/config.xml")), text);
  }

  // Loading a good file afterwards clears the mark.
  WriteFile(sd.file("pack0/config.xml"), good);
  Setting s;
  s.LoadSetting(S("pack0/config.xml"));
  EXPECT_TRUE(s.IsValid());
  EXPECT_FALSE(s.IsBroken());
}

// A key of a hand-edited file may hold more than one text: a value set on it is what the next
// start reads, not what the key held.
TEST_F(SettingTest, ValueSetOnAKeyWithChildrenReplacesThem) {
  {
    Setting s;
    // Three shapes: text around a child element, a lone CDATA section, and a child element with no
    // text.
    LoadText(s, "<k>a<b>2</b>c</k><j><![CDATA[x]]></j><m><n/></m>");
    // rapidxml prints an element's own value only when it has no child nodes, so a value set
    // beside the old children would be lost in the save.
    s.SetValue(S("k"), S("5"));
    s.SetValue(S("j"), S("6"));
    s.SetValueInt(S("m"), 7);
    ASSERT_TRUE(s.SaveChanged());
  }
  Setting back(S("s.xml"));
  EXPECT_EQ(Str(back.GetValue(S("k"), S())), "5");
  EXPECT_EQ(Str(back.GetValue(S("j"), S())), "6");
  EXPECT_EQ(back.GetValueInt(S("m"), 0), 7);
}

// A character reference to NUL reads as a NUL inside the value; the save must still be a file the
// next start reads, or the settings would be lost for good.
TEST_F(SettingTest, SaveOfAValueHoldingANulReadsBack) {
  // "&#;" has no digits and comes to zero as well, and the third text puts the NUL into an
  // attribute. Each save is caused by the unrelated key k, so the odd value is written just
  // because it is there.
  for (const char* text : {"<a>x&#0;y</a><k>1</k>", "<a>&#;</a><k>1</k>", "<a v=\"&#0;\"/><k>1</k>"}) {
    SCOPED_TRACE(text);
    {
      Setting s;
      LoadText(s, text);
      s.SetValueInt(S("k"), 2);
      ASSERT_TRUE(s.SaveChanged());
    }
    Setting back(S("s.xml"));
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetValueInt(S("k"), 0), 2);
  }
}

TEST_F(SettingTest, UnwritableRootKeepsTheChangeAndTheOldFile) {
  const std::string text = "<k>1</k>\n\n";
  Setting s;
  LoadText(s, text);
  s.SetValueInt(S("k"), 2);

  // Something the writer cannot replace sits where the temporary file goes (chmod does not stop root).
  ASSERT_EQ(mkdir(sd.file("s.xml.tmp").c_str(), 0775), 0);
  {
    engine::log::Capture cap;
    EXPECT_FALSE(s.SaveChanged());
    EXPECT_TRUE(cap.Has("open file write fail : " + sd.file("s.xml")));
  }
  EXPECT_TRUE(s.IsChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), text);

  // A write that fails at the disk: the old file stays, the change is kept for the next try.
  rmdir(sd.file("s.xml.tmp").c_str());
  // Opening /dev/full succeeds but writing to it reports a full disk, so this reaches the failure
  // after the open, which the directory above could not.
  ASSERT_EQ(symlink("/dev/full", sd.file("s.xml.tmp").c_str()), 0);
  EXPECT_FALSE(s.SaveChanged());
  EXPECT_TRUE(s.IsChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), text);

  // This removes the link, not the device behind it. The result is not checked.
  std::remove(sd.file("s.xml.tmp").c_str());
  // No setter is called again: the change kept from the failed tries is what gets written.
  EXPECT_TRUE(s.SaveChanged());
  EXPECT_FALSE(s.IsChanged());
  EXPECT_EQ(ReadFile(sd.file("s.xml")), "<k>2</k>\n\n");
}

}  // namespace
