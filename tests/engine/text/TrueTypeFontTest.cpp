/*
 * Renders strings into RGBA buffers with TrueTypeFont and judges them by size and by share of
 * inked pixels, not by exact images. The bounds are loose so that small differences in rasterising
 * do not matter. Font lookup, line breaks, wrapping, the CJK fallback and failures are covered;
 * the first of these expects one exact font path on the machine.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/text/TrueTypeFont.h"

namespace {

using engine::RenderedText;
using engine::TextAlignment;
using engine::TrueTypeFont;

// Share of pixels with any ink.
double Ink(const RenderedText& t) {
  size_t inked = 0;
  // Starts at byte 3, the alpha of the first pixel, and steps a whole pixel; with two pixels of
  // alpha 0 and 90 the share is 0.5.
  for (size_t i = 3; i < t.rgba.size(); i += 4) inked += t.rgba[i] > 0;
  return t.rgba.empty() ? 0 : double(inked) / (t.rgba.size() / 4);
}

TEST(TrueTypeFontTest, ArialIsLiberationSans) {
  EXPECT_EQ(TrueTypeFont::resolve("Arial"),
            "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  RenderedText t;
  ASSERT_TRUE(TrueTypeFont::render("Arial", 16, "title", 0, TextAlignment::kLeft, &t));
  EXPECT_GT(t.width, 20);
  EXPECT_GE(t.height, 16);
  EXPECT_EQ(t.rgba.size(), size_t(t.width) * t.height * 4);
  EXPECT_GT(Ink(t), 0.05);
}

TEST(TrueTypeFontTest, LinesAndWrapping) {
  RenderedText one, two, wrapped;
  ASSERT_TRUE(TrueTypeFont::render("Arial", 16, "stage one", 0, TextAlignment::kLeft, &one));
  ASSERT_TRUE(TrueTypeFont::render("Arial", 16, "stage\none", 0, TextAlignment::kCenter, &two));
  ASSERT_TRUE(TrueTypeFont::render("Arial", 16, "stage one", 50, TextAlignment::kLeft, &wrapped));
  // Two lines need not be exactly twice as high as one: for a height of 18, anything above 27
  // passes.
  EXPECT_GT(two.height, one.height * 3 / 2);
  // The width is that of the longest line, so breaking the text makes it narrower.
  EXPECT_LT(two.width, one.width);
  EXPECT_GT(wrapped.height, one.height * 3 / 2);
  EXPECT_LE(wrapped.width, 50);
}

TEST(TrueTypeFontTest, ChineseFallsBackToTheCjkFont) {
  if (TrueTypeFont::cjkFallback().empty()) GTEST_SKIP() << "no CJK font installed";
  RenderedText zh;
  ASSERT_TRUE(TrueTypeFont::render("Arial", 24, "中文", 0, TextAlignment::kLeft, &zh));
  // Liberation alone would draw two hollow boxes; real glyphs carry far more ink.
  EXPECT_GT(zh.width, 40);
  EXPECT_GT(Ink(zh), 0.2) << Ink(zh);
}

TEST(TrueTypeFontTest, MissingFontsGiveFalseAndALogLine) {
  struct Case {
    const char* name;
    int size;
    const char* log;
  } cases[] = {
      {"No Such Family", 16, "TTF: unknown font No Such Family"},
      {"fonts/none.ttf", 16, "TTF: no font file fonts/none.ttf"},
      {"Arial", 0, "TTF: bad size 0 for Arial"},
  };
  for (const Case& c : cases) {
    engine::log::Capture cap;
    RenderedText t;
    // A nonzero start value proves that a failed render resets the width.
    t.width = 7;
    EXPECT_FALSE(TrueTypeFont::render(c.name, c.size, "x", 0, TextAlignment::kLeft, &t));
    EXPECT_EQ(t.width, 0);
    EXPECT_TRUE(cap.Has(c.log)) << c.name;
  }
}

}  // namespace
