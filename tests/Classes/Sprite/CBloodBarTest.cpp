/*
 * Checks the bars and the flying numbers that are hung on a sprite's layer. A number takes its
 * text, colour and life from its display kind, and for some kinds the camp; CHurtList then ages it
 * once per update and drops it when its life is used up. Bars and numbers both add nodes to the
 * layer they are given and must take them off again, so the tests keep returning to the layer's
 * child count. Missing parts, such as a bar not asked for, a kind without a label or a null layer,
 * must be tolerated throughout.
 */
#include <gtest/gtest.h>

#include "Classes/Sprite/CBloodBar.h"
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"
#include "SpriteFixture.h"
#include "engine/log/Log.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace {

using spritetest::RetainedNode;

class CBloodBarTest : public ::testing::Test {
 protected:
  CBloodBarTest() { spritetest::UseSpritePack(); }
  // As a fixture member the layer outlives the bars and numbers local to a test body, whose
  // destructors still take their nodes off it.
  RetainedNode layer;
};

TEST_F(CBloodBarTest, BarsAreMadeAsAskedAndStyledTogether) {
  // With neither bar asked for, both pointers stay null. Every setter must cope with that, and
  // width and height are still remembered because they are held by the object itself.
  CBloodBar none(layer.get(), false, false);
  EXPECT_EQ(none.m_pFirstBar, nullptr);
  EXPECT_EQ(none.m_pSecondBar, nullptr);
  none.setWidth(30.0f);
  none.setHeight(4.0f);
  none.setZOrder(9);
  none.setTitleOpacity(1);
  none.setProcessBarOpacity(1);
  none.hideTitle();
  none.showTitle();
  EXPECT_FLOAT_EQ(none.getWidth(), 30.0f);
  EXPECT_FLOAT_EQ(none.getHeight(), 4.0f);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);

  CBloodBar bar(layer.get(), true, true);
  ASSERT_NE(bar.m_pFirstBar, nullptr);
  ASSERT_NE(bar.m_pSecondBar, nullptr);
  EXPECT_EQ(layer.get()->getChildrenCount(), 2u);
  for (vq::CCGuiProcessBar* b : {bar.m_pFirstBar, bar.m_pSecondBar}) {
    EXPECT_EQ(b->getValue(), 100);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.0f);
  }
  // Both bars have a title label, but only the upper one shows it at first.
  EXPECT_TRUE(bar.m_pFirstBar->getTitleLabel()->isVisible());
  EXPECT_FALSE(bar.m_pSecondBar->getTitleLabel()->isVisible());

  bar.setWidth(25.0f);
  bar.setZOrder(7);
  bar.setTitleOpacity(180);
  bar.hideTitle();
  // The z order reaches both bars, unlike the title opacity.
  for (vq::CCGuiProcessBar* b : {bar.m_pFirstBar, bar.m_pSecondBar}) EXPECT_EQ(b->getZOrder(), 7);
  EXPECT_FLOAT_EQ(bar.getWidth(), 25.0f);
  EXPECT_EQ(bar.m_pFirstBar->getTitleLabel()->getOpacity(), 180);
  EXPECT_EQ(bar.m_pSecondBar->getTitleLabel()->getOpacity(), 255);  // the upper bar only
  EXPECT_FALSE(bar.m_pFirstBar->getTitleLabel()->isVisible());

  // destroy() also nulls the pointers, which is what lets it run again, and the destructor after
  // it, without removing anything twice.
  bar.destroy();
  EXPECT_EQ(bar.m_pFirstBar, nullptr);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);
  bar.destroy();  // and the destructor: nothing more to take off
}

TEST_F(CBloodBarTest, EachDisplayKindHasItsTextColourAndLife) {
  struct Case {
    int kind;
    int camp;
    int number;
    // The number is appended to the kind's prefix with its own sign, so -3 under the prefix "-"
    // reads "--3", and zero still gets a prefix.
    const char* text;  // null: no label
    // For kind 1 the colour depends on the camp: {204, 25, 25} for camp 1 and {255, 0, 0} for camp
    // 2.
    engine::Color3B colour;
    // Counted in updates: 70 for kinds 4 to 6 and 45 for the others, including kind 7, which has
    // no label.
    int life;
  } cases[] = {
      {1, 1, 7, "-7", {204, 25, 25}, 45},      {1, 2, 7, "-7", {255, 0, 0}, 45},
      {2, 2, 0, "-0", {204, 25, 25}, 45},      {3, 1, -3, "--3", {255, 0, 0}, 45},
      {4, 1, 12, "exp+12", {25, 25, 180}, 70}, {5, 1, 12, "hp+12", {25, 180, 25}, 70},
      {6, 1, 12, "mp+12", {25, 25, 180}, 70},  {7, 1, 12, nullptr, {0, 0, 0}, 45},
  };
  for (const Case& c : cases) {
    // Made on the stack, so each pass ends with the destructor taking the label off the layer,
    // also on the early continue. The count after the loop relies on this.
    CFlyInfo info(layer.get(), c.camp, TYPE_OGRE, c.kind, c.number, vq::Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(info.m_nLife, c.life) << c.kind;
    EXPECT_EQ(info.m_nAge, 0);
    EXPECT_EQ(info.m_nSourceKind, TYPE_OGRE);
    if (!c.text) {
      EXPECT_EQ(info.m_pLabel, nullptr);
      continue;
    }
    ASSERT_NE(info.m_pLabel, nullptr) << c.kind;
    EXPECT_EQ(info.m_pLabel->getParent(), layer.get());
    ASSERT_NE(info.m_pLabel->getLabel(), nullptr);
    EXPECT_EQ(info.m_pLabel->getLabel()->getString(), c.text);
    EXPECT_EQ(info.m_pLabel->getLabel()->getColor(), c.colour) << c.kind << " camp " << c.camp;
    EXPECT_FLOAT_EQ(info.m_pLabel->getPositionX(), 10.0f);
    // The label starts 50 above the given point: 20 + 50 = 70.
    EXPECT_FLOAT_EQ(info.m_pLabel->getPositionY(), 70.0f);
  }
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);  // each label went with its number
}

TEST_F(CBloodBarTest, NumbersRiseFadeAndLeaveAtTheEndOfTheirLife) {
  CHurtList list;
  CFlyInfo* damage = new CFlyInfo(layer.get(), 1, TYPE_SPC, 1, 9, vq::Vector3());
  CFlyInfo* silent = new CFlyInfo(layer.get(), 1, TYPE_SPC, 7, 9, vq::Vector3());
  // The list takes the numbers over: the test deletes neither, and must not use these pointers
  // once the list has dropped them.
  list.addElement(damage);
  list.addElement(silent);
  for (int i = 0; i < 15; ++i) list.update();
  EXPECT_EQ(damage->m_nAge, 15);
  EXPECT_EQ(damage->m_pLabel->getOpacity(), 170);  // trunc(30 / 45 x 255)

  spritetest::TestSprite sprite(1, TYPE_OGRE, 0, 0, nullptr);
  sprite.set_coord(100.0f, 200.0f);
  damage->setPosion(&sprite);
  EXPECT_FLOAT_EQ(damage->m_pLabel->getPositionX(), 100.0f);
  // The height follows the age: 200 for the sprite, 50 of offset and 1.5 for each of 15 updates
  // give 272.5.
  EXPECT_FLOAT_EQ(damage->m_pLabel->getPositionY(), 200.0f + 50.0f + 1.5f * 15);
  damage->setZOrder(12);
  EXPECT_EQ(damage->m_pLabel->getZOrder(), 12);
  silent->setPosion(&sprite);  // no label: nothing
  // A null sprite must be accepted as well.
  damage->setPosion(nullptr);

  // Another 29 updates bring the age to 44, one short of the life of 45, so both numbers must
  // still be listed.
  for (int i = 15; i < 44; ++i) list.update();
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(damage->m_pLabel->getOpacity(), 5);  // trunc(1 / 45 x 255)
  list.update();                                 // the 45th frame: both go, the label with its number
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);

  // Lives of 70 and 45, neither begun: destroy() must clear numbers long before their time is up,
  // labels included.
  list.addElement(new CFlyInfo(layer.get(), 2, TYPE_OGRE, 4, 3, vq::Vector3()));
  list.addElement(new CFlyInfo(layer.get(), 2, TYPE_OGRE, 1, 3, vq::Vector3()));
  list.destroy();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(layer.get()->getChildrenCount(), 0u);
}

TEST_F(CBloodBarTest, WithoutANodeNumbersHaveNoLabelButStillAge) {
  // The capture has to exist before the number is made, since the message is logged during
  // construction.
  engine::log::Capture cap;
  CHurtList list;
  list.addElement(new CFlyInfo(nullptr, 1, TYPE_SPC, 1, 4, vq::Vector3()));
  EXPECT_EQ(list.front()->m_pLabel, nullptr);
  EXPECT_TRUE(cap.Has("Assert failed: #layer == NULL it will run error so return"));
  // Ageing does not depend on a label: after 44 updates the number is still listed, and the 45th
  // removes it.
  for (int i = 0; i < 44; ++i) list.update();
  EXPECT_EQ(list.count(), 1);
  list.update();
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
