/*
 * Checks bitmap-font and TrueType labels by their content size and by what they hand to a canvas.
 * A test creates a label, reads its size, then passes it to draw(), which visits it on a recording
 * NullCanvas and returns the display list with textures, positions and colours. The labels are not
 * released by the tests; TearDown clears the autorelease pool and resets the caches and file
 * settings that the tests share.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

const std::string kDemoFont = "tests/fixtures/engine/fonts/demo.fnt";

class LabelTest : public ::testing::Test {
 protected:
  // Set before each test because kDemoFont is a relative path, and TearDown resets FileUtils.
  void SetUp() override { FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("")); }
  void TearDown() override {
    // The pool goes first, so labels left to it are let go before the texture and font caches they
    // draw from are emptied.
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    BMFontConfiguration::purgeCache();
    FileUtils::getInstance()->reset();
  }
  // Draws the node alone and returns the display list.
  std::vector<NullCanvas::DrawItem> draw(Node* node) {
    canvas.setRecording(true);
    canvas.beginFrame(Color4B(0, 0, 0, 255));
    // With the identity transform, recorded positions are in the label's parent space and compare
    // directly with setPosition.
    node->visit(&canvas, AffineTransform::identity());
    canvas.endFrame();
    return canvas.getDisplayList();
  }
  NullCanvas canvas;
};

TEST_F(LabelTest, MissingFontsGiveNullAndALogLine) {
  engine::log::Capture cap;
  EXPECT_EQ(LabelBMFont::create("x", "data/ui/none.fnt"), nullptr);
  EXPECT_TRUE(cap.Has("BMFont: no font file data/ui/none.fnt"));
  EXPECT_EQ(LabelTTF::create("x", "data/ui/none.ttf", 16), nullptr);
  EXPECT_TRUE(cap.Has("TTF: no font file data/ui/none.ttf"));
}

TEST_F(LabelTest, BitmapLabelSizesWithoutDrawingAndDrawsAQuadPerGlyph) {
  LabelBMFont* label = LabelBMFont::create("-12", kDemoFont);
  ASSERT_TRUE(label);
  const BMFontConfiguration* font = label->getConfiguration();
  float one = label->getContentSize().width;
  EXPECT_EQ(label->getContentSize().height, font->lineHeight());
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

  label->setString("-12\nexp+5");
  EXPECT_EQ(label->getContentSize().height, 2 * font->lineHeight());
  EXPECT_GT(label->getContentSize().width, one);
  // The set width replaces the measured one and outlasts the next setString, which the bound of 24
  // below relies on.
  label->setWidth(48);
  EXPECT_EQ(label->getContentSize().width, 48);

  label->setString("ab");
  label->setColor(Color3B(204, 25, 25));
  label->setOpacity(128);
  label->setPosition(100, 50);
  auto list = draw(label);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].texture, TextureCache::getInstance()->textureForKey(font->pages()[0]));
  EXPECT_EQ(list[0].vertices[0].color, Color4B(204, 25, 25, 128));
  // The first glyph sits inside the label's box around its anchor.
  for (const CanvasVertex& v : list[0].vertices) {
    // Half of the width 48 set above: with the anchor in the middle, the left edge is 100 - 24 =
    // 76.
    EXPECT_GE(v.position.x, 100 - 24.0f);
    EXPECT_LE(v.position.y, 50 + label->getContentSize().height / 2);
  }
}

TEST_F(LabelTest, TrueTypeLabelRendersItsOwnTexture) {
  LabelTTF* label = LabelTTF::create("title", "Arial", 16);
  ASSERT_TRUE(label);
  ASSERT_TRUE(label->getTexture());
  // A copy, so the first width survives the setString below.
  Size size = label->getContentSize();
  EXPECT_GT(size.width, 20);
  EXPECT_EQ(size.width, label->getTexture()->getPixelsWide());
  label->setString("a longer title");
  EXPECT_GT(label->getContentSize().width, size.width);
  label->setColor(Color3B::black());
  auto list = draw(label);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].texture, label->getTexture());
  EXPECT_EQ(list[0].vertices[0].color, Color4B(0, 0, 0, 255));

  // A fixed box keeps its size whatever the text.
  LabelTTF* boxed = LabelTTF::create("hi", "Arial", 16, Size(200, 40), TextAlignment::kCenter);
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->getContentSize(), Size(200, 40));
  // An empty string must leave no draw item at all, not an empty quad.
  label->setString("");
  EXPECT_TRUE(draw(label).empty());
}

}  // namespace
