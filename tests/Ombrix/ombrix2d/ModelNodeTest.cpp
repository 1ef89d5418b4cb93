/*
 * Tests the node that shows a model file: creating it gives sprites to links whose picture can be
 * loaded, and visiting it steps the model and copies the link states into those sprites. Sheets,
 * sprite frames and file templates are shared between nodes, so one test can see what another
 * loaded or changed. The loader test has to stay first for that reason, and the test that replaces
 * a picture puts it back.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix2dFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/render/NullCanvas.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using vq::CCModel2d;
using vq::CCModel2dSprite;

const char* const kHeroSheet = "data/res/world2d/txg/hero.txg";

// Holds a node made by createWithFile the way a layer would.
struct Held {
  // The result is used without a null check: a missing file such as none.2dm still has to give a
  // node.
  explicit Held(const std::string& file) : node(CCModel2d::createWithFile(file.c_str())) { node->retain(); }
  ~Held() { node->release(); }
  CCModel2d* operator->() const { return node; }
  CCModel2d* node;
};

// A visit steps the model, so each call is one step of playback as well as one picture. The
// display list read afterwards belongs to this frame: the same canvas gives 2 entries and later 0.
void Draw(CCModel2d* node, engine::Canvas* canvas) {
  canvas->beginFrame(engine::Color4B(0, 0, 0, 255));
  node->visit(canvas, engine::AffineTransform::identity());
  canvas->endFrame();
}

class ModelNodeTest : public ::testing::Test, ombrix2dtest::FixturePackage {
 protected:
  // The Held locals of a test body are destroyed before this runs, so the pool can let go of nodes
  // that nobody else holds.
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
};

// Runs first in this program: no node has been constructed yet.
TEST_F(ModelNodeTest, TheFirstNodeEmptiesTheLoadMapOfTheSharedLoader) {
  ASSERT_NE(CCModel2d::LoadSpriteFrameCache_FromTXG(kHeroSheet)->texture, nullptr);
  EXPECT_EQ(vq::m_plistLoadMap.size(), 1u);
  { Held first("none.2dm"); }
  // The map goes from 1 entry to 0 when the first node is made, although its file is missing. The
  // second node leaves the reloaded entry alone, so the emptying is done once and not per node.
  EXPECT_TRUE(vq::m_plistLoadMap.empty());
  ASSERT_NE(CCModel2d::LoadSpriteFrameCache_FromTXG(kHeroSheet)->texture, nullptr);
  { Held second("none.2dm"); }
  EXPECT_EQ(vq::m_plistLoadMap.size(), 1u);
}

TEST_F(ModelNodeTest, SheetReferencesAndTheSharedLoader) {
  // The key is what stands between the sheet folder and the extension, subfolders included; a
  // reference too short to hold the folder gives an empty key.
  EXPECT_EQ(vq::SheetKey("data/res/world2d/txg/hero.txg"), "hero");
  EXPECT_EQ(vq::SheetKey("data/res/world2d/txg/sub/b.txg"), "sub/b");
  EXPECT_EQ(vq::SheetKey("short.txg"), "");
  // A refused reference still returns the shared record, emptied, so a caller has to test the
  // texture and not the pointer.
  for (const char* reference : {"", "data/res/world2d/txg/hero.png|body"}) {
    CCModel2d::stPlstLoadInfo* info = CCModel2d::LoadSpriteFrameCache_FromTXG(reference);
    EXPECT_EQ(info, &CCModel2d::mPlstLoadInfo);
    EXPECT_EQ(info->texture, nullptr) << reference;
    EXPECT_TRUE(info->dictionary.isNone()) << reference;
  }
  CCModel2d::stPlstLoadInfo* info =
      CCModel2d::LoadSpriteFrameCache_FromTXG("data/res/world2d/txg/hero.txg|body");
  ASSERT_NE(info->texture, nullptr);
  EXPECT_EQ(info->png, "data/res/world2d/txg/plst/hero.png");
  EXPECT_EQ(info->plist, "data/res/world2d/txg/plst/hero.plist");
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->spriteFrameByName("arm.png"), nullptr);
}

TEST_F(ModelNodeTest, OneSpritePerPicturedLinkTaggedWithItsTemplateAndPlacedAtItsKeyPoint) {
  Held node(ombrix2dtest::kHeroModel);
  EXPECT_EQ(node->getTexture(), CCModel2d::LoadSpriteFrameCache_FromTXG(kHeroSheet)->texture);
  EXPECT_EQ(node->getCapacity(), 29u);
  ASSERT_EQ(node->getChildrenCount(), 2u);
  vq::CModel2dTpl* tpl = node->getModel().getTemplate();
  CCModel2dSprite* arm = node->getModel2dSpriteByLinkName("Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->getTag(), static_cast<int>(tpl->m_links["Arm"]->getId()));
  EXPECT_EQ(arm->getLinkActiveBuff(), node->getLinkActiveBuffer("Arm"));
  EXPECT_EQ(arm->GetOriginalFrameWidth(), 16.0f);
  EXPECT_EQ(arm->getPosition(), engine::Vec2(3, -4));
  // Key point -4,0 on a 16 x 8 picture.
  EXPECT_FLOAT_EQ(arm->getAnchorPoint().x, 0.25f);
  // The anchor is the centre moved by the key point as a share of the picture: 0.5 - 4 / 16 = 0.25
  // across, and 0.5 + 0 / 8 = 0.5 upwards.
  EXPECT_FLOAT_EQ(arm->getAnchorPoint().y, 0.5f);
  EXPECT_EQ(node->getModel2dSpriteByLinkName("Nobody"), nullptr);
  EXPECT_EQ(node->getLinkActiveBuffer("Nobody"), nullptr);

  // A second node of the file reads no file and tags its sprites alike.
  engine::log::Capture cap;
  Held again(ombrix2dtest::kHeroModel);
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_EQ(again->getModel2dSpriteByLinkName("Arm")->getTag(), arm->getTag());
  EXPECT_NE(again->getId(), node->getId());
}

TEST_F(ModelNodeTest, EachDrawAdvancesTheModelAndCopiesTheLinkStates) {
  Held node(ombrix2dtest::kHeroModel);
  engine::NullCanvas canvas;
  canvas.setRecording(true);
  EXPECT_EQ(node->play_action("nosuch", 0, nullptr, nullptr, 1, false), 0);
  EXPECT_EQ(node->play_action("walk", 0, nullptr, nullptr, 1, false), 1);
  node->hide();  // flags the model only: still drawn, still advancing
  Draw(node.node, &canvas);
  EXPECT_EQ(canvas.getDisplayList().size(), 2u);
  CCModel2dSprite* body = node->getModel2dSpriteByLinkName("Body");
  CCModel2dSprite* arm = node->getModel2dSpriteByLinkName("Arm");
  // One draw moves the 500 ms walk track by 30 ms: 20 * 30 / 500 = 1.2 for Body, and Arm adds its
  // own offset of 3 to reach 4.2.
  EXPECT_FLOAT_EQ(body->getPositionX(), 1.2f);
  EXPECT_FLOAT_EQ(arm->getPositionX(), 4.2f);
  EXPECT_FLOAT_EQ(arm->getRotation(), 30.0f);

  // A hidden link keeps its last pose; an override shows by its value and still moves.
  node->setLooks("noarm");
  // The first flag turns the override on and the second is the visibility it forces, so Body
  // disappears although the noarm set shows it.
  body->m_bOverrideVisible = true;
  body->m_bOverrideValue = false;
  Draw(node.node, &canvas);
  EXPECT_FALSE(arm->isVisible());
  EXPECT_FLOAT_EQ(arm->getPositionX(), 4.2f);
  EXPECT_FALSE(body->isVisible());
  EXPECT_FLOAT_EQ(body->getPositionX(), 2.4f);
  EXPECT_EQ(canvas.getDisplayList().size(), 0u);

  // Out of sight through either visible flag: no advance.
  node->m_bVisible = false;
  Draw(node.node, &canvas);
  node->m_bVisible = true;
  // The other flag is back on by now, so each flag has to stop the advance by itself. One step too
  // many would put Body at 3.6.
  node->setVisible(false);
  Draw(node.node, &canvas);
  EXPECT_FLOAT_EQ(body->getPositionX(), 2.4f);
}

TEST_F(ModelNodeTest, RotationScaleColourAndLoopCounts) {
  Held node(ombrix2dtest::kHeroModel);
  node->setRot(30);
  node->setRot(30);
  EXPECT_EQ(node->getRotation(), 30.0f);
  EXPECT_EQ(node->m_iRot, 30);
  // The second setRot sets the same angle on the node again but adds to the model's: 30 + 30 = 60.
  EXPECT_EQ(node->getModel().m_iRot, 60);
  node->setModelScale(-1, 2);
  EXPECT_EQ(node->getScaleX(), -1.0f);
  EXPECT_EQ(node->getModelScale().y, 2.0f);
  node->setColor(1.0f, 0.5f, 0.0f, 0.5f);
  CCModel2dSprite* arm = node->getModel2dSpriteByLinkName("Arm");
  // 0.5 * 255 is 127.5, and the fraction is cut off, not rounded up.
  EXPECT_EQ(arm->getColor().g, 127);
  EXPECT_EQ(arm->getOpacity(), 127);
  node->setOpacity(9);
  EXPECT_EQ(arm->getOpacity(), 9);
  node->setLoopAmountLimit(2);
  node->setLoopAmount(1);
  EXPECT_EQ(node->getModel().m_iLoopAmountLimit, 2);
  EXPECT_EQ(node->getModel().m_iLoopAmount, 1);
  node->set_layer(12);
  EXPECT_EQ(node->getLayer_id(), 10);
  node->setPosition(vq::Vector3(5, 6, 7));
  EXPECT_EQ(node->getPosition(), engine::Vec2(5, 6));
  node->updateZOrderInTileMap(0, true);  // no map parent: nothing happens
}

TEST_F(ModelNodeTest, OnATiledMapLowerNodesAreDrawnLater) {
  // Ten rows of 32-pixel tiles.
  engine::tilemap::TMXTiledMap* map = engine::tilemap::TMXTiledMap::createWithText(
      "<map orientation=\"orthogonal\" width=\"4\" height=\"10\" tilewidth=\"32\" tileheight=\"32\"/>",
      "data/titlemap/z.tmx");
  ASSERT_NE(map, nullptr);
  Held node(ombrix2dtest::kHeroModel);
  map->addChild(node.node, 1);
  // The expected order is the map's 10 rows less the row of y + dy, and not below 0. So 100 / 32
  // is row 3 and gives 7, 130 / 32 is row 4 and gives 6, and 400 / 32 is row 12 and gives 0
  // instead of -2.
  struct Case {
    float y, dy;
    bool enabled;
    int z;
  } cases[] = {
      {100, 0, true, 7},    // row 3 from the bottom
      {100, 30, true, 6},   // the offset counts: 130 is row 4
      {400, 0, true, 0},    // above the top row
      {0, 0, true, 10},     // the bottom row is drawn last
      {100, 0, false, 10},  // disabled: the order stays
  };
  // One node goes through the cases in order. The disabled case expects the 10 left by the case
  // before it; with the update enabled, its y of 100 would give 7.
  for (const Case& c : cases) {
    node->setPosition(0, c.y);
    node->updateZOrderInTileMap(c.dy, c.enabled);
    EXPECT_EQ(node->getZOrder(), c.z) << c.y << " + " << c.dy;
  }
  map->removeChild(node.node, true);
}

TEST_F(ModelNodeTest, ReplacingALinkFrameReachesEveryNodeOfTheFile) {
  Held node(ombrix2dtest::kHeroModel);
  Held other(ombrix2dtest::kHeroModel);
  // The name is changed in the template that both nodes share, which is why the other node's
  // template shows it too. The last line of the test restores the arm picture for later users of
  // the file.
  node->setLinkBufferStaticFilename("Arm", "data/res/world2d/txg/hero.txg|body");
  EXPECT_EQ(node->getModel2dSpriteByLinkName("Arm")->getTextureRect().size.height, 16.0f);
  EXPECT_EQ(other->getModel().getTemplate()->m_links["Arm"]->m_fileName,
            "data/res/world2d/txg/hero.txg|body");
  node->setLinkBufferStaticFilename("Arm", "data/res/world2d/txg/hero.txg|arm");
}

TEST_F(ModelNodeTest, MissingSheetsAndFramesLeaveLinksWithoutSprites) {
  testsupport::TempDir dir;
  // The four links fail in different ways: A names a frame its sheet lacks, B a sheet without a
  // texture, C a sheet without a frame list, and D something that is no sheet reference.
  std::string model = ombrix2dtest::WriteVumo(
      dir, "broken.2dm",
      "<Link Name=\"A\" Type=\"Image\" Filename=\"data/res/world2d/txg/hero.txg|nosuch\">"
      "  <P Name=\"B\" Type=\"Image\" Filename=\"data/res/world2d/txg/gone.txg|x\"/>"
      "  <P Name=\"C\" Type=\"Image\" Filename=\"data/res/world2d/txg/bare.txg|x\"/>"
      "  <P Name=\"D\" Type=\"Image\" Filename=\"hero.png|x\"/></Link>");
  engine::log::Capture cap;
  Held node(model);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_TRUE(cap.Has("Assert failed: Invalid spriteFrameName: nosuch.png"));
  EXPECT_TRUE(cap.Has("Ombrix/ombrix2d/gmModel2d function:createWithSpriteFrameName line:674"));
  EXPECT_TRUE(cap.Has("Could not load texture file data/res/world2d/txg/plst/gone.png: file not found"));
  EXPECT_TRUE(cap.Has("Ombrix/ombrix2d/gmModel2d function:LoadSpriteFrameCache_FromTXG line:654"));
  EXPECT_TRUE(
      cap.Has("sheet data/res/world2d/txg/bare.txg has no frame list data/res/world2d/txg/plst/bare.plist"));
  EXPECT_TRUE(cap.Has("CCSpriteFrameCache : hero.png|x is not a sheet reference"));
  engine::NullCanvas canvas;
  Draw(node.node, &canvas);

  // The sheet without a frame list is not asked for again.
  cap.Clear();
  Held again(model);
  EXPECT_EQ(
      cap.Count("sheet data/res/world2d/txg/bare.txg has no frame list data/res/world2d/txg/plst/bare.plist"),
      0);
}

TEST_F(ModelNodeTest, PicturesOfASecondSheetAreLeftOutOfTheBatch) {
  testsupport::TempDir dir;
  // The node draws from one texture, so two sheets can't both be shown. A binds the hero sheet, B
  // then replaces it with the gem sheet, and the parent A loses its sprite while its child B keeps
  // one.
  std::string model = ombrix2dtest::WriteVumo(
      dir, "mixed.2dm",
      "<Link Name=\"A\" Type=\"Image\" Filename=\"data/res/world2d/txg/hero.txg|body\">"
      "  <P Name=\"B\" Type=\"Image\" Filename=\"data/res/world2d/txg/gem.txg|gem\"/></Link>");
  engine::log::Capture cap;
  Held node(model);
  // Sheets are bound in link-name order, so the node ends on the gem sheet.
  EXPECT_EQ(node->getTexture(),
            CCModel2d::LoadSpriteFrameCache_FromTXG("data/res/world2d/txg/gem.txg")->texture);
  ASSERT_EQ(node->getChildrenCount(), 1u);
  EXPECT_NE(node->getModel2dSpriteByLinkName("B"), nullptr);
  EXPECT_TRUE(cap.Has("model " + model + " : link A is on another sheet than the node, not shown"));
}

TEST_F(ModelNodeTest, ASpriteLinkPlaysItsSequence) {
  testsupport::TempDir dir;
  // The escapes leave single backslashes in the model file, and the sequence has to be found from
  // that form of the path.
  std::string model = ombrix2dtest::WriteVumo(
      dir, "spark.2dm",
      "<Link Name=\"S\" Type=\"Sprite\" Filename=\"data\\res\\world2d\\sprite\\spark.xml\"/>");
  Held node(model);
  CCModel2dSprite* sprite = node->getModel2dSpriteByLinkName("S");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->numberOfRunningActions(), 1u);
  EXPECT_EQ(sprite->GetOriginalFrameHeight(), 16.0f);  // the sequence's first frame, body
}

}  // namespace
