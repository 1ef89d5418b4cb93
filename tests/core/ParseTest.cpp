/*
 * Covers splitting, number parsing, text clean-up and the conversions between UTF-8, 16-bit units
 * and Latin-1. Splits all land in one static array, so a result holds only until the next split,
 * and the tests copy out what they need later. Number and UTF-8 cases include bad input, for which
 * the functions give a defined value instead of stopping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gmStringHelper.h"
#include "core/gmStringParas.h"

namespace {

using gm::StringHelper;
using gm::StringParas;
using S = gm::TStringBase<char>;
using W = gm::TStringBase<unsigned short>;

// The call returns a reference to the static array, so the range stays valid although the
// temporary arguments are gone once the loop body runs. The pieces are copied because the next
// split replaces them.
std::vector<std::string> Split(const char* text, const char* separator) {
  std::vector<std::string> out;
  for (const S& piece : StringParas::ParasLinkDataParam(S(text), S(separator))) out.push_back(piece.c_str());
  return out;
}

// An empty vector may have a null data pointer, so that case takes the default constructor.
W Wide(std::vector<unsigned short> units) {
  return units.empty() ? W() : W(units.data(), static_cast<int>(units.size()));
}

// Goes by the stored length and not by a terminator, so a zero unit inside the text would show up
// in a comparison.
std::vector<unsigned short> Units(const W& w) {
  return std::vector<unsigned short>(w.c_str(), w.c_str() + w.length());
}

TEST(Split, KeepsInnerEmptyPiecesButNoTrailingOne) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> pieces;
  };
  // The whole separator is searched for, but only its first character is skipped: "x::y" is cut at
  // the first colon and the second one stays in ":y". In "a:::b" the next search starts at the
  // second colon and matches at once, which gives the empty middle piece. A separator at the very
  // end adds no piece, yet an empty text still gives one empty piece.
  const Case cases[] = {
      {"a,b,c", ",", {"a", "b", "c"}},
      {"a||b", "|", {"a", "", "b"}},
      {"|a", "|", {"", "a"}},
      {"a|", "|", {"a"}},
      {"a,b,", ",", {"a", "b"}},
      {",", ",", {""}},
      {"", "|", {""}},
      {"abc", "|", {"abc"}},
      {"x::y", "::", {"x", ":y"}},
      {"a::b::c", "::", {"a", ":b", ":c"}},
      {"a:::b", "::", {"a", "", ":b"}},
      {"START:12", ":", {"START", "12"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.text, c.separator), c.pieces) << c.text << " at " << c.separator;
  }
}

TEST(Split, OneSharedResultThatTheNextSplitReplaces) {
  StringParas::StringArray& first = StringParas::ParasLinkDataParam(S("a,b,c"), S(","));
  ASSERT_EQ(first.count(), 3);
  S kept = first[1];
  StringParas::StringArray& second = StringParas::ParasLinkDataParam(S("x|y"), S("|"));
  // Both names refer to the same array, which is why first shows the pieces of "x|y" from here on.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(&first, &StringParas::m_sRichLinkDataParams);
  ASSERT_EQ(first.count(), 2);
  EXPECT_STREQ(first[0].c_str(), "x");
  EXPECT_STREQ(kept.c_str(), "b");  // copied out in time

  // A text without the separator is the same block, not a copy.
  S whole("no separator here");
  EXPECT_EQ(StringParas::ParasLinkDataParam(whole, S(","))[0].c_str(), whole.c_str());
  // Splitting as a row parser does, over and over, keeps the same block.
  const S* block = StringParas::ParasLinkDataParam(S("1,2,3,4"), S(",")).data();
  EXPECT_EQ(StringParas::ParasLinkDataParam(S("5,6"), S(",")).data(), block);
}

TEST(Numbers, TextToIntFloatAndFlag) {
  struct IntCase {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted, and reading stops at the first character that does not
  // fit, so "1.9" gives 1. Values out of range stop at the nearest int. The smallest int is
  // written as a subtraction because 2147483648 alone is no int literal.
  for (const IntCase& c : std::vector<IntCase>{{"12", 12},
                                               {"  -7", -7},
                                               {"+3", 3},
                                               {"12abc", 12},
                                               {"abc", 0},
                                               {"", 0},
                                               {"1.9", 1},
                                               {"99999999999", 2147483647},
                                               {"-99999999999", -2147483647 - 1}}) {
    EXPECT_EQ(StringParas::String2Int32(S(c.text)), c.value) << c.text;
  }
  EXPECT_FLOAT_EQ(StringParas::String2Float(S("1.5")), 1.5f);
  EXPECT_FLOAT_EQ(StringParas::String2Float(S(" -2.5e2x")), -250.0f);
  EXPECT_FLOAT_EQ(StringParas::String2Float(S("nope")), 0.0f);
  EXPECT_FLOAT_EQ(StringParas::String2Float(S("")), 0.0f);

  for (const char* yes : {"true", "TRUE", "True"}) EXPECT_TRUE(StringParas::String2Bool(S(yes))) << yes;
  // Case is not simply ignored: "tRUE" fails, and so does a trailing blank.
  for (const char* no : {"true ", "tRUE", "1", "yes", "", "false"})
    EXPECT_FALSE(StringParas::String2Bool(S(no))) << no;
}

TEST(Numbers, CommaListIntoFloats) {
  // The filler 9 shows that a place without a piece is set to 0 and not left alone.
  float out[3] = {9, 9, 9};
  EXPECT_TRUE(StringParas::StringArray2FloatArray(S("1.5,2"), out, 3));
  EXPECT_FLOAT_EQ(out[0], 1.5f);
  EXPECT_FLOAT_EQ(out[1], 2.0f);
  EXPECT_FLOAT_EQ(out[2], 0.0f);

  float two[2] = {9, 9};
  EXPECT_TRUE(StringParas::StringArray2FloatArray(S("1,2,3,4"), two, 2));  // extra pieces ignored
  EXPECT_FLOAT_EQ(two[1], 2.0f);
  EXPECT_FALSE(StringParas::StringArray2FloatArray(S("1"), nullptr, 3));
  EXPECT_FALSE(StringParas::StringArray2FloatArray(S("1"), two, -1));
  EXPECT_FLOAT_EQ(two[0], 1.0f);  // untouched
  // Zero is a valid count, unlike a negative one; there is just nothing to fill.
  EXPECT_TRUE(StringParas::StringArray2FloatArray(S("1"), two, 0));
}

TEST(Text, EscapedLineBreaksBackslashesAndSubstrings) {
  struct Case {
    const char* text;
    const char* want;
  };
  // In these literals "\\n" is a backslash and an n, two characters that become one line break. A
  // doubled backslash is no escape of its own: in "a\\\\nb" the second one pairs with the n and
  // the first stays.
  for (const Case& c : std::vector<Case>{{"ab\\ncd", "ab\ncd"},
                                         {"ab\\n", "ab\n"},
                                         {"\\n\\nx", "\n\nx"},
                                         {"a\\\\nb", "a\\\nb"},
                                         {"plain", "plain"},
                                         {"back\\slash", "back\\slash"},
                                         {"", ""}}) {
    EXPECT_STREQ(StringParas::ReplaceNewLineCharString_N(S(c.text)).c_str(), c.want) << c.text;
  }
  // It leaves a caller's split alone.
  StringParas::ParasLinkDataParam(S("a|b"), S("|"));
  StringParas::ReplaceNewLineCharString_N(S("x\\ny"));
  EXPECT_EQ(StringParas::m_sRichLinkDataParams.count(), 2);

  S path("data\\res\\a.png");
  // Copies can share one block of text, so changing the path must not reach this one.
  S other = path;
  StringParas::WinPath2LixPath(path);
  EXPECT_STREQ(path.c_str(), "data/res/a.png");
  EXPECT_STREQ(other.c_str(), "data\\res\\a.png");

  struct Sub {
    int start, end;
    const char* want;
  };
  // The end is exclusive, so 1 to 3 gives "bc". A negative start counts as 0, an end past the text
  // as its length, and a range that is then empty or reversed gives an empty string.
  for (const Sub& c : std::vector<Sub>{{1, 3, "bc"},
                                       {0, 100, "abcdef"},
                                       {2, 6, "cdef"},
                                       {6, 9, ""},
                                       {9, 12, ""},
                                       {-3, 2, "ab"},
                                       {4, 2, ""},
                                       {0, -1, ""}}) {
    EXPECT_STREQ(StringParas::SubString(S("abcdef"), c.start, c.end).c_str(), c.want)
        << c.start << "," << c.end;
  }
  // Positions count 16-bit units, not bytes.
  EXPECT_EQ(Units(StringParas::SubString(Wide({'a', 0x4E2D, 'c'}), 1, 10)),
            (std::vector<unsigned short>{0x4E2D, 'c'}));
  EXPECT_TRUE(StringParas::SubString(Wide({'a'}), -5, -1).empty());
}

TEST(Utf, SixteenBitUnitsToUtf8AndBack) {
  // A, e-acute, the CJK "middle", and a lone surrogate half, each a unit of its own.
  std::vector<unsigned short> units = {'A', 0xE9, 0x4E2D, 0xD83D};
  // Each unit is coded by itself: 0xE9 becomes C3 A9, and the lone surrogate 0xD83D takes three
  // bytes, ED A0 BD. Strict UTF-8 forbids the latter, but the way back depends on it.
  S utf8 = StringHelper::Utf16ToUtf8(Wide(units));
  EXPECT_EQ(std::string(utf8.c_str()), "A\xC3\xA9\xE4\xB8\xAD\xED\xA0\xBD");
  EXPECT_EQ(Units(StringHelper::Utf8ToUtf16(utf8)), units);
  EXPECT_TRUE(StringHelper::Utf16ToUtf8(W()).empty());
  EXPECT_TRUE(StringHelper::Utf8ToUtf16(S()).empty());
}

TEST(Utf, MalformedUtf8IsReportedAndDecodingGoesOn) {
  struct Case {
    const char* bytes;
    std::vector<unsigned short> units;
    bool reported;
  };
  // The damaged forms still follow the bit layout. C3 gives 0xC0 and "(" adds its low six bits,
  // 0x28, which makes 0xE8. E4 B8 gives 0x4000 plus 0xE00, so 0x4E00 with the missing byte as 0.
  const Case cases[] = {
      {"a\x80z", {'a', 'z'}, false},                          // stray continuation byte: skipped quietly
      {"\xC3(", {(0xC3 << 6 & 0x7FF) | ('(' & 0x3F)}, true},  // bad continuation: used all the same
      {"\xF0\x9F\x98\x80!", {'!'}, true},                     // four-byte form: lead reported, rest skipped
      {"x\xE4\xB8", {'x', 0x4E00}, true},  // cut off: missing byte taken as 0, then the end
      {"\xC3", {0xC0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Capturing anew for each case ties a report to the bytes that caused it.
    testing::internal::CaptureStdout();
    W w = StringHelper::Utf8ToUtf16(S(c.bytes));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Units(w), c.units);
    EXPECT_EQ(printed.find("malformed input around byte ") != std::string::npos, c.reported) << printed;
  }
}

TEST(Utf, LocalCodePageIsLatin1) {
  EXPECT_EQ(std::string(StringHelper::AnsiToUtf8(S("caf\xE9")).c_str()), "caf\xC3\xA9");
  EXPECT_EQ(Units(StringHelper::AnsiToUtf16(S("\xE9"))), std::vector<unsigned short>{0xE9});
  // 0xE9 fits into one Latin-1 byte; 0x4E2D does not and becomes a question mark.
  EXPECT_STREQ(StringHelper::Utf16ToAnsi(Wide({'a', 0xE9, 0x4E2D})).c_str(), "a\xE9?");
  EXPECT_TRUE(StringHelper::Utf8ToAnsi(S("abc")).empty());
  EXPECT_TRUE(StringHelper::Utf8ToUnicode32(S("abc")).empty());
}

}  // namespace
