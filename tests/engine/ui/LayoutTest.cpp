/*
 * Loads a fixture layout into a LayoutGroup inside a live scene and checks the widgets, their
 * touch handling and their animations. Touches go in through the shared TouchDispatcher, pass the
 * group, and come out as listener events on the widget hit; those that hit no widget fall through
 * to a Below layer. Time moves only when a test updates the ActionManager. The dispatcher,
 * actions, animations and autorelease pool are process-wide, so TearDown empties them after each
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/nodes/Action.h"
#include "engine/nodes/Scene.h"
#include "engine/render/NullCanvas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutReader.h"
#include "support/TestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

const std::string kLayout = "tests/fixtures/engine/ui/Export/TestLayer.json";

// What a screen would be: the target of the widgets' listeners.
struct Screen : Ref {
  void onTouch(Ref* sender, TouchEventType type) {
    events.push_back({static_cast<Widget*>(sender)->getName(), int(type)});
  }
  // Widget name and phase as a number. In the expected lists 0 is began, 1 moved, 2 released over
  // the widget, and 3 cancelled or released elsewhere.
  std::vector<std::pair<std::string, int>> events;
};

// Catches what the layout group lets through.
struct Below : Layer {
  bool onTouchBegan(Touch*) override {
    ++began;
    return true;
  }
  int began = 0;
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    // The fixture's own reference keeps the scene alive when a test clears the autorelease pool
    // halfway; TearDown gives it back.
    scene->retain();
    Scene::setActiveScene(scene);
    // No main loop runs the scene here, so it is entered by hand, and TearDown matches this with
    // onExit.
    scene->onEnter();
    group = LayoutGroup::create();
    root = LayoutReader::widgetFromFile(testsupport::SourcePath(kLayout));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use root without
    // checking it.
    ASSERT_TRUE(root);
    group->addWidget(root);
    scene->addChild(group, LayoutGroup::kZOrder, LayoutGroup::kTag);
  }
  void TearDown() override {
    TouchDispatcher::getInstance()->removeAllDelegates();
    // The scene must leave while it is still referenced; release comes after.
    scene->onExit();
    Scene::setActiveScene(nullptr);
    scene->release();
    ActionManager::getInstance()->removeAllActions();
    AutoreleasePool::getInstance()->clear();
    LayoutAnimations::getInstance()->clear();
  }
  // The result is null both when no widget has the name and when the widget is of another kind, so
  // a test can't tell the two apart by this alone.
  template <class T>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(group->getWidgetByName(name));
  }
  Scene* scene = nullptr;
  // Neither group nor root is retained here: the scene holds the group and the group holds the
  // root. A test that takes them out of the tree has to look after the pointers itself.
  LayoutGroup* group = nullptr;
  Widget* root = nullptr;
};

}  // namespace

TEST_F(LayoutTest, EachWidgetKindLoadsWithItsProperties) {
  Container* panel = find<Container>("Panel");
  ASSERT_EQ(root, panel);
  EXPECT_EQ(Size(400, 300), panel->getContentSize());

  Button* start = find<Button>("startButton");
  ASSERT_TRUE(start);
  EXPECT_EQ(7, start->getTag());
  EXPECT_EQ(Size(40, 20), start->getContentSize());
  EXPECT_TRUE(start->isTouchEnabled());
  EXPECT_FALSE(find<Button>("coverButton")->isVisible());

  LabelBMFontWidget* label = find<LabelBMFontWidget>("scoreLabelBMFont");
  ASSERT_TRUE(label);
  EXPECT_EQ("120+5", label->getStringValue());
  ASSERT_TRUE(label->getLabel());
  // The new text must reach the inner label as well as the widget, and the widget must still have
  // a width afterwards.
  label->setText("x0");
  EXPECT_EQ("x0", label->getStringValue());
  EXPECT_EQ("x0", label->getLabel()->getString());
  EXPECT_GT(label->getContentSize().width, 0);

  ImageView* life = find<ImageView>("life0ImageView");
  ASSERT_TRUE(life);
  EXPECT_EQ(200, life->getOpacity());
  EXPECT_FALSE(life->isTouchEnabled());

  CheckBox* music = find<CheckBox>("musicCheckBox");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->getSelectedState());

  LoadingBar* bar = find<LoadingBar>("loadingBar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(30, bar->getPercent());
  // Percentages are clamped to 0..100: 140 reads back as 100, and -3 as 0.
  bar->setPercent(140);
  EXPECT_EQ(100, bar->getPercent());
  bar->setPercent(-3);
  EXPECT_EQ(0, bar->getPercent());

  // A plain widget and a named child below it; the wrong kind reads as absent.
  Widget* plain = group->getWidgetByName("plainWidget");
  ASSERT_TRUE(plain);
  EXPECT_EQ(WidgetKind::kWidget, plain->getKind());
  EXPECT_EQ(find<Button>("innerButton"), plain->getChildByName("innerButton"));
  // The button exists in the layout, but outside this widget, so the search must not leave the
  // widget's own subtree.
  EXPECT_EQ(nullptr, plain->getChildByName("startButton"));
  EXPECT_EQ(nullptr, find<Button>("loadingBar"));
  EXPECT_EQ(nullptr, group->getWidgetByName("nothing"));

  // Everything visible draws through the canvas.
  NullCanvas canvas;
  canvas.beginFrame(Color4B(0, 0, 0, 255));
  scene->visit(&canvas, AffineTransform::identity());
  canvas.endFrame();
  // A lower bound, because the point is that the widgets draw at all, not how calls are batched.
  EXPECT_GE(canvas.getDrawCallsLastFrame(), 9);
}

TEST_F(LayoutTest, ButtonImagesFollowPressAndEnabling) {
  Button* start = find<Button>("startButton");
  EXPECT_TRUE(
      start->loadTextureNormal(testsupport::SourcePath("tests/fixtures/engine/ui/Export/ui/life.png")));
  // No size has been set by hand yet, so the button goes from 40 by 20 to the size of its new
  // picture.
  EXPECT_EQ(Size(16, 16), start->getContentSize());
  start->setContentSize(Size(50, 50));
  start->loadTextureNormal(testsupport::SourcePath("tests/fixtures/engine/ui/Export/ui/button.png"));
  EXPECT_EQ(Size(50, 50), start->getContentSize());  // a size that was set stays

  TouchDispatcher* touch = TouchDispatcher::getInstance();
  touch->touchBegan(0, Vec2(100, 100));
  EXPECT_TRUE(start->isPressed());
  // Far outside the button. The pressed look follows the finger, so it goes off before the touch
  // ends.
  touch->touchMoved(0, Vec2(300, 250));
  EXPECT_FALSE(start->isPressed());
  touch->touchEnded(0, Vec2(300, 250));

  // Disabled before the listener is added and tapped where the press worked above, so an empty
  // event list can only come from the disabling.
  start->setEnabled(false);
  Screen screen;
  start->addTouchEventListener(&screen, &Screen::onTouch);
  touch->tap(Vec2(100, 100));
  EXPECT_TRUE(screen.events.empty());
}

TEST_F(LayoutTest, TouchPhasesFollowTheFingerOverTheWidget) {
  Screen screen;
  for (const char* name : {"startButton", "backButton", "frontButton", "innerButton", "musicCheckBox"}) {
    group->getWidgetByName(name)->addTouchEventListener(&screen, &Screen::onTouch);
  }
  // The layer starts with the one reference from new; addChild takes another, and the release
  // further down leaves the scene as its owner.
  Below* below = new Below();
  below->registerSingleTouch(0, true);
  below->setTouchEnabled(true);
  scene->addChild(below, 0);
  below->release();

  using Events = std::vector<std::pair<std::string, int>>;
  // Each case plays its steps as one touch and lists the listener events wanted, plus how many
  // touches reach the layer below. Moves are reported to the pressed widget even when the finger
  // is outside it. Only the place of release chooses the last event: "slide off" ends at (200,
  // 150) and gives 3, while "slide off and back" ends at (100, 100) and gives 2, with no move back
  // in between.
  struct Case {
    const char* what;
    std::vector<std::pair<char, Vec2>> steps;  // b(egan) m(oved) e(nded) c(ancelled)
    Events expected;
    int passedOn;
  } cases[] = {
      {"tap", {{'b', {100, 100}}, {'e', {105, 95}}}, {{"startButton", 0}, {"startButton", 2}}, 0},
      {"slide off",
       {{'b', {100, 100}}, {'m', {110, 100}}, {'m', {200, 150}}, {'e', {200, 150}}},
       {{"startButton", 0}, {"startButton", 1}, {"startButton", 1}, {"startButton", 3}},
       0},
      {"slide off and back",
       {{'b', {100, 100}}, {'m', {200, 150}}, {'e', {100, 100}}},
       {{"startButton", 0}, {"startButton", 1}, {"startButton", 2}},
       0},
      {"cancelled", {{'b', {100, 100}}, {'c', {100, 100}}}, {{"startButton", 0}, {"startButton", 3}}, 0},
      {"front-most of two",
       {{'b', {310, 100}}, {'e', {310, 100}}},
       {{"frontButton", 0}, {"frontButton", 2}},
       0},
      {"child of a plain widget",
       {{'b', {50, 200}}, {'e', {50, 200}}},
       {{"innerButton", 0}, {"innerButton", 2}},
       0},
      {"nothing there passes on", {{'b', {380, 280}}, {'e', {380, 280}}}, {}, 1},
  };
  TouchDispatcher* touch = TouchDispatcher::getInstance();
  for (const Case& c : cases) {
    // The screen and the layer serve all cases, so both records start empty for each.
    screen.events.clear();
    below->began = 0;
    for (const auto& step : c.steps) {
      switch (step.first) {
        case 'b':
          touch->touchBegan(1, step.second);
          break;
        case 'm':
          touch->touchMoved(1, step.second);
          break;
        case 'e':
          touch->touchEnded(1, step.second);
          break;
        default:
          touch->touchCancelled(1, step.second);
      }
    }
    EXPECT_EQ(c.expected, screen.events) << c.what;
    EXPECT_EQ(c.passedOn, below->began) << c.what;
  }

  // A release over the check box toggles it; a hidden group takes nothing.
  CheckBox* music = find<CheckBox>("musicCheckBox");
  // The check box was loaded as selected, so one tap turns it off.
  touch->tap(Vec2(200, 200));
  EXPECT_FALSE(music->getSelectedState());
  screen.events.clear();
  below->began = 0;
  group->setVisible(false);
  touch->tap(Vec2(100, 100));
  EXPECT_TRUE(screen.events.empty());
  // The tap is on the start button, but with the group hidden it goes through to the layer.
  EXPECT_EQ(1, below->began);

  // A second listener replaces the first.
  group->setVisible(true);
  int other = 0;
  find<Button>("startButton")->addTouchEventListener([&](Widget*, TouchEventType) { ++other; });
  screen.events.clear();
  touch->tap(Vec2(100, 100));
  // One tap calls the new listener twice, for began and for ended, and the old target hears
  // neither.
  EXPECT_EQ(2, other);
  EXPECT_TRUE(screen.events.empty());
}

// A box's close button hides its panel as soon as a touch begins: the group's touch goes off in the
// middle of the touch, and the panel must still answer when it is shown again.
TEST_F(LayoutTest, ATouchCutOffByItsListenerLeavesTheGroupReadyForTheNext) {
  Button* start = find<Button>("startButton");
  std::vector<int> phases;
  start->addTouchEventListener([&](Widget*, TouchEventType type) {
    phases.push_back(int(type));
    // Runs inside the delivery of began. The button is let go without a further event, so the
    // listener sees just the one 0 and no 3 for cancelled.
    if (type == TouchEventType::kBegan) group->setTouchEnabled(false);
  });
  TouchDispatcher* touch = TouchDispatcher::getInstance();
  touch->tap(Vec2(100, 100));
  EXPECT_EQ((std::vector<int>{0}), phases);
  EXPECT_FALSE(start->isPressed());

  // The listener turns touch off again on each tap, which is why it has to be switched on before
  // the next one.
  group->setTouchEnabled(true);
  touch->tap(Vec2(100, 100));
  EXPECT_EQ((std::vector<int>{0, 0}), phases);

  // The same when the group leaves the running scene in the middle of a touch.
  group->setTouchEnabled(true);
  start->addTouchEventListener([&](Widget*, TouchEventType type) {
    phases.push_back(int(type));
    if (type == TouchEventType::kBegan) group->removeFromParentAndCleanup(false);
  });
  // The scene's reference goes when the listener removes the group, so the test holds its own
  // until the group has been added back.
  group->retain();
  touch->tap(Vec2(100, 100));
  scene->addChild(group, LayoutGroup::kZOrder, LayoutGroup::kTag);
  group->release();
  phases.clear();
  touch->tap(Vec2(100, 100));
  EXPECT_EQ((std::vector<int>{0}), phases);
}

TEST_F(LayoutTest, Animation0IsFoundByTheBareFileNameAndPlaysFromItsStart) {
  LayoutAnimations* animations = LayoutAnimations::getInstance();
  // Animations are filed under the bare file name, so the full path finds nothing.
  EXPECT_EQ(nullptr, animations->getAnimation(kLayout, "Animation0"));
  LayoutAnimation* a = animations->getAnimation("TestLayer.json", "Animation0");
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(0.5f, a->getDuration());

  ASSERT_TRUE(animations->playAnimation("TestLayer.json", "Animation0"));
  // Playing applies the first key at once, before any update: the opacity is already 0.
  EXPECT_EQ(0, root->getOpacity());
  // 15 steps of 1/60 are 0.25 s, half of the 0.5 s duration. Opacity is then halfway from 0 to
  // 255, and the button halfway to x = 150, at 125.
  for (int frame = 0; frame < 15; ++frame) ActionManager::getInstance()->update(1.0f / 60);
  EXPECT_NEAR(127, root->getOpacity(), 2);
  EXPECT_NEAR(125, find<Button>("startButton")->getPositionX(), 0.5);
  // 45 steps make 0.75 s, well past the end. The values must stop exactly on the last key and not
  // run beyond it.
  for (int frame = 0; frame < 30; ++frame) ActionManager::getInstance()->update(1.0f / 60);
  EXPECT_EQ(255, root->getOpacity());
  EXPECT_FLOAT_EQ(150, find<Button>("startButton")->getPositionX());
  EXPECT_FALSE(a->isPlaying());

  engine::log::Capture cap;
  EXPECT_FALSE(animations->playAnimation("TestLayer.json", "Animation1"));
  EXPECT_FALSE(animations->playAnimation("OtherLayer.json", "Animation0"));
  // An unknown animation in a known file and an unknown file each log the line once.
  EXPECT_EQ(2, cap.Count("Action null..."));
}

TEST_F(LayoutTest, AnimationsGoWithTheirTree) {
  group->removeAllChildren();
  // The widget may be destroyed once it has left the group, so the fixture's pointer is dropped
  // with it.
  root = nullptr;
  // References still waiting in the pool would keep the tree alive, and its animations with it.
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(nullptr, LayoutAnimations::getInstance()->getAnimation("TestLayer.json", "Animation0"));
}

TEST_F(LayoutTest, MalformedLayoutsGiveNullAndOneLogLine) {
  // These run from text that is no JSON, through a missing or wrongly typed root, to bad fields
  // deeper down. One bad child or animation track is enough to refuse the whole layout, so no
  // half-built tree comes back.
  const char* cases[] = {
      "",
      "{",
      "[1, 2]",
      "{\"root\": 5}",
      "{\"nothing\": {}}",
      "{\"root\": {\"name\": \"Panel\"}}",
      "{\"root\": {\"kind\": \"slider\"}}",
      "{\"root\": {\"kind\": \"container\", \"x\": \"ten\"}}",
      "{\"root\": {\"kind\": \"container\", \"children\": {}}}",
      "{\"root\": {\"kind\": \"container\", \"children\": [{\"kind\": \"button\", \"visible\": 1}]}}",
      "{\"root\": {\"kind\": \"loadingbar\", \"direction\": \"up\"}}",
      R"({"root": {"kind": "widget"}, "animations": [{"name": "A", "tracks": [{"widget": "x"}]}]})",
      "{\"root\": {\"kind\": \"widget\", \"color\": [1, 2]}}",
  };
  for (const char* text : cases) {
    // A new capture for each text, so that every case is held to exactly one line of its own.
    engine::log::Capture cap;
    EXPECT_EQ(nullptr, LayoutReader::widgetFromText(text, "data/Export/Bad.json")) << text;
    EXPECT_EQ(1u, cap.Lines().size()) << text;
  }
  // Well-formed JSON whose only fault is depth: 40 widgets, each the sole child of the one before,
  // around a last one. The reader must refuse it rather than follow it down.
  std::string deep = "{\"root\": ";
  for (int i = 0; i < 40; ++i) deep += "{\"kind\": \"widget\", \"children\": [";
  deep += "{\"kind\": \"widget\"}";
  for (int i = 0; i < 40; ++i) deep += "]}";
  deep += "}";
  EXPECT_EQ(nullptr, LayoutReader::widgetFromText(deep, "data/Export/Deep.json"));
  engine::log::Capture cap;
  EXPECT_EQ(nullptr, LayoutReader::widgetFromFile("data/Export/Missing.json"));
  EXPECT_EQ(1u, cap.Lines().size());
}

// Fingers on two buttons at once, as a walk and a jump: each button hears its own finger only, and
// a release lifts only its own button. A finger that lands on a button another finger holds is kept
// from the layers below and heard by nobody.
TEST_F(LayoutTest, SeveralFingersEachPressTheirOwnWidget) {
  Screen screen;
  for (const char* name : {"startButton", "innerButton"}) {
    group->getWidgetByName(name)->addTouchEventListener(&screen, &Screen::onTouch);
  }
  Below* below = new Below();
  below->registerSingleTouch(0, true);
  below->setTouchEnabled(true);
  scene->addChild(below, 0);
  below->release();
  Button* start = find<Button>("startButton");
  Button* inner = find<Button>("innerButton");
  const Vec2 onStart(100, 100), onInner(50, 200);

  TouchDispatcher* touch = TouchDispatcher::getInstance();
  touch->touchBegan(1, onStart);
  touch->touchBegan(2, onInner);
  EXPECT_TRUE(start->isPressed());
  EXPECT_TRUE(inner->isPressed());
  // Two units to the right is still on the button, so this is the one moved event in the list.
  touch->touchMoved(1, onStart + Vec2(2, 0));
  touch->touchBegan(3, onStart);
  touch->touchEnded(2, onInner);
  EXPECT_TRUE(start->isPressed());
  EXPECT_FALSE(inner->isPressed());
  // Finger 3 never owned the button, so lifting it must leave finger 1's press in place and send
  // no event.
  touch->touchEnded(3, onStart);
  EXPECT_TRUE(start->isPressed());
  touch->touchEnded(1, onStart);
  using Events = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ((Events{{"startButton", 0},
                    {"innerButton", 0},
                    {"startButton", 1},
                    {"innerButton", 2},
                    {"startButton", 2}}),
            screen.events);
  // Finger 3 counts here too: its touch was swallowed although no listener heard it.
  EXPECT_EQ(0, below->began);

  // Touch switched off with two fingers down lets both buttons go; the next press works.
  touch->touchBegan(1, onStart);
  touch->touchBegan(2, onInner);
  group->setTouchEnabled(false);
  EXPECT_FALSE(start->isPressed());
  EXPECT_FALSE(inner->isPressed());
  // The fingers lift after their presses were already cut off; these late ends must not disturb
  // the group.
  touch->touchEnded(1, onStart);
  touch->touchEnded(2, onInner);
  group->setTouchEnabled(true);
  screen.events.clear();
  // Uses id 2 again, the id of a press that was cut off, to show that the group kept nothing of
  // it.
  touch->tap(onInner, 2);
  EXPECT_EQ((Events{{"innerButton", 0}, {"innerButton", 2}}), screen.events);
}
