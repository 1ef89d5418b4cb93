/*
 * Pins the checksums of texts and memory blocks, and the exact text that the number formatters
 * write into a caller's buffer. Values at the edges of int and float matter most here, since they
 * are where sign, overflow and buffer length can go wrong.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/gmCrc.h"
#include "core/gmNumberText.h"

namespace {

TEST(Crc, CheckValuesOfTextsAndBlocks) {
  EXPECT_EQ(gm::StrCrc("123456789"), 0xFC891918u);
  EXPECT_EQ(gm::MemCrc("123456789", 9, 0), 0xFC891918u);
  EXPECT_EQ(gm::StrCrc(""), 0u);
  EXPECT_EQ(gm::StrCrc(static_cast<const char*>(nullptr)), 0u);

  // 16-bit text: each unit low byte first, so ASCII units hash like the bytes with a 0 after each.
  const unsigned short wide[] = {'1', '2', '3', 0};
  const unsigned char bytes[] = {'1', 0, '2', 0, '3', 0};
  EXPECT_EQ(gm::StrCrc(wide), gm::MemCrc(bytes, 6, 0));
  // Neither half of this unit is zero, so both bytes are shown to count, low one first.
  const unsigned short high[] = {0x1234, 0};
  const unsigned char highBytes[] = {0x34, 0x12};
  EXPECT_EQ(gm::StrCrc(high), gm::MemCrc(highBytes, 2, 0));
  const unsigned short emptyWide[] = {0};
  EXPECT_EQ(gm::StrCrc(emptyWide), 0u);
}

TEST(Crc, ContinuesAcrossBlocksAndIgnoresEmptyOnes) {
  // The result of one block is the start value of the next, so 4 and 5 bytes hash like all nine at
  // once.
  uint32_t first = gm::MemCrc("1234", 4, 0);
  EXPECT_EQ(gm::MemCrc("56789", 5, first), 0xFC891918u);
  EXPECT_EQ(gm::MemCrc("abc", 0, 0x1234u), 0x1234u);
  EXPECT_EQ(gm::MemCrc("abc", -3, 0x1234u), 0x1234u);
}

TEST(NumberText, Integers) {
  char buf[24];
  struct Case {
    int value;
    const char* plain;
    const char* grouped;
  };
  // With six digits no comma may follow the sign, and the smallest int has no positive
  // counterpart, so simply negating it would overflow.
  const Case cases[] = {
      {0, "0", "0"},
      {-45, "-45", "-45"},
      {999, "999", "999"},
      {1000, "1000", "1,000"},
      {1234567, "1234567", "1,234,567"},
      {-1234, "-1234", "-1,234"},
      {-123456, "-123456", "-123,456"},
      {2147483647, "2147483647", "2,147,483,647"},
      {std::numeric_limits<int>::min(), "-2147483648", "-2,147,483,648"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(s_itoa(c.value, buf, 10), c.plain);
    EXPECT_STREQ(s_ItoaWithDot(c.value, buf, 10), c.grouped);
  }
  EXPECT_STREQ(s_utoa(4294967295u, buf, 10), "4294967295");
  EXPECT_STREQ(s_utoa(0u, buf, 10), "0");
}

TEST(NumberText, FloatsKeepTheirSignAndAreClamped) {
  struct Case {
    float value;
    const char* text;
  };
  // For -0.5 the whole part is 0 and cannot carry the sign. Values beyond int stop at 2147483647
  // on either side, and NaN reads as zero.
  const Case cases[] = {
      {2.0f, "2.0"},
      {2.5f, "2.5"},
      {-2.25f, "-2.25"},
      {0.0f, "0.0"},
      {-0.5f, "-0.5"},
      {-0.75f, "-0.75"},
      {0.125f, "0.125"},
      {1e20f, "2147483647.0"},
      {-1e20f, "-2147483647.0"},
      {std::numeric_limits<float>::infinity(), "2147483647.0"},
      {std::nanf(""), "0.0"},
  };
  for (const Case& c : cases) {
    char buf[24];
    EXPECT_STREQ(s_ftoa(c.value, buf, 0), c.text) << c.value;
  }
}

TEST(NumberText, FloatFractionStopsAtTenDigitsWithinTheBuffer) {
  char buf[24];
  // With no zero byte left in the buffer, the text ends only where s_ftoa puts its terminator.
  std::memset(buf, 'x', sizeof buf);
  s_ftoa(-123.1f, buf, 0);
  std::string text(buf);
  ASSERT_LT(text.size(), sizeof buf);
  size_t dot = text.find('.');
  ASSERT_NE(dot, std::string::npos);
  EXPECT_EQ(text.substr(0, dot), "-123");
  EXPECT_GE(text.size() - dot - 1, 1u);
  EXPECT_LE(text.size() - dot - 1, 10u);
  s_ftoa(0.1f, buf, 0);
  EXPECT_EQ(std::string(buf).substr(0, 3), "0.1");
  // Twelve is "0." plus the ten digits allowed.
  EXPECT_LE(std::strlen(buf), 12u);
}

}  // namespace
