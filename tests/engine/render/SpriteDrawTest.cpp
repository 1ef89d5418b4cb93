/*
 * Checks what sprites draw, first as geometry and then as pixels. The plain fixture records a null
 * canvas's display list and compares vertex positions, texture coordinates and textures with
 * values worked out by hand. The derived fixture draws a node into a 64x64 offscreen SDL canvas,
 * reads the result back into an image and compares colours at design points. Both work with y
 * pointing up, so the pixel tests set a flipping view transform and undo the flip when they look
 * up a pixel. Nodes and textures come from factory calls and are let go when the pool is cleared
 * after a test.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

// The product is taken in size_t from the first factor on, so it is not computed in int. The
// buffer is moved into the texture call, as nothing here needs it afterwards.
Texture2D* Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
  return Texture2D::createWithPixels(w, h, std::move(px));
}

// Design space equals canvas pixels, y flipped.
AffineTransform View(int height) {
  // Sends y to height - y: with height 64, design y = 0 lands on the bottom edge at 64 and y = 64
  // on the top edge at 0.
  return AffineTransform::make(1, 0, 0, -1, 0, float(height));
}

class SpriteDrawTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so in the SDL tests the pool is emptied while
  // the canvas still exists.
  void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

void ExpectNear(const Vec2& want, const Vec2& got) {
  // Rotation goes through float sines and cosines, so a quarter turn need not give whole numbers;
  // a thousandth of a unit absorbs that.
  EXPECT_NEAR(want.x, got.x, 1e-3f);
  EXPECT_NEAR(want.y, got.y, 1e-3f);
}

TEST_F(SpriteDrawTest, QuadFollowsAnchorRotationAndMirror) {
  NullCanvas canvas;
  canvas.setRecording(true);
  Sprite* s = Sprite::createWithTexture(Solid(4, 2, 255, 255, 255));
  s->setPosition(100, 50);
  s->setRotation(90);
  s->setScaleX(-1);
  canvas.beginFrame(Color4B());
  s->visit(&canvas, AffineTransform::identity());
  canvas.endFrame();
  ASSERT_EQ(1u, canvas.getDisplayList().size());
  const auto& v = canvas.getDisplayList()[0].vertices;
  // Two triangles without shared vertices make six. The check comes before the indexing below,
  // because ASSERT ends the test if it fails.
  ASSERT_EQ(6u, v.size());
  // Bottom-left corner (-2,-1) from the anchor: mirrored (2,-1), then a quarter clockwise (-1,-2).
  ExpectNear(Vec2(99, 48), v[0].position);
  // The texture's v runs downwards, so the quad's bottom-left corner reads (0, 1). A negative
  // scale moves the positions but leaves the texture coordinates with their corners.
  ExpectNear(Vec2(0, 1), v[0].texCoord);
  EXPECT_EQ(1, canvas.getDrawCallsLastFrame());
  EXPECT_EQ(2, canvas.getTrianglesLastFrame());
}

TEST_F(SpriteDrawTest, TrimmedFrameSitsAtItsOffsetAndFlipMirrorsIt) {
  Texture2D* t = Solid(8, 8, 255, 255, 255);
  // Source 8x6, trimmed 2x4, centre 1 right and 1 down of the source centre.
  SpriteFrame* f = SpriteFrame::create(t, Rect(0, 0, 2, 4), false, Vec2(1, -1), Size(8, 6));
  Sprite* s = Sprite::createWithSpriteFrame(f);
  // With the anchor at the corner, the 8x6 source box starts at the origin, so the vertices show
  // the trimmed quad's place in that box directly.
  s->setAnchorPoint(Vec2(0, 0));
  NullCanvas canvas;
  canvas.setRecording(true);
  canvas.beginFrame(Color4B());
  s->visit(&canvas, AffineTransform::identity());
  // The second visit in the same frame adds a second entry, so the plain and the flipped quad can
  // be compared side by side.
  s->setFlipX(true);
  s->visit(&canvas, AffineTransform::identity());
  const auto& plain = canvas.getDisplayList()[0].vertices;
  ExpectNear(Vec2(4, 0), plain[0].position);  // (8-2)/2+1, (6-4)/2-1
  // The last vertex is the top-right corner: the bottom-left (4, 0) plus the trimmed size 2x4.
  ExpectNear(Vec2(6, 4), plain[5].position);
  const auto& flipped = canvas.getDisplayList()[1].vertices;
  // Flipping mirrors the quad within the whole 8-wide source box, not just within its own width:
  // the left edge becomes 8 - 4 - 2 = 2.
  ExpectNear(Vec2(2, 0), flipped[0].position);
  ExpectNear(Vec2(2.0f / 8, 4.0f / 8), flipped[0].texCoord);  // bottom-left shows the right edge
}

TEST_F(SpriteDrawTest, BatchDrawsChildrenWithItsTextureAndContainersDrawNothing) {
  Texture2D* sheet = Solid(4, 4, 255, 0, 0);
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 29);
  // The child brings a blue texture of its own, so finding the red sheet in the display list
  // proves that the batch's texture wins.
  Sprite* child = Sprite::createWithTexture(Solid(4, 4, 0, 0, 255));
  batch->addChild(child);
  Sprite* container = Sprite::create();
  container->addChild(batch);
  NullCanvas canvas;
  canvas.setRecording(true);
  canvas.beginFrame(Color4B());
  container->visit(&canvas, AffineTransform::identity());
  // Container, batch and child are all visited, yet a single entry appears: the sprite without a
  // texture and the batch itself add no quads.
  ASSERT_EQ(1u, canvas.getDisplayList().size());
  EXPECT_EQ(sheet, canvas.getDisplayList()[0].texture);
  EXPECT_EQ(29u, batch->getCapacity());
}

class SdlDrawTest : public SpriteDrawTest {
 protected:
  // Made anew for each test, as gtest builds a fresh fixture every time. It may be null where no
  // software renderer can be created, which is why draw checks it first.
  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(64, 64);
  Image frame;
  // Returns void because ASSERT macros need that. The view is set before the frame starts, and the
  // pixels are read after endFrame, once the drawing is complete.
  void draw(Node* root, Color4B clear = Color4B(0, 0, 0, 255)) {
    ASSERT_TRUE(canvas);
    canvas->setViewTransform(View(64));
    canvas->beginFrame(clear);
    root->visit(canvas.get(), AffineTransform::identity());
    canvas->endFrame();
    // Overwrites the image from the previous draw, so at() refers to the latest one.
    ASSERT_TRUE(canvas->readPixels(frame));
  }
  // Pixel at design point (x, y).
  uint32_t at(int x, int y) const { return frame.getPixelRGBA(x, 63 - y); }
};

TEST_F(SdlDrawTest, ColourOpacityAndBlending) {
  Node* root = Node::create();
  Sprite* tinted = Sprite::createWithTexture(Solid(8, 8, 255, 255, 255));
  tinted->setPosition(8, 8);
  // The tint multiplies the texels, so a white texture takes on exactly the tint colour.
  tinted->setColor(Color3B(0, 255, 0));
  Sprite* half = Sprite::createWithTexture(Solid(8, 8, 255, 0, 0));
  half->setPosition(24, 8);
  half->setOpacity(128);
  Sprite* add = Sprite::createWithTexture(Solid(8, 8, 255, 0, 0));
  add->setPosition(40, 8);
  add->setBlendMode(BlendMode::kAdditive);
  root->addChild(tinted);
  root->addChild(half);
  root->addChild(add);
  // A blue background makes the three modes tell apart: opaque drawing removes the blue, half
  // opacity keeps about half, and adding keeps all of it.
  draw(root, Color4B(0, 0, 255, 255));
  EXPECT_EQ(0x00FF00FFu, at(8, 8));
  // Opacity 128 gives red 255 * 128 / 255 = 128 and leaves blue 255 * 127 / 255 = 127. The
  // tolerance of 2 allows for the renderer's rounding.
  const uint32_t h = at(24, 8);
  EXPECT_NEAR(128, int(h >> 24), 2);  // red half over blue
  EXPECT_NEAR(127, int((h >> 8) & 0xFF), 2);
  EXPECT_EQ(0xFF00FFFFu, at(40, 8));  // red added to blue
  EXPECT_EQ(0x0000FFFFu, at(60, 60));
}

TEST_F(SdlDrawTest, NestedTurnAndScaleAndRotatedFrames) {
  // 16x8 texture: red left half, green right half. Stored turned, the 8x16 frame shows green on top.
  std::vector<uint8_t> px(16 * 8 * 4);
  for (int i = 0; i < 16 * 8; ++i) {
    const bool right = i % 16 >= 8;
    px[i * 4] = right ? 0 : 255, px[i * 4 + 1] = right ? 255 : 0, px[i * 4 + 3] = 255;
  }
  Texture2D* t = Texture2D::createWithPixels(16, 8, px);
  // Without smoothing the red and green halves do not mix at their border when the parent doubles
  // their size.
  t->setAntiAliased(false);
  Sprite* parent = Sprite::create();
  parent->setPosition(32, 32);
  parent->setRotation(90);
  parent->setScale(2);
  // The rect gives the upright size, 8x16, although the turned frame covers 16x8 texels in the
  // sheet.
  Sprite* child =
      Sprite::createWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 8, 16), true, Vec2(), Size(8, 16)));
  child->setPosition(5, 0);  // 5 right in the parent: 10 down on screen after the quarter turn
  parent->addChild(child);
  draw(parent);
  // 16x32 after scaling, 32 wide and 16 high after turning; the top (green) points right.
  EXPECT_EQ(0x00FF00FFu, at(40, 22));
  // The child's centre is (32, 32 - 10) = (32, 22), and its quad spans x 16 to 48 and y 14 to 30.
  // So x = 24 lies in the left, red half and x = 40 in the right, green one.
  EXPECT_EQ(0xFF0000FFu, at(24, 22));
  // Both points lie just outside that span, 33 above 30 and 11 below 14. A missed turn or a wrong
  // offset would colour at least one of them.
  EXPECT_EQ(0x000000FFu, at(32, 33));
  EXPECT_EQ(0x000000FFu, at(32, 11));
}

TEST_F(SdlDrawTest, ScreenshotRoundTripsThroughPng) {
  Sprite* s = Sprite::createWithTexture(Solid(16, 16, 200, 100, 50));
  s->setPosition(32, 32);
  draw(s);
  testsupport::TempDir dir;
  ASSERT_TRUE(canvas->saveScreenshot(dir.file("shot.png")));
  Image back;
  ASSERT_TRUE(back.initWithImageFile(dir.file("shot.png")));
  EXPECT_EQ(64, back.getWidth());
  // 200, 100 and 50 are 0xC8, 0x64 and 0x32. The image is read here without the y flip, which is
  // harmless since the sprite is centred and one colour.
  EXPECT_EQ(0xC86432FFu, back.getPixelRGBA(32, 32));
  EXPECT_EQ(0x000000FFu, back.getPixelRGBA(1, 1));
}

TEST_F(SdlDrawTest, UpdatedPixelsUploadAgain) {
  // The sprite is as large as the canvas and sits at its corner, so any pixel will do for the
  // check.
  Sprite* s = Sprite::createWithTexture(Solid(64, 64, 255, 0, 0));
  s->setAnchorPoint(Vec2(0, 0));
  draw(s);
  EXPECT_EQ(0xFF0000FFu, at(10, 10));
  std::vector<uint8_t> green(64 * 64 * 4, 0);
  // Starting at 1 and stepping by 4, i hits the green bytes and i + 2 the alpha bytes; red and
  // blue keep their zeros.
  for (size_t i = 1; i < green.size(); i += 4) green[i] = 255, green[i + 2] = 255;
  // The same texture object has been drawn already, so the second draw shows green only if the
  // renderer replaces the copy it made for the first.
  ASSERT_TRUE(s->getTexture()->updatePixels(64, 64, green));
  draw(s);
  EXPECT_EQ(0x00FF00FFu, at(10, 10));
}

// A texture rect shows its own texels, never the column or row before it, however wide the
// texture: k / size * size comes out a hair under k for some sizes.
TEST_F(SdlDrawTest, TextureRectsReadTheirOwnTexels) {
  for (int size : {22, 23, 35, 49}) {
    // Texel k of a size x size texture: red k across, green k down.
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        uint8_t* p = &px[(size_t(y) * size + size_t(x)) * 4];
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 100, p[3] = 255;
      }
    }
    Texture2D* t = Texture2D::createWithPixels(size, size, std::move(px));
    t->setAntiAliased(false);
    // Mismatches are counted and reported once per size; a check per pixel could print thousands
    // of lines when one rect is off.
    int wrong = 0;
    for (int k = 0; k < size; ++k) {
      // Moving along the diagonal tests column and row together: a slip by one column changes red,
      // a slip by one row changes green. For k = 3 the wanted pixel is 0x030364FF.
      Sprite* s = Sprite::createWithTexture(t, Rect(float(k), float(k), 1, 1));
      s->setAnchorPoint(Vec2(0, 0));
      // Blows the single texel up to 8x8 pixels, so a neighbour leaking in at an edge shows up as
      // wrong pixels there.
      s->setScale(8);
      draw(s);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
          wrong += at(x, y) != (uint32_t(k) << 24 | uint32_t(k) << 16 | 100u << 8 | 255u);
      }
    }
    EXPECT_EQ(0, wrong) << "texture " << size << " wide";
  }
}

}  // namespace
