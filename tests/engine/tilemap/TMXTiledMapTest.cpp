#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::tilemap;

namespace {

std::string FixturePath(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/engine/tilemap/" + name);
}

class TMXTiledMapTest : public ::testing::Test {
 protected:
  void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

}  // namespace

TEST_F(TMXTiledMapTest, LayersByNameWithVisibilityAndZ) {
  TMXTiledMap* map = TMXTiledMap::create(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  EXPECT_EQ(Size(8, 5), map->getMapSize());
  EXPECT_EQ(Size(16, 16), map->getTileSize());
  EXPECT_EQ(Size(128, 80), map->getContentSize());
  EXPECT_EQ("stage1.mp3", map->propertyNamed("music"));

  TMXLayer* ground = map->layerNamed("Tile Layer 1");
  TMXLayer* deco = map->layerNamed("layer1");
  TMXLayer* hidden = map->layerNamed("obstruct1");
  ASSERT_TRUE(ground && deco && hidden);
  EXPECT_EQ(nullptr, map->layerNamed("layer9"));
  EXPECT_EQ(map, ground->getParent());
  EXPECT_LT(ground->getZOrder(), deco->getZOrder());
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(deco->isVisible());
  EXPECT_EQ(Size(8, 5), ground->getLayerSize());
  map->reorderChild(ground, 7);
  EXPECT_EQ(7, ground->getZOrder());

  ASSERT_TRUE(map->objectGroupNamed("object"));
  EXPECT_EQ(3u, map->objectGroupNamed("object")->getObjects().size());
  EXPECT_EQ("32", map->objectGroupNamed("object")->objectNamed("door")->at("y"));
  EXPECT_EQ(nullptr, map->objectGroupNamed("objectnpc"));
  ASSERT_TRUE(map->imageLayerNamed("bottonlayer"));
  EXPECT_EQ(FixturePath("back.png"), map->imageLayerNamed("bottonlayer")->imagePath);
  EXPECT_EQ(nullptr, map->imageLayerNamed("imagelayer0"));
}

TEST_F(TMXTiledMapTest, TileSpritesAreMadeOnDemandWithTheirPlaceInTheTileSet) {
  TMXTiledMap* map = TMXTiledMap::create(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  TMXLayer* deco = map->layerNamed("layer1");
  EXPECT_EQ(0u, deco->materializedTileCount());

  Sprite* tile = deco->tileAt(Vec2(2, 1));  // gid 10: second tile of the set with margin and spacing
  ASSERT_TRUE(tile);
  EXPECT_EQ(Vec2(18, 1), tile->getTextureRect().origin);
  EXPECT_EQ(Size(16, 16), tile->getTextureRect().size);
  EXPECT_TRUE(tile->isVisible());
  EXPECT_EQ(tile, deco->tileAt(Vec2(2, 1)));  // the same sprite every time
  EXPECT_EQ(1u, deco->materializedTileCount());
  EXPECT_EQ(deco, tile->getParent());
  // Cell (2, 1) of a 5-row map of 16-pixel tiles: its bottom-left corner in layer space, y up.
  EXPECT_EQ(Vec2(32, 48), tile->getPosition());

  int marker = 0;
  tile->setUserData(&marker);
  tile->setVisible(false);
  EXPECT_EQ(&marker, deco->tileAt(Vec2(2, 1))->getUserData());
  EXPECT_FALSE(deco->tileAt(Vec2(2, 1))->isVisible());

  EXPECT_EQ(nullptr, deco->tileAt(Vec2(0, 0)));  // empty cell
  EXPECT_EQ(nullptr, deco->tileAt(Vec2(8, 0)));
  EXPECT_EQ(nullptr, deco->tileAt(Vec2(0, -1)));
  EXPECT_EQ(1u, deco->materializedTileCount());
  EXPECT_EQ(48, map->layerNamed("Tile Layer 1")->tileAt(Vec2(3, 2))->getTextureRect().origin.x);
  EXPECT_EQ(10u, deco->getTileGIDAt(Vec2(2, 1)));
}

TEST_F(TMXTiledMapTest, HiddenTilesAndLayersAreNotDrawn) {
  TMXTiledMap* map = TMXTiledMap::create(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  NullCanvas canvas;
  canvas.setRecording(true);
  struct Frame {
    int calls;
    size_t vertices;
  };
  auto frame = [&] {
    canvas.beginFrame(Color4B(0, 0, 0, 0));
    map->visit(&canvas, AffineTransform::identity());
    canvas.endFrame();
    size_t vertices = 0;
    for (const NullCanvas::DrawItem& item : canvas.getDisplayList()) vertices += item.vertices.size();
    return Frame{canvas.getDrawCallsLastFrame(), vertices};
  };
  const Frame before = frame();
  // 8 + 2 + 1 ground tiles, 4 decorations, 2 on top: six vertices each; the hidden layer draws none.
  EXPECT_EQ(17u * 6, before.vertices);

  // Cells with their own sprite still go in their layer's lists, unless hidden.
  map->layerNamed("layer1")->tileAt(Vec2(1, 1));
  EXPECT_EQ(before.calls, frame().calls);
  map->layerNamed("layer1")->tileAt(Vec2(1, 1))->setVisible(false);
  EXPECT_EQ(before.vertices - 6, frame().vertices);

  map->layerNamed("layer2")->setVisible(false);
  const Frame hidden = frame();
  EXPECT_LT(hidden.calls, before.calls);
  EXPECT_EQ(before.vertices - 3 * 6, hidden.vertices);
}

// However many cells a layer has, it hands the canvas one call per picture it draws from: its
// tile sets and the mirrored copies its flipped cells need; a cell with its own sprite stays in
// its set's call.
TEST_F(TMXTiledMapTest, EachLayerDrawsOneCallPerTexture) {
  TMXTiledMap* map = TMXTiledMap::create(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  NullCanvas canvas;
  auto draw = [&](TMXLayer* layer) {
    canvas.beginFrame(Color4B(0, 0, 0, 0));
    layer->visit(&canvas, AffineTransform::identity());
    canvas.endFrame();
    return std::make_pair(canvas.getDrawCallsLastFrame(), canvas.getTrianglesLastFrame());
  };
  const struct {
    const char* layer;
    int calls;
    int triangles;
  } cases[] = {
      {"Tile Layer 1", 1, 11 * 2},  // eleven plain ground tiles of one set
      {"layer1", 3, 4 * 2},         // two plain props, one mirrored across, one upside down
      {"layer2", 2, 2 * 2},         // one plain tile and one turned both ways
      {"obstruct1", 0, 0},          // hidden
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::make_pair(c.calls, c.triangles), draw(map->layerNamed(c.layer))) << c.layer;
  }
  TMXLayer* ground = map->layerNamed("Tile Layer 1");
  ground->tileAt(Vec2(0, 4))->setColor(Color3B(255, 0, 0));
  EXPECT_EQ(std::make_pair(1, 11 * 2), draw(ground));
}

TEST_F(TMXTiledMapTest, MissingOrBrokenMapGivesNullAndOneLine) {
  engine::log::Capture cap;
  EXPECT_EQ(nullptr, TMXTiledMap::create(FixturePath("nothing.tmx")));
  EXPECT_EQ(nullptr, TMXTiledMap::createWithText("<map orientation=\"orthogonal\"", FixturePath("x.tmx")));
  EXPECT_EQ(2u, cap.Lines().size());
}

// Our drawing of the tile layers against the Tiled editor's own rasterizer.
TEST_F(TMXTiledMapTest, RenderMatchesTmxRasterizer) {
  const char* tool = "/usr/bin/tmxrasterizer";
  if (access(tool, X_OK) != 0) GTEST_SKIP() << "tmxrasterizer is not installed";
  testsupport::TempDir dir;
  const std::string reference = dir.file("reference.png");
  const std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + tool +
                              " --no-smoothing --hide-layer bottonlayer --hide-layer object '" +
                              FixturePath("small.tmx") + "' '" + reference + "' >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(command.c_str()));
  Image expected;
  ASSERT_TRUE(expected.initWithImageFile(reference));
  ASSERT_EQ(128, expected.getWidth());
  ASSERT_EQ(80, expected.getHeight());

  TMXTiledMap* map = TMXTiledMap::create(FixturePath("small.tmx"));
  ASSERT_TRUE(map);
  // Two flipped cells drawn by their own sprites, the rest by the layers.
  map->layerNamed("layer1")->tileAt(Vec2(2, 1));
  map->layerNamed("layer2")->tileAt(Vec2(5, 3));

  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(128, 80);
  ASSERT_TRUE(canvas);
  canvas->setViewTransform(AffineTransform::make(1, 0, 0, -1, 0, 80));
  // The rasterizer leaves the background transparent; both are laid over the same opaque colour.
  const uint8_t bg[3] = {40, 60, 80};
  canvas->beginFrame(Color4B(bg[0], bg[1], bg[2], 255));
  map->visit(canvas.get(), AffineTransform::identity());
  canvas->endFrame();
  Image ours;
  ASSERT_TRUE(canvas->readPixels(ours));
  ASSERT_EQ(128, ours.getWidth());

  int worst = 0, badPixels = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 128; ++x) {
      const uint8_t* e = expected.pixelAt(x, y);
      const uint8_t* o = ours.pixelAt(x, y);
      int diff = 0;
      for (int c = 0; c < 3; ++c) {
        const int over = (e[c] * e[3] + bg[c] * (255 - e[3]) + 127) / 255;
        diff = std::max(diff, std::abs(over - o[c]));
      }
      worst = std::max(worst, diff);
      if (diff > 6) ++badPixels;
    }
  }
  EXPECT_EQ(0, badPixels) << "worst channel difference " << worst;
}

// Neighbouring tiles close up at any scale: a map filled with one opaque tile shows none of the
// clear colour inside it, also where tile edges fall on whole pixels. The scale is the view's (the
// window against the design size) or a parent node's.
TEST_F(TMXTiledMapTest, FilledMapShowsNoSeamsAtAnyScale) {
  const int cols = 12, rows = 8, tile = 16;
  std::string csv;
  for (int i = 0; i < cols * rows; ++i) csv += i ? ",2" : "2";
  const std::string text =
      "<map orientation=\"orthogonal\" width=\"12\" height=\"8\" tilewidth=\"16\" tileheight=\"16\">"
      "<tileset firstgid=\"1\" source=\"tiles.tsx\"/>"
      "<layer name=\"ground\" width=\"12\" height=\"8\"><data encoding=\"csv\">" +
      csv + "</data></layer></map>";
  TMXTiledMap* map = TMXTiledMap::createWithText(text, FixturePath("filled.tmx"));
  ASSERT_TRUE(map);

  const Color4B clear(10, 20, 255, 255);
  for (bool inView : {true, false}) {
    for (float scale : {640.0f / 768.0f, 0.9375f, 1.3f, 0.7f}) {
      for (float shift : {0.0f, 0.4f}) {
        const float width = cols * tile * scale, height = rows * tile * scale;
        std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(int(width) + 4, int(height) + 4);
        ASSERT_TRUE(canvas);
        // Design y up to canvas y down, as the director sets it.
        const float view = inView ? scale : 1.0f;
        canvas->setViewTransform(AffineTransform::make(view, 0, 0, -view, 1 + shift, 1 + shift + height));
        canvas->beginFrame(clear);
        map->visit(canvas.get(), inView ? AffineTransform::identity() : AffineTransform::scale(scale, scale));
        canvas->endFrame();
        Image picture;
        ASSERT_TRUE(canvas->readPixels(picture));
        int holes = 0, firstX = -1, firstY = -1;
        // Every pixel a pixel clear of the map's outline.
        for (int y = 3; y < int(height) - 1; ++y) {
          for (int x = 3; x < int(width) - 1; ++x) {
            const uint8_t* p = picture.pixelAt(x, y);
            if (p[0] == clear.r && p[1] == clear.g && p[2] == clear.b && holes++ == 0) firstX = x, firstY = y;
          }
        }
        EXPECT_EQ(0, holes) << (inView ? "view" : "parent") << " scale " << scale << " shift " << shift
                            << ", first at " << firstX << "," << firstY;
      }
    }
  }
}
