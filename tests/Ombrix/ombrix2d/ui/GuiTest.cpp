/*
 * Creates widgets through a CCGuiMgr on a bare layer node and checks their geometry, opacity and
 * removal. The manager keeps lists of the bars and labels it has added, and the layer holds them
 * as children, so removal has to update both. Text buttons are made directly, without the manager.
 * The fixture tears down in a fixed order: manager, layer, then the autorelease pool.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/ui/gmGuiMgr.h"
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "support/TestSupport.h"

namespace {

using vq::CCGuiProcessBar;

const std::string kStrip =
    testsupport::SourcePath("tests/fixtures/ombrix2d/data/res/world2d/txg/plst/gem.png");
const std::string kFont = testsupport::SourcePath("tests/fixtures/engine/fonts/demo.fnt");

class GuiTest : public ::testing::Test {
 protected:
  // create() hands back an autoreleased node, so the fixture takes its own reference; tests clear
  // the pool midway and still use the layer.
  GuiTest() : layer(engine::Node::create()) { layer->retain(); }
  ~GuiTest() override {
    // The manager goes first, while the layer its widgets sit on is still alive; the pool is
    // cleared last to free what both let go.
    gui.destroy();
    layer->release();
    engine::AutoreleasePool::getInstance()->clear();
  }

  CCGuiProcessBar* Bar(float width) {
    return gui.addProcessBar(layer, kStrip.c_str(), kStrip.c_str(), 0, 0, width, 4);
  }

  vq::CCGuiMgr gui;
  engine::Node* layer;
};

// The value is a percentage, limited to 0 to 100, and the fill's x is its centre measured from the
// middle of the bar. Half of 20 is 10 wide, centred at -10 + 5 = -5. A value of 150 gives the full
// 20 at 0, and -5 gives no width at the left edge, -10.
TEST_F(GuiTest, TheFillCoversTheValueShareOfTheWidthFromTheLeftEdge) {
  struct Case {
    float width;
    int value;
    float fillWidth;
    float fillX;
  } cases[] = {{20, 50, 10, -5}, {20, 150, 20, 0}, {20, -5, 0, -10}, {50, 0, 0, -25}};
  for (const Case& c : cases) {
    CCGuiProcessBar* bar = Bar(c.width);
    ASSERT_NE(bar, nullptr);
    bar->setValue(c.value);
    EXPECT_FLOAT_EQ(bar->getFill()->getTextureRect().size.width, c.fillWidth) << c.value;
    EXPECT_FLOAT_EQ(bar->getFill()->getPositionX(), c.fillX) << c.value;
    EXPECT_FLOAT_EQ(bar->getBackground()->getTextureRect().size.width, c.width);
  }
  // Bars from earlier rounds stay on the layer, one for each of the four cases.
  EXPECT_EQ(layer->getChildrenCount(), 4u);
  EXPECT_EQ(layer->getChildren()[0]->getZOrder(), 5);
  EXPECT_EQ(layer->getChildren()[0]->getTag(), 4);
}

TEST_F(GuiTest, TheTitleSitsFivePixelsAndHalfItsHeightAboveTheBar) {
  CCGuiProcessBar* bar = Bar(30);
  // Bar() makes the bar 4 high, so a title placed from 6 shows that the new height is used.
  bar->setHeight(6);
  bar->setTitle("hp");
  engine::LabelTTF* title = bar->getTitleLabel();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "hp");
  EXPECT_FLOAT_EQ(title->getPositionY(), 6 + 5 + title->getContentSize().height / 2);
  EXPECT_EQ(bar->getOpacity(), 170);
  EXPECT_EQ(bar->getBackground()->getOpacity(), 200);
  EXPECT_EQ(bar->getFill()->getOpacity(), 180);
  bar->setProcessBarVisiable(false);
  EXPECT_FALSE(bar->getFill()->isVisible());
}

TEST_F(GuiTest, DeletingIsSafeForNullAndForWidgetsAlreadyRemoved) {
  CCGuiProcessBar* bar = Bar(20);
  gui.delProcessBar(layer, nullptr);
  EXPECT_EQ(gui.m_bars.count(), 1);
  gui.delProcessBar(layer, bar);
  EXPECT_EQ(gui.m_bars.count(), 0);
  EXPECT_EQ(layer->getChildrenCount(), 0u);
  // The bar may be freed here, so the next delProcessBar has to decide by comparing the pointer
  // with its list, without reading through it.
  engine::AutoreleasePool::getInstance()->clear();
  gui.delProcessBar(layer, bar);  // no longer held: nothing is touched
  EXPECT_EQ(gui.m_bars.count(), 0);

  vq::CCGuiFlyLabel* label = gui.addFlyLabel(layer, "12", kFont.c_str(), engine::Color3B(255, 0, 0), 40);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->getLabel(), nullptr);
  EXPECT_EQ(label->getLabel()->getString(), "12");
  EXPECT_EQ(label->getZOrder(), 100);
  label->setTitle("34");
  EXPECT_EQ(label->getLabel()->getString(), "34");
  gui.delFlyLabel(layer, label);
  EXPECT_EQ(gui.m_labels.count(), 0);
}

TEST_F(GuiTest, ANullLayerGetsNoWidget) {
  engine::log::Capture cap;
  EXPECT_EQ(gui.addFlyLabel(nullptr, "1", kFont.c_str(), engine::Color3B(), 10), nullptr);
  // The message is matched to the letter, the function name included, so rewording the log breaks
  // this test.
  EXPECT_TRUE(cap.Has("Assert failed: #layer == NULL it will run error so return"));
  EXPECT_TRUE(cap.Has("Ombrix/ombrix2d/ui/gmGuiMgr function:addFlyLabel line:70"));
  EXPECT_EQ(gui.addProcessBar(nullptr, kStrip.c_str(), kStrip.c_str(), 0, 0, 10, 2), nullptr);
  EXPECT_TRUE(cap.Has("Ombrix/ombrix2d/ui/gmGuiMgr function:addProcessBar line:37"));
  EXPECT_TRUE(gui.m_labels.empty());
  EXPECT_TRUE(gui.m_bars.empty());
}

TEST_F(GuiTest, ATextButtonCentresItsBackgroundBehindTheLabel) {
  vq::CCMenuItemTextBtn* plain =
      vq::CCMenuItemTextBtn::create(nullptr, engine::Sprite::create(kStrip), nullptr, nullptr);
  // With no label there is nothing to centre on, and the anchor stays in the corner.
  EXPECT_EQ(plain->getBackground()->getAnchorPoint(), engine::Vec2(0, 0));

  engine::Node* label = engine::Node::create();
  label->setContentSize(engine::Size(4, 2));
  vq::CCMenuItemTextBtn* item =
      vq::CCMenuItemTextBtn::create(label, engine::Sprite::create(kStrip), nullptr, nullptr);
  EXPECT_EQ(item->getLabel(), label);
  EXPECT_EQ(label->getZOrder(), 1);
  // The item takes the size of its label, not that of the larger picture.
  EXPECT_EQ(item->getContentSize(), engine::Size(4, 2));
  // An 8 x 8 picture behind a 4 x 2 label.
  EXPECT_FLOAT_EQ(item->getBackground()->getAnchorPoint().x, 0.25f);
  // The picture overhangs by (8 - 4) / 2 = 2 at each side, and 2 / 8 is 0.25; vertically it is (8
  // - 2) / 2 = 3, and 3 / 8 is 0.375.
  EXPECT_FLOAT_EQ(item->getBackground()->getAnchorPoint().y, 0.375f);
  EXPECT_EQ(item->getDisabledColor(), engine::Color3B(126, 126, 126));
  EXPECT_TRUE(item->isCascadeOpacityEnabled());

  vq::CCMenuItemTextBtn* text =
      vq::CCMenuItemTextBtn::create("Go", kStrip.c_str(), kFont.c_str(), nullptr, nullptr);
  ASSERT_NE(text->getLabel(), nullptr);
  EXPECT_EQ(text->getLabel()->getColor(), engine::Color3B(0, 0, 0));
}

}  // namespace
