/*
 * Feeds hand-made touches to menus and checks which item gets selected, what the touch handlers
 * return and which callback runs. A test builds items with item(), puts them in a menu and sends
 * points through press() and release(), or calls the handlers itself when it needs a move or a
 * cancel. Activated items report to the fixture's screen, whose tags list is the record the tests
 * compare. Factories hand out autoreleased nodes, so a menu is usually passed through hold(),
 * which keeps it until TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemImage.h"
#include "engine/menus/MenuItemLabel.h"
#include "engine/nodes/Layer.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/touch/Touch.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;

// A screen that answers its buttons by tag, as the game's screens do.
class Screen : public Layer {
 public:
  // The cast is unchecked, so only nodes may be wired to this callback. The menu items qualify, as
  // they pass themselves as the sender.
  void onButton(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
  std::vector<int> tags;
};

// TearDown runs before the members are destroyed. The items freed there point at screen without
// retaining it, so screen has to outlive them.
class MenuTest : public ::testing::Test {
 protected:
  // Gives back the one reference hold() took for each entry. The clear then drops the references
  // still pending in the pool, so they do not carry over into the next test.
  void TearDown() override {
    for (Node* n : keep) n->release();
    AutoreleasePool::getInstance()->clear();
  }
  // Keeps an autoreleased node for the whole test.
  template <class T>
  T* hold(T* node) {
    node->retain();
    keep.push_back(node);
    return node;
  }
  // A 40x20 item at the position, with the tag, calling the screen.
  MenuItem* item(float x, float y, int tag) {
    MenuItem* it = MenuItem::create(&screen, ENGINE_MENU_SELECTOR(Screen::onButton));
    it->setContentSize(Size(40, 20));
    it->setPosition(x, y);
    it->setTag(tag);
    return it;
  }
  // The Touch lives only for this call and release() builds another one. The two halves of a
  // gesture therefore share an id, not an object, and a test that presses with its own id must end
  // with that id too.
  bool press(Menu* menu, Vec2 at, int id = 0) {
    Touch t(id, at);
    return menu->onTouchBegan(&t);
  }
  void release(Menu* menu, Vec2 at, int id = 0) {
    Touch t(id, at);
    menu->onTouchEnded(&t);
  }

  Screen screen;
  std::vector<Node*> keep;
};

TEST_F(MenuTest, TapActivatesTheItemUnderTheTouchWithItselfAsSender) {
  Menu* menu = hold(Menu::create({item(100, 100, 7), item(200, 100, 8)}));
  // The point lies 5 right of and 5 below the position (200, 100). It hits because the item's box
  // reaches out on both sides of its position, not just up and to the right.
  EXPECT_TRUE(press(menu, Vec2(205, 95)));
  EXPECT_EQ(menu->getSelectedItem()->getTag(), 8);
  release(menu, Vec2(205, 95));
  EXPECT_EQ(screen.tags, std::vector<int>{8});
  // The selection lasts only as long as the touch, so it must be read before the release, as
  // above.
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  // Between the items nothing is taken, so the touch goes on to the layers below.
  EXPECT_FALSE(press(menu, Vec2(150, 100)));
  EXPECT_EQ(screen.getReferenceCount(), 1u);  // the target is not retained
}

TEST_F(MenuTest, MovingChangesTheSelectionAndOnlyTheLastItemFires) {
  MenuItem* a = item(100, 100, 1);
  MenuItem* b = item(200, 100, 2);
  Menu* menu = hold(Menu::create({a, b}));
  // One Touch is moved along and passed to each handler, so its id stays 3 throughout the gesture.
  Touch t(3, Vec2(100, 100));
  ASSERT_TRUE(menu->onTouchBegan(&t));
  EXPECT_TRUE(a->isSelected());
  t.moveTo(Vec2(200, 100));
  menu->onTouchMoved(&t);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  t.moveTo(Vec2(150, 300));  // off every item: lifting there does nothing
  menu->onTouchMoved(&t);
  EXPECT_FALSE(b->isSelected());
  // The menu must stop tracking here even though no item is selected. Otherwise the press with id
  // 1 that follows would be refused as a second finger.
  menu->onTouchEnded(&t);
  EXPECT_TRUE(screen.tags.empty());

  // A second finger is ignored while one is tracked; a cancel fires nothing.
  ASSERT_TRUE(press(menu, Vec2(100, 100), 1));
  EXPECT_FALSE(press(menu, Vec2(200, 100), 2));
  Touch c(1, Vec2(100, 100));
  menu->onTouchCancelled(&c);
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(screen.tags.empty());
}

TEST_F(MenuTest, TakesATouchOnlyWhenTheItemAndAllItsAncestorsAreVisible) {
  // The values index off[] below, so both must keep the same order. kNone is 0 and picks the null
  // entry, which hides nothing.
  enum Hidden { kNone, kItem, kMenu, kParent, kGrandparent };
  for (Hidden hidden : {kNone, kItem, kMenu, kParent, kGrandparent}) {
    // Only the top of the tree is held, since each parent keeps its children. Every round builds a
    // new tree, so the touch left open by the kNone round cannot block a later one.
    Node* grandparent = hold(Node::create());
    Node* parent = Node::create();
    grandparent->addChild(parent);
    MenuItem* it = item(50, 50, 1);
    Menu* menu = Menu::create({it});
    parent->addChild(menu);
    Node* off[] = {nullptr, it, menu, parent, grandparent};
    if (off[hidden]) off[hidden]->setVisible(false);
    // The press may succeed in the kNone round alone. The streamed value tells which round failed,
    // as its number.
    EXPECT_EQ(press(menu, Vec2(50, 50)), hidden == kNone) << hidden;
  }
}

TEST_F(MenuTest, HitsFollowTheMenusTransformAndSkipDisabledItems) {
  MenuItem* it = item(0, 0, 1);
  Menu* menu = hold(Menu::create({it}));
  menu->setPosition(1000, 500);
  menu->setScale(2);
  menu->setRotation(90);
  // Just inside and just outside the item's far corner, wherever the transform puts it.
  Vec2 inside = it->convertToWorldSpace(Vec2(39, 19));
  // The item is 40 wide and 20 high, so x = 41 is just past its edge while y = 19 is still within
  // it. Converting through the item itself spares the test from working out the scale and rotation
  // by hand.
  Vec2 outside = it->convertToWorldSpace(Vec2(41, 19));
  // The item sits at the menu's origin, and the menu has moved to (1000, 500). A hit here would
  // mean the menu's transform was ignored.
  EXPECT_FALSE(press(menu, Vec2(0, 0)));
  EXPECT_FALSE(press(menu, outside));
  EXPECT_TRUE(press(menu, inside));
  release(menu, inside);
  EXPECT_EQ(screen.tags, std::vector<int>{1});
  it->setEnabled(false);
  // The same point fired a moment ago, so being disabled is the only reason for the refusal.
  EXPECT_FALSE(press(menu, inside));

  // The front-most of two overlapping items wins: higher z, then the later one.
  MenuItem* low = item(0, 0, 2);
  MenuItem* high = item(0, 0, 3);
  MenuItem* later = item(0, 0, 4);
  Menu* stack = hold(Menu::create());
  // The order of adding is chosen to separate the two rules. The highest z goes in first, so it
  // can win only by z. With it gone, low and later tie at z 1 and only their order of arrival
  // decides.
  stack->addChild(high, 5);
  stack->addChild(low, 1);
  stack->addChild(later, 1);
  ASSERT_TRUE(press(stack, Vec2(0, 0)));
  EXPECT_EQ(stack->getSelectedItem(), high);
  release(stack, Vec2(0, 0));
  stack->removeChild(high, true);
  ASSERT_TRUE(press(stack, Vec2(0, 0)));
  EXPECT_EQ(stack->getSelectedItem(), later);
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
  Node* parent = hold(Node::create());
  // Removing the children drops the parent's reference to the menu, and clearing the pool drops
  // the ones left by the factories. The menu and the item are then without outside owners while
  // onTouchEnded is still running, so it has to keep alive whatever it uses after the callback.
  MenuItem* it = MenuItem::create([&](Ref* sender) {
    parent->removeAllChildren();
    AutoreleasePool::getInstance()->clear();
  });
  it->setContentSize(Size(10, 10));
  Menu* menu = Menu::create({it});
  parent->addChild(menu);
  ASSERT_TRUE(press(menu, Vec2(5, 5)));
  release(menu, Vec2(5, 5));
  // Only parent is read from here on, because menu and it may already be freed.
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(MenuTest, OnlyMenuItemsJoinAMenu) {
  Menu* menu = hold(Menu::create());
  // The capture must exist before the refused call, or the log line would be missed.
  engine::log::Capture cap;
  menu->addChild(Node::create());
  EXPECT_EQ(menu->getChildrenCount(), 0u);
  EXPECT_TRUE(cap.Has("Assert failed: Menu only takes menu items"));
}

TEST_F(MenuTest, LabelItemPressScaleAndDisabledColour) {
  Node* label = Node::create();
  label->setContentSize(Size(60, 30));
  label->setColor(Color3B(10, 20, 30));
  // Creating the item takes over the label's size and moves the label's anchor to its lower left
  // corner, so that label and item cover the same box.
  MenuItemLabel* it = MenuItemLabel::create(label, &screen, ENGINE_MENU_SELECTOR(Screen::onButton));
  EXPECT_EQ(it->getContentSize(), Size(60, 30));
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(it->getDisabledColor(), Color3B(126, 126, 126));
  EXPECT_FLOAT_EQ(it->getOriginalScale(), 1.0f);

  it->selected();
  // The press scale is 1.2 times the original scale, here 1.0.
  EXPECT_FLOAT_EQ(it->getScale(), 1.2f);
  it->unselected();
  EXPECT_FLOAT_EQ(it->getScale(), 1.0f);
  it->selected();
  // Activating a pressed item also puts its scale back, with no unselected() call in between.
  it->activate();
  EXPECT_FLOAT_EQ(it->getScale(), 1.0f);
  EXPECT_EQ(screen.tags.size(), 1u);

  it->setEnabled(false);
  EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
  it->setEnabled(false);  // twice must not back up the grey
  // A disabled item ignores both calls: the count of tags stays at 1 and the scale at 1.0.
  it->activate();
  it->selected();
  EXPECT_FLOAT_EQ(it->getScale(), 1.0f);
  EXPECT_EQ(screen.tags.size(), 1u);
  it->setEnabled(true);
  EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));

  // A new label replaces the old one and gives its size.
  Node* other = Node::create();
  other->setContentSize(Size(5, 6));
  it->setLabel(other);
  EXPECT_EQ(it->getChildrenCount(), 1u);
  EXPECT_EQ(it->getLabel(), other);
  EXPECT_EQ(it->getContentSize(), Size(5, 6));
  AutoreleasePool::getInstance()->clear();
}

TEST_F(MenuTest, ImageItemShowsTheSelectedImageWhilePressed) {
  testsupport::TempDir dir;
  Image normal(30, 16), pressed(30, 16);
  ASSERT_TRUE(normal.saveToPNG(dir.file("normal.png")));
  ASSERT_TRUE(pressed.saveToPNG(dir.file("pressed.png")));
  MenuItemImage* it = MenuItemImage::create(dir.file("normal.png"), dir.file("pressed.png"), &screen,
                                            ENGINE_MENU_SELECTOR(Screen::onButton));
  // The calls below dereference the item, so a null has to end the test here.
  ASSERT_TRUE(it);
  it->setTag(9357);
  EXPECT_EQ(it->getContentSize(), Size(30, 16));
  Menu* menu = hold(Menu::create({it}));
  EXPECT_TRUE(it->getNormalImage()->isVisible());
  // Both images exist from the start, and pressing only swaps which one is visible.
  EXPECT_FALSE(it->getSelectedImage()->isVisible());
  ASSERT_TRUE(press(menu, Vec2(0, 0)));
  EXPECT_FALSE(it->getNormalImage()->isVisible());
  EXPECT_TRUE(it->getSelectedImage()->isVisible());
  release(menu, Vec2(0, 0));
  EXPECT_TRUE(it->getNormalImage()->isVisible());
  EXPECT_EQ(screen.tags, std::vector<int>{9357});

  engine::log::Capture cap;
  EXPECT_EQ(MenuItemImage::create(dir.file("none.png"), dir.file("pressed.png"), &screen,
                                  ENGINE_MENU_SELECTOR(Screen::onButton)),
            nullptr);
  // The message names the file that could not be loaded. The pressed image does exist, so the
  // missing normal one alone is enough to get null.
  EXPECT_TRUE(cap.Has("MenuItemImage: no normal image " + dir.file("none.png")));
  // Without a selected image the normal one stays up while pressed.
  MenuItemImage* plain = MenuItemImage::create(dir.file("normal.png"), "", [](Ref*) {});
  ASSERT_TRUE(plain);
  plain->selected();
  EXPECT_TRUE(plain->getNormalImage()->isVisible());
  // The texture cache is a singleton, so the images loaded here would otherwise stay in it for
  // later tests.
  TextureCache::getInstance()->removeAllTextures();
  AutoreleasePool::getInstance()->clear();
}

}  // namespace
