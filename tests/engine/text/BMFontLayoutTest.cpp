/*
 * Checks the bitmap font code from the text of a font file to placed glyphs. Most tests parse a
 * five-glyph font held in a string, whose small round metrics let positions be worked out by hand,
 * and then lay out short texts with it. Others cover broken font files, UTF-8 decoding, and
 * loading by name with its cache. The last one loads a generated font from the fixtures. Fonts
 * loaded by name stay in a shared cache, so the tests that load them purge it at the end.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/BMFontConfiguration.h"
#include "support/TestSupport.h"

namespace {

using engine::BMFontConfiguration;
using engine::TextAlignment;

// Every glyph advances 5 except "中" (10) and the space (3, nothing to draw); "ab" kerns by -1.
const char* const kFont =
    "info face=\"Tiny Test\" size=-12 bold=0\n"
    "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=5\n"
    "char id=97 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=5 page=0 chnl=15\n"
    "char id=98 x=5 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
    "char id=63 x=10 y=0 width=4 height=8 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
    "char id=20013 x=20 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=97 second=98 amount=-1\n";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result may
// thus be null, and callers assert it before use.
std::shared_ptr<BMFontConfiguration> Font() {
  std::string error;
  auto font = BMFontConfiguration::parse(kFont, "fonts/", &error);
  EXPECT_TRUE(font) << error;
  return font;
}

TEST(BMFontLayoutTest, ParsesTheTextFormat) {
  auto font = Font();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->lineHeight(), 10);
  EXPECT_EQ(font->base(), 8);
  // The font file says size=-12; the sign is dropped.
  EXPECT_EQ(font->fontSize(), 12);
  // The folder passed to parse is put in front of the page's file name.
  EXPECT_EQ(font->pages(), std::vector<std::string>{"fonts/tiny.png"});
  ASSERT_TRUE(font->glyph(20013));
  EXPECT_EQ(font->glyph(20013)->x, 20);
  EXPECT_EQ(font->kerning('a', 'b'), -1);
  // Kerning belongs to an ordered pair, so "ba" gets none from the entry for "ab".
  EXPECT_EQ(font->kerning('b', 'a'), 0);
  EXPECT_EQ(font->glyph('z'), nullptr);
}

TEST(BMFontLayoutTest, RejectsBrokenFiles) {
  // Errors tied to one line carry its number, counted from 1. A glyph on a missing page is
  // reported by its id instead. The page name in the last case climbs out of the font's folder
  // with "..", which is refused.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"info size=12\n", "no \"common\" line"},
      {"common lineHeight=0\n", "bad \"common\" line 1"},
      {"common lineHeight=10\nchar id=65 x=1 y=1 width=2\n", "bad \"char\" line 2"},
      {"common lineHeight=10\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1 page=1\n",
       "glyph 65 on a missing page"},
      {"common lineHeight=10\npage id=0 file=\"../../etc/x.png\"\n", "bad \"page\" line 2"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BMFontConfiguration::parse(c.text, "", &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(BMFontLayoutTest, LinesWidthsAndAlignment) {
  auto font = Font();
  ASSERT_TRUE(font);
  // A width of 0 means no wrapping, and the box is then as wide as the longest line; otherwise the
  // box takes the given width. Heights are 10 per line, empty lines included. The x values contain
  // the glyph's xoffset, which is 1 for "a": right-aligned in a box of 10, its pen is at 10 - 5 =
  // 5 and its edge at 6. In the centred wrap, "aa" is 10 wide in 12, so the pen starts at 1 and
  // the edges are 2 and 7.
  struct Case {
    const char* text;
    float width;
    TextAlignment align;
    float contentW, contentH;
    std::vector<float> xs;  // left edge of each drawn quad, in order
  } cases[] = {
      // "ab" kerns: b's pen is 5 - 1 = 4.
      {"ab", 0, TextAlignment::kLeft, 9, 10, {1, 4}},
      {"a\nbb", 0, TextAlignment::kLeft, 10, 20, {1, 0, 5}},
      {"a\nbb", 0, TextAlignment::kRight, 10, 20, {6, 0, 5}},
      {"a\nbb", 0, TextAlignment::kCenter, 10, 20, {3.5f, 0, 5}},
      {"", 0, TextAlignment::kLeft, 0, 0, {}},
      // Wraps at the space, which is dropped; each line centred in the given width.
      {"aa bb", 12, TextAlignment::kCenter, 12, 20, {2, 7, 1, 6}},
      // A word longer than the width is split between characters.
      {"bbbbb", 12, TextAlignment::kLeft, 12, 30, {0, 5, 0, 5, 0}},
      // Chinese text has no spaces and wraps per character.
      {"中中中", 25, TextAlignment::kLeft, 25, 20, {0, 10, 0}},
      {"a\n\nb", 0, TextAlignment::kLeft, 5, 30, {1, 0}},
  };
  for (const Case& c : cases) {
    engine::TextLayout l = font->layout(c.text, c.width, c.align);
    EXPECT_FLOAT_EQ(l.width, c.contentW) << c.text;
    EXPECT_FLOAT_EQ(l.height, c.contentH) << c.text;
    std::vector<float> xs;
    // Spaces and line breaks put no quad into the list, so xs has fewer entries than the text has
    // characters.
    for (const auto& g : l.glyphs) xs.push_back(g.x);
    EXPECT_EQ(xs, c.xs) << c.text;
  }
}

TEST(BMFontLayoutTest, GlyphsSitFromTheTopLineDownWithYUp) {
  auto font = Font();
  ASSERT_TRUE(font);
  // The y values checked below are the quads' bottom edges, measured upwards from the bottom of
  // the whole text box.
  engine::TextLayout l = font->layout("a\nb", 0, TextAlignment::kLeft);
  ASSERT_EQ(l.glyphs.size(), 2u);
  // Box 20 high. "a": top at 2 below the first line's top, 6 high -> bottom at 20 - 2 - 6.
  EXPECT_FLOAT_EQ(l.glyphs[0].y, 12);
  EXPECT_EQ(l.glyphs[0].line, 0);
  // "b" fills the second line from its top: 20 - 10 - 8.
  EXPECT_FLOAT_EQ(l.glyphs[1].y, 2);
  EXPECT_EQ(l.glyphs[1].line, 1);
}

TEST(BMFontLayoutTest, Utf8DecodingAndMissingGlyphs) {
  using V = std::vector<uint32_t>;
  // One character for each length of sequence, from one byte to four.
  EXPECT_EQ(BMFontConfiguration::decodeUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
            (V{'a', 0xE9, 0x4E2D, 0x1F600}));
  // Stray continuation, overlong form, surrogate, cut-off sequence.
  EXPECT_EQ(BMFontConfiguration::decodeUtf8("\x80"), (V{0xFFFD}));
  // Each byte of a bad sequence becomes its own U+FFFD, because decoding resumes at the very next
  // byte: two for the overlong form, three for the surrogate, two for the cut-off one. Valid text
  // after a bad byte is thus not swallowed.
  EXPECT_EQ(BMFontConfiguration::decodeUtf8("\xC0\xAF"), (V{0xFFFD, 0xFFFD}));
  EXPECT_EQ(BMFontConfiguration::decodeUtf8("\xED\xA0\x80"), (V{0xFFFD, 0xFFFD, 0xFFFD}));
  EXPECT_EQ(BMFontConfiguration::decodeUtf8("a\xE4\xB8"), (V{'a', 0xFFFD, 0xFFFD}));

  auto font = Font();
  ASSERT_TRUE(font);
  engine::TextLayout l = font->layout("azaz", 0, TextAlignment::kLeft);
  // A character without a glyph is listed once however often it occurs. It draws nothing and adds
  // no width, leaving 2 * 5 = 10 for the two "a"s; the font's "?" is not put in its place.
  EXPECT_EQ(l.missing, (V{'z'}));
  EXPECT_EQ(l.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(l.width, 10);
}

TEST(BMFontLayoutTest, LoadFindsTheFileOnceAndLogsAMissingOne) {
  testsupport::TempDir dir;
  ASSERT_TRUE(testsupport::WriteFile(dir.file("ui/tiny.fnt"), kFont));
  engine::FileUtils::getInstance()->setPackageRoot(dir.path());
  auto a = BMFontConfiguration::load("ui/tiny.fnt");
  ASSERT_TRUE(a);
  // The page path is built from the folder where the font file was found, so the image needs no
  // lookup of its own.
  EXPECT_EQ(a->pages()[0], dir.file("ui/tiny.png"));
  // Equal pointers show that the second load shares the cached font.
  EXPECT_EQ(BMFontConfiguration::load("ui/tiny.fnt"), a);

  engine::log::Capture cap;
  EXPECT_FALSE(BMFontConfiguration::load("ui/none.fnt"));
  EXPECT_TRUE(cap.Has("BMFont: no font file ui/none.fnt"));
  ASSERT_TRUE(testsupport::WriteFile(dir.file("ui/bad.fnt"), "nothing here"));
  EXPECT_FALSE(BMFontConfiguration::load("ui/bad.fnt"));
  // The log line puts the font's name before the same error text that parse gives.
  EXPECT_TRUE(cap.Has("BMFont: ui/bad.fnt: no \"common\" line"));
  engine::FileUtils::getInstance()->reset();
  // The cached font refers to files in this test's temporary folder, so it must not be served to a
  // later load of the same name.
  BMFontConfiguration::purgeCache();
}

}  // namespace

namespace {

TEST(BMFontLayoutTest, TheGeneratedDemoFontLoads) {
  auto font =
      engine::BMFontConfiguration::load(testsupport::SourcePath("tests/fixtures/engine/fonts/demo.fnt"));
  ASSERT_TRUE(font);
  // Covers printable ASCII from the space to the tilde; 127 is a control character.
  for (uint32_t c = 32; c < 127; ++c) EXPECT_TRUE(font->glyph(c)) << c;
  ASSERT_EQ(font->pages().size(), 1u);
  EXPECT_TRUE(testsupport::FileExists(font->pages()[0]));
  engine::TextLayout l = font->layout("Tolvane 42", 0, engine::TextAlignment::kLeft);
  // The text has no line break and no width limit, so it takes exactly one line.
  EXPECT_EQ(l.height, font->lineHeight());
  EXPECT_GT(l.width, 100);
  EXPECT_TRUE(l.missing.empty());
  engine::BMFontConfiguration::purgeCache();
}

}  // namespace
