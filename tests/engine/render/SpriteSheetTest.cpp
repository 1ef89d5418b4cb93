/*
 * Follows sprite sheets from the files on disk up to sprites: image decoding, the texture cache,
 * property list parsing, the sprite frame cache, and sprites made by frame name. Fixture images
 * and sheets are found by bare names, because the set-up points the package root at their folder.
 * The caches and the file lookup are process-wide singletons, so the fixture empties them after
 * each test and the size checks rely on that. Failures are checked twice, by the false or null
 * result and by the log line a capture object collects.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    // Has to follow the reset, which would put the root back to its default.
    FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("tests/fixtures/engine/render"));
  }
  void TearDown() override {
    // Frames refer to textures, so the frames go first, then the texture cache, and then the pool
    // with whatever the test itself created.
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
  // Premultiplied storage would turn this half-transparent white into 0x80808080.
  EXPECT_EQ(0xFFFFFF80u, img.getPixelRGBA(1, 1));  // not premultiplied
  // x = 2 is one past the last column; a read outside the image gives 0 rather than a neighbouring
  // pixel.
  EXPECT_EQ(0u, img.getPixelRGBA(2, 0));
}

// PNGs come as truecolour with or without alpha and as palettes; each decodes to the same straight
// RGBA, whichever layout the decoder hands its rows over in (three pixels wide, so the colour-only
// rows are no multiple of four bytes).
TEST_F(SpriteSheetTest, EveryPngLayoutDecodesToStraightRgba) {
  // Two rows of three pixels. The second row varies alpha, down to a fully transparent pixel, so
  // both lost alpha and premultiplied colour would be noticed.
  const uint32_t colours[2][3] = {{0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu},
                                  {0xFFFFFF80u, 0x10203040u, 0x00000000u}};
  // alpha tells whether the saved layout can carry the alpha values above; where it cannot, the
  // test expects opaque pixels.
  struct Layout {
    const char* name;
    Uint32 format;
    bool alpha;
  };
  const Layout layouts[] = {{"rgba", SDL_PIXELFORMAT_RGBA32, true},
                            {"rgb", SDL_PIXELFORMAT_RGB24, false},
                            {"palette", SDL_PIXELFORMAT_INDEX8, false}};
  testsupport::TempDir dir;
  for (const Layout& layout : layouts) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, layout.format);
    ASSERT_NE(nullptr, s) << layout.name;
    std::vector<SDL_Color> palette;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const uint32_t c = colours[y][x];
        const Uint8 r = Uint8(c >> 24), g = Uint8(c >> 16), b = Uint8(c >> 8), a = Uint8(c);
        // Rows are stepped by pitch, not by width times pixel size, since SDL may pad them: three
        // RGB24 pixels take 9 bytes, but the row may be longer.
        Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        if (layout.format == SDL_PIXELFORMAT_INDEX8) {
          *p = Uint8(palette.size());
          // The index written just before is the palette's size before this push, so pixel n
          // refers to entry n and the six pixels use entries 0 to 5.
          palette.push_back(SDL_Color{r, g, b, 255});
        } else {
          const Uint32 v = SDL_MapRGBA(s->format, r, g, b, a);
          // Copies as many bytes as the format has: all four for RGBA32, three for RGB24, which on
          // a little-endian machine are r, g and b. Writing a whole Uint32 there would run over
          // the next pixel, and past the row's data at its end.
          std::memcpy(p, &v, s->format->BytesPerPixel);
        }
      }
    // Only the indexed layout filled the list, and the colours can be set after the pixels because
    // those hold mere indices.
    if (!palette.empty()) SDL_SetPaletteColors(s->format->palette, palette.data(), 0, int(palette.size()));
    const std::string file = dir.file(std::string(layout.name) + ".png");
    const int saved = IMG_SavePNG(s, file.c_str());
    // Freed before the result is checked, since a failing ASSERT leaves the test at once and would
    // leak the surface.
    SDL_FreeSurface(s);
    ASSERT_EQ(0, saved) << layout.name;

    Image img;
    ASSERT_TRUE(img.initWithImageFile(file)) << layout.name;
    ASSERT_EQ(3, img.getWidth()) << layout.name;
    ASSERT_EQ(2, img.getHeight()) << layout.name;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // Without alpha the file yields opaque pixels: 0xFFFFFF80 is expected back as 0xFFFFFFFF
        // and 0x00000000 as 0x000000FF.
        const uint32_t want = layout.alpha ? colours[y][x] : colours[y][x] | 0xFFu;
        EXPECT_EQ(want, img.getPixelRGBA(x, y)) << layout.name << " at " << x << "," << y;
      }
  }
}

TEST_F(SpriteSheetTest, BadImagesGiveFalseAndALine) {
  log::Capture cap;
  Image img;
  EXPECT_FALSE(img.initWithImageFile("missing.png"));
  EXPECT_TRUE(cap.Has("Image: cannot open missing.png"));
  // This file exists but is no image, so it gets past opening and fails in decoding, which has a
  // log line of its own.
  EXPECT_FALSE(img.initWithImageFile("sheet.plist"));
  EXPECT_TRUE(cap.Has("Image: cannot decode sheet.plist"));
  EXPECT_TRUE(img.empty());
}

TEST_F(SpriteSheetTest, TextureCacheLoadsOnceAndKnowsTheSize) {
  Texture2D* a = TextureCache::getInstance()->addImage("sheet.png");
  ASSERT_NE(nullptr, a);
  // The same pointer shows that the second call answers from the cache instead of loading again.
  EXPECT_EQ(a, TextureCache::getInstance()->addImage("sheet.png"));
  EXPECT_EQ(8, a->getPixelsWide());
  EXPECT_EQ(4, a->getPixelsHigh());
  log::Capture cap;
  EXPECT_EQ(nullptr, TextureCache::getInstance()->addImage("missing.png"));
  EXPECT_TRUE(cap.Has("TextureCache: cannot load texture missing.png"));
  // The failed load left no entry behind; the one counted is sheet.png.
  EXPECT_EQ(1u, TextureCache::getInstance()->size());
}

TEST_F(SpriteSheetTest, SheetFramesCarryRectRotationOffsetAndSourceSize) {
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
  SpriteFrame* red = SpriteFrameCache::getInstance()->spriteFrameByName("red.png");
  SpriteFrame* blue = SpriteFrameCache::getInstance()->spriteFrameByName("blue.png");
  ASSERT_NE(nullptr, red);
  ASSERT_NE(nullptr, blue);
  // Loading the sheet put its texture into the shared cache under its file name, and the frame
  // uses that very object.
  EXPECT_EQ(TextureCache::getInstance()->textureForKey("sheet.png"), red->getTexture());
  EXPECT_EQ(Rect(0, 0, 4, 4), red->getRect());
  EXPECT_FALSE(red->isRotated());
  EXPECT_TRUE(blue->isRotated());
  // The rect is given upright, 2 wide and 4 high, with the turn kept as a separate flag.
  EXPECT_EQ(Rect(4, 0, 2, 4), blue->getRect());
  EXPECT_EQ(Vec2(1, -1), blue->getOffset());
  EXPECT_EQ(Size(8, 6), blue->getOriginalSize());

  Sprite* s = Sprite::createWithSpriteFrameName("blue.png");
  ASSERT_NE(nullptr, s);
  // A sprite is as large as the untrimmed source, 8x6, not the 2x4 that remained after trimming;
  // otherwise anchors would shift from frame to frame.
  EXPECT_EQ(Size(8, 6), s->getContentSize());
}

TEST_F(SpriteSheetTest, MissingSheetFrameOrFileGivesNullAndALine) {
  log::Capture cap;
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("nosuch.plist"));
  EXPECT_TRUE(cap.Has("SpriteFrameCache: cannot load sheet nosuch.plist"));
  // The second argument names the texture to use. The sheet itself can be read here, so the
  // failure comes from the texture alone.
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist", "gone.png"));
  EXPECT_TRUE(cap.Has("SpriteFrameCache: cannot load sheet sheet.plist: texture gone.png missing"));
  // A sheet without its texture registers none of its frames, so no half-loaded sheet is left to
  // be found by name.
  EXPECT_EQ(0u, SpriteFrameCache::getInstance()->size());

  EXPECT_EQ(nullptr, Sprite::createWithSpriteFrameName("nope.png"));
  EXPECT_TRUE(cap.Has("Invalid spriteFrameName: nope.png"));
  EXPECT_EQ(nullptr, Sprite::create("gone.png"));
  EXPECT_TRUE(cap.Has("Sprite: cannot create from gone.png"));
  EXPECT_EQ(nullptr, SpriteBatchNode::create("gone.png"));
}

TEST_F(SpriteSheetTest, MalformedPlistsAreRefused) {
  // In order: no text at all, tags left open, a wrong root element, and a plist that holds no
  // value.
  const char* bad[] = {"", "<plist><dict><key>a</key>", "<notplist/>", "<plist></plist>"};
  log::Capture cap;
  for (const char* text : bad) {
    PlistValue v;
    EXPECT_FALSE(PlistValue::parse(text, v)) << text;
  }
  PlistValue v;
  // The last key has no value after it. The parse still succeeds and keeps the pairs before it,
  // while the lone key is dropped.
  ASSERT_TRUE(PlistValue::parse(
      "<plist><dict><key>n</key><integer>7</integer><key>r</key><real>2.5</real><key>a</key><array><true/>"
      "<string>x</string></array><key>dangling</key></dict></plist>",
      v));
  EXPECT_EQ(7, v["n"].asInt());
  EXPECT_DOUBLE_EQ(2.5, v["r"].asDouble());
  EXPECT_TRUE(v["a"].asArray()[0].asBool());
  EXPECT_EQ("x", v["a"].asArray()[1].asString());
  // Looking up an absent key gives a none value that can itself be indexed, so a chain of lookups
  // needs no check at each step.
  EXPECT_TRUE(v["missing"]["deeper"].isNone());
  EXPECT_FALSE(v.has("dangling"));
}

}  // namespace
