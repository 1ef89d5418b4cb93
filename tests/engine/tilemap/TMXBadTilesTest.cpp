// Maps whose cells point past their pictures, or past every tile set, and pictures that are missing:
// only the bad cells go, and each problem is said once per map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SdlCanvas.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::tilemap;

namespace {

// Two 16-pixel tiles side by side: red, then green.
void WriteTwoTiles(const std::string& path) {
  Image image(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &image.pixels()[(size_t(y) * 32 + x) * 4];
      p[0] = x < 16 ? 220 : 0, p[1] = x < 16 ? 0 : 200, p[2] = 0, p[3] = 255;
    }
  }
  ASSERT_TRUE(image.saveToPNG(path));
}

// A 4 x 1 map of 16-pixel tiles over a set that claims four tiles in a picture holding two.
std::string MapText(const std::string& image, const std::string& layers) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"4\" "
         "height=\"1\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" "
         "columns=\"2\">\n  <image source=\"" +
         image + "\" width=\"32\" height=\"16\"/>\n </tileset>\n" + layers + "</map>\n";
}

std::string Layer(const std::string& name, const std::string& csv) {
  return " <layer name=\"" + name + "\" width=\"4\" height=\"1\"><data encoding=\"csv\">" + csv +
         "</data></layer>\n";
}

class TMXBadTilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
  }
  testsupport::TempDir dir;
};

int CountStarting(const log::Capture& cap, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : cap.Texts()) n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(TMXBadTilesTest, ACellPastThePictureIsSkippedAndTheRestOfItsLayerDraws) {
  WriteTwoTiles(dir.file("two.png"));
  const std::string path = dir.file("bad.tmx");
  log::Capture cap;
  // Cell 1 holds gid 3, whose picture would lie below the 16-pixel image.
  TMXTiledMap* map = TMXTiledMap::createWithText(MapText("two.png", Layer("ground", "1,3,2,1")), path);
  ASSERT_TRUE(map);
  EXPECT_EQ(std::vector<std::string>{"TMX map " + path +
                                     ": gid 3 lies outside its tile-set image (1 gid(s) in all); those cells "
                                     "are skipped"},
            cap.Texts());

  std::unique_ptr<SdlCanvas> canvas = SdlCanvas::createOffscreen(64, 16);
  ASSERT_TRUE(canvas);
  canvas->setViewTransform(AffineTransform::make(1, 0, 0, -1, 0, 16));
  canvas->beginFrame(Color4B(0, 0, 255, 255));
  map->visit(canvas.get(), AffineTransform::identity());
  canvas->endFrame();
  Image frame;
  ASSERT_TRUE(canvas->readPixels(frame));
  struct Cell {
    int column;
    uint32_t rgba;
  } cells[] = {{0, 0xDC0000FF}, {1, 0x0000FFFF}, {2, 0x00C800FF}, {3, 0xDC0000FF}};
  for (const Cell& c : cells)
    EXPECT_EQ(c.rgba, frame.getPixelRGBA(c.column * 16 + 8, 8)) << "cell " << c.column;
  EXPECT_EQ(0, CountStarting(cap, "SdlCanvas:"));  // nothing refused

  // A cell asked for its own sprite is skipped the same way.
  map->layerNamed("ground")->tileAt(Vec2(1, 0));
  canvas->beginFrame(Color4B(0, 0, 255, 255));
  map->visit(canvas.get(), AffineTransform::identity());
  canvas->endFrame();
  ASSERT_TRUE(canvas->readPixels(frame));
  EXPECT_EQ(0x00C800FFu, frame.getPixelRGBA(2 * 16 + 8, 8));
  EXPECT_EQ(0, CountStarting(cap, "SdlCanvas:"));

  // Headless, the same layer is one list of the three good cells, two triangles each.
  NullCanvas headless(64, 16);
  headless.beginFrame(Color4B(0, 0, 0, 255));
  map->visit(&headless, AffineTransform::identity());
  headless.endFrame();
  EXPECT_EQ(1, headless.getDrawCallsLastFrame());
  EXPECT_EQ(3 * 2, headless.getTrianglesLastFrame());
  EXPECT_EQ(0, CountStarting(cap, "NullCanvas:"));
}

TEST_F(TMXBadTilesTest, AGidPastEveryTileSetIsReportedOncePerMap) {
  WriteTwoTiles(dir.file("two.png"));
  const std::string text = MapText("two.png", Layer("a", "1,9,9,0") + Layer("b", "12,0,1,2"));
  for (int load = 0; load < 2; ++load) {
    log::Capture cap;
    ASSERT_TRUE(TMXTiledMap::createWithText(text, dir.file("far.tmx")));
    EXPECT_EQ(
        std::vector<std::string>{"TMX map " + dir.file("far.tmx") +
                                 ": gid 9 is in no tile set (2 gid(s) in all); those cells are skipped"},
        cap.Texts());
  }
}

TEST_F(TMXBadTilesTest, AMissingTileSetPictureIsReportedOncePerMap) {
  const std::string text =
      MapText("gone.png", Layer("a", "1,1,1,1") + Layer("b", "2,0,0,2") + Layer("c", "1,0,0,0"));
  for (int load = 0; load < 2; ++load) {
    log::Capture cap;
    TMXTiledMap* map = TMXTiledMap::createWithText(text, dir.file("gone.tmx"));
    ASSERT_TRUE(map);
    EXPECT_EQ(std::vector<std::string>{"TMX map " + dir.file("gone.tmx") + ": tile-set image not loaded: " +
                                       dir.file("gone.png") + "; its tiles are not drawn"},
              cap.Texts());
    EXPECT_TRUE(map->layerNamed("a")->tileAt(Vec2(0, 0)));  // cells stay, without a picture
  }
}

// What SDL refuses, both canvases refuse: nothing of the list is drawn or counted, and the first
// refusal is said once.
TEST_F(TMXBadTilesTest, TheCanvasSaysOnceThatADrawWasRefused) {
  Texture2D* texture = Texture2D::createWithPixels(2, 2, std::vector<uint8_t>(16, 255));
  ASSERT_TRUE(texture);
  const Color4B white(255, 255, 255, 255);
  // A texel past the picture: SDL refuses the whole list.
  const CanvasVertex past[3] = {{{0, 0}, {0, 0}, white}, {{8, 0}, {2, 0}, white}, {{0, 8}, {0, 1}, white}};
  const CanvasVertex good[3] = {{{0, 0}, {0, 0}, white}, {{8, 0}, {1, 0}, white}, {{0, 8}, {0, 1}, white}};
  const int indices[3] = {0, 1, 2};
  const int beyond[3] = {0, 1, 3};

  std::unique_ptr<SdlCanvas> sdl = SdlCanvas::createOffscreen(8, 8);
  ASSERT_TRUE(sdl);
  NullCanvas headless(8, 8);
  struct Case {
    Canvas* canvas;
    const char* prefix;
  } cases[] = {{sdl.get(), "SdlCanvas: a draw of 1 triangles was refused: "},
               {&headless, "NullCanvas: a draw of 1 triangles was refused: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    log::Capture cap;
    c.canvas->beginFrame(Color4B(0, 0, 0, 255));
    c.canvas->drawTriangles(texture, past, 3, indices, 3, BlendMode::kNormal);
    c.canvas->drawTriangles(texture, past, 3, indices, 3, BlendMode::kNormal);
    c.canvas->drawTriangles(texture, good, 3, beyond, 3, BlendMode::kNormal);
    c.canvas->drawTriangles(nullptr, past, 3, indices, 3, BlendMode::kNormal);  // flat colour: no texels
    c.canvas->endFrame();
    EXPECT_EQ(1, CountStarting(cap, c.prefix));
    EXPECT_EQ(1u, cap.Lines().size());
    EXPECT_EQ(1, c.canvas->getDrawCallsLastFrame());
  }
  EXPECT_EQ(std::string("a texel outside the texture"), Canvas::refusalOf(texture, past, 3, indices, 3));
  EXPECT_EQ(std::string("an index past the vertices"), Canvas::refusalOf(texture, good, 3, beyond, 3));
  EXPECT_EQ(std::string("an index count that is not whole triangles"),
            Canvas::refusalOf(texture, good, 3, indices, 2));
  EXPECT_EQ(nullptr, Canvas::refusalOf(texture, good, 3, indices, 3));
}
