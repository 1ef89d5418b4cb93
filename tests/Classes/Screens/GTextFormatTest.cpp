// Translated texts used as number formats: only "%d" takes a value, and nothing a translator
// writes can make the game read arguments that are not there.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Screens/GTextFormat.h"

namespace {

struct Case {
  const char* format;
  const char* expected;
};

TEST(GTextFormat, OnlyTheExpectedNumbersAreSubstituted) {
  const Case cases[] = {
      {"Score %d  Lives %d", "Score 40  Lives 2"},
      {"%d%d", "402"},
      {"no numbers", "no numbers"},
      {"", ""},
      {"100%% of %d", "100% of 40"},
      {"%%d", "%d"},
      // A third place has no value left: it stays as written.
      {"%d %d %d", "40 2 %d"},
      // Anything else after "%" is text, not an argument fetch.
      {"%s %n %x %5d %ld", "%s %n %x %5d %ld"},
      {"50% off: %d", "50% off: 40"},
      {"trailing %", "trailing %"},
      {"%", "%"},
      {"%%%d%%", "%40%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(GFormatText(c.format, {40, 2}).c_str()), c.expected) << c.format;
  }
}

TEST(GTextFormat, NegativeAndWideNumbers) {
  EXPECT_EQ(std::string(GFormatText("%d/%d", {-7, 2147483647}).c_str()), "-7/2147483647");
  EXPECT_EQ(std::string(GFormatText("x%d", {}).c_str()), "x%d");
}

}  // namespace
