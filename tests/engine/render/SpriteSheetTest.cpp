#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

class SpriteSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::getInstance()->reset();
    FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("tests/fixtures/engine/render"));
  }
  void TearDown() override {
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
    FileUtils::getInstance()->reset();
  }
};

TEST_F(SpriteSheetTest, PngDecodesToStraightRgba) {
  Image img;
  ASSERT_TRUE(img.initWithImageFile("quad.png"));
  EXPECT_EQ(2, img.getWidth());
  EXPECT_EQ(2, img.getHeight());
  EXPECT_EQ(0xFF0000FFu, img.getPixelRGBA(0, 0));
  EXPECT_EQ(0x00FF00FFu, img.getPixelRGBA(1, 0));
  EXPECT_EQ(0x0000FFFFu, img.getPixelRGBA(0, 1));
  EXPECT_EQ(0xFFFFFF80u, img.getPixelRGBA(1, 1));  // not premultiplied
  EXPECT_EQ(0u, img.getPixelRGBA(2, 0));
}

TEST_F(SpriteSheetTest, BadImagesGiveFalseAndALine) {
  log::Capture cap;
  Image img;
  EXPECT_FALSE(img.initWithImageFile("missing.png"));
  EXPECT_TRUE(cap.Has("Image: cannot open missing.png"));
  EXPECT_FALSE(img.initWithImageFile("sheet.plist"));
  EXPECT_TRUE(cap.Has("Image: cannot decode sheet.plist"));
  EXPECT_TRUE(img.empty());
}

TEST_F(SpriteSheetTest, TextureCacheLoadsOnceAndKnowsTheSize) {
  Texture2D* a = TextureCache::getInstance()->addImage("sheet.png");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, TextureCache::getInstance()->addImage("sheet.png"));
  EXPECT_EQ(8, a->getPixelsWide());
  EXPECT_EQ(4, a->getPixelsHigh());
  log::Capture cap;
  EXPECT_EQ(nullptr, TextureCache::getInstance()->addImage("missing.png"));
  EXPECT_TRUE(cap.Has("TextureCache: cannot load texture missing.png"));
  EXPECT_EQ(1u, TextureCache::getInstance()->size());
}

TEST_F(SpriteSheetTest, SheetFramesCarryRectRotationOffsetAndSourceSize) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  SpriteFrame* red = SpriteFrameCache::getInstance()->spriteFrameByName("red.png");
  SpriteFrame* blue = SpriteFrameCache::getInstance()->spriteFrameByName("blue.png");
  ASSERT_NE(nullptr, red);
  ASSERT_NE(nullptr, blue);
  EXPECT_EQ(TextureCache::getInstance()->textureForKey("sheet.png"), red->getTexture());
  EXPECT_EQ(Rect(0, 0, 4, 4), red->getRect());
  EXPECT_FALSE(red->isRotated());
  EXPECT_TRUE(blue->isRotated());
  EXPECT_EQ(Rect(4, 0, 2, 4), blue->getRect());
  EXPECT_EQ(Vec2(1, -1), blue->getOffset());
  EXPECT_EQ(Size(8, 6), blue->getOriginalSize());

  Sprite* s = Sprite::createWithSpriteFrameName("blue.png");
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(Size(8, 6), s->getContentSize());
}

TEST_F(SpriteSheetTest, MissingSheetFrameOrFileGivesNullAndALine) {
  log::Capture cap;
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nosuch.plist"));
  EXPECT_TRUE(cap.Has("SpriteFrameCache: cannot load sheet nosuch.plist"));
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist", "gone.png"));
  EXPECT_TRUE(cap.Has("SpriteFrameCache: cannot load sheet sheet.plist: texture gone.png missing"));
  EXPECT_EQ(0u, SpriteFrameCache::getInstance()->size());

  EXPECT_EQ(nullptr, Sprite::createWithSpriteFrameName("nope.png"));
  EXPECT_TRUE(cap.Has("Invalid spriteFrameName: nope.png"));
  EXPECT_EQ(nullptr, Sprite::create("gone.png"));
  EXPECT_TRUE(cap.Has("Sprite: cannot create from gone.png"));
  EXPECT_EQ(nullptr, SpriteBatchNode::create("gone.png"));
}

TEST_F(SpriteSheetTest, MalformedPlistsAreRefused) {
  const char* bad[] = {"", "<plist><dict><key>a</key>", "<notplist/>", "<plist></plist>"};
  log::Capture cap;
  for (const char* text : bad) {
    PlistValue v;
    EXPECT_FALSE(PlistValue::parse(text, v)) << text;
  }
  PlistValue v;
  ASSERT_TRUE(PlistValue::parse(
      "<plist><dict><key>n</key><integer>7</integer><key>r</key><real>2.5</real><key>a</key><array><true/>"
      "<string>x</string></array><key>dangling</key></dict></plist>",
      v));
  EXPECT_EQ(7, v["n"].asInt());
  EXPECT_DOUBLE_EQ(2.5, v["r"].asDouble());
  EXPECT_TRUE(v["a"].asArray()[0].asBool());
  EXPECT_EQ("x", v["a"].asArray()[1].asString());
  EXPECT_TRUE(v["missing"]["deeper"].isNone());
  EXPECT_FALSE(v.has("dangling"));
}

}  // namespace
