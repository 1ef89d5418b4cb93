/*
 * Checks the conversions between UTF-16 and UTF-8, with malformed input among the cases, and that
 * the JNI helper skips its calls while there is no VM. Each direction is compared with written-out
 * results as well as in a round trip, since errors that cancel each other out would pass the round
 * trip alone.
 */
#include <gtest/gtest.h>

#include "engine/jni/JavaString.h"
#include "engine/jni/JniHelper.h"

namespace {

// The output starts as "stale", so a conversion that leaves it untouched for empty or refused
// input is noticed.
std::string ToUtf8(const std::u16string& units, bool* ok = nullptr) {
  std::string out = "stale";
  bool result = engine::Utf16ToUtf8(units.data(), units.size(), &out);
  if (ok) *ok = result;
  return out;
}

TEST(JavaString, Utf16ToUtf8KeepsEveryCharacter) {
  struct Case {
    std::u16string in;
    std::string out;
  } cases[] = {
      {u"", ""},
      {u"/sdcard/pack0", "/sdcard/pack0"},
      {u"caf\u00e9", "caf\xc3\xa9"},
      // Above U+00FF: the old narrowing kept only the low byte of each unit.
      {u"\u4e2d\u6587", "\xe4\xb8\xad\xe6\x96\x87"},
      {u"\u0100", "\xc4\x80"},
      // A surrogate pair is one character of four bytes.
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
      // Lone halves cannot be encoded: U+FFFD each.
      {std::u16string(1, char16_t(0xD800)) + u"a",
       "\xef\xbf\xbd"
       "a"},
      {u"a" + std::u16string(1, char16_t(0xDC00)), "a\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(ToUtf8(c.in, &ok), c.out);
    // Replacing a lone half still counts as success.
    EXPECT_TRUE(ok);
  }
}

TEST(JavaString, EmbeddedNulIsRefused) {
  bool ok = true;
  std::u16string units = u"pack0";
  units.insert(units.begin() + 2, char16_t(0));
  // The result is empty and not the "pa" that stands before the NUL.
  EXPECT_EQ(ToUtf8(units, &ok), "");
  EXPECT_FALSE(ok);
}

TEST(JavaString, Utf8ToUtf16DecodesAndReplacesBadBytes) {
  // Some literals are split because a following a or b would be read as part of the hex escape. A
  // cut sequence gives one U+FFFD, and the character that ended it is kept.
  struct Case {
    std::string in;
    std::u16string out;
  } cases[] = {
      {"", u""},
      {"market://details?id=x", u"market://details?id=x"},
      {"\xe4\xb8\xad", u"\u4e2d"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},
      {"a\xff"
       "b",
       u"a\uFFFDb"},
      // Overlong "/" and an encoded surrogate are not characters.
      {"\xc0\xaf", u"\uFFFD\uFFFD"},
      {"\xe0\x80\xaf", u"\uFFFD"},
      {"\xed\xa0\x80", u"\uFFFD"},
      // Cut short at the end and in the middle.
      {"x\xe4\xb8", u"x\uFFFD"},
      {"\xe4"
       "a",
       u"\uFFFDa"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(JavaString, RoundTripOfValidText) {
  const std::string text = "Stage \xe5\x85\xb3\xe5\x8d\xa1 3 \xf0\x9f\x8e\xae \xc3\xa9";
  std::u16string units = engine::Utf8ToUtf16(text);
  EXPECT_EQ(ToUtf8(units), text);
}

TEST(JniHelper, WithoutVmEveryCallIsSkipped) {
  // Starts as true to show that a skipped call sets the answer to false.
  bool answer = true;
  EXPECT_EQ(engine::JniHelper::getEnv(), nullptr);
  EXPECT_FALSE(engine::JniHelper::callStaticVoidMethod("org/gm/lib/Velomir", "hideSplash"));
  EXPECT_FALSE(engine::JniHelper::callStaticBooleanMethod("org/gm/lib/Velomir", "IsPad", &answer));
  EXPECT_FALSE(answer);
  EXPECT_FALSE(engine::JniHelper::callStaticVoidMethod("org/gm/lib/Velomir", "ShareText", "a", "b"));
}

}  // namespace
