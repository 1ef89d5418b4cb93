/*
 * Checks the text form of scripted touches, one "FRAME phase X Y [FINGER]" per line, by parsing
 * good and bad scripts and by writing a touch and reading it back. A last test sends window
 * touches through the shared TouchDispatcher and compares what the observer and a handler receive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/touch/TouchScript.h"

namespace {

using engine::ScriptedTouch;
using engine::TouchPhase;

TEST(TouchScript, ReadsEveryPhaseWithAndWithoutAFinger) {
  std::vector<ScriptedTouch> touches;
  std::string error;
  // Comments, empty lines, a line of spaces and a CRLF ending are mixed in, and only three touches
  // may come out. The first has no finger field and reads as finger 0.
  ASSERT_TRUE(engine::ParseTouchScript("# a comment\n\n2 down 10 20\n3 move 11.5 20 1\r\n  \n4 up 12 21 63\n",
                                       &touches, &error))
      << error;
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].frame, 2);
  EXPECT_EQ(touches[0].phase, TouchPhase::kDown);
  EXPECT_EQ(touches[0].finger, 0);
  EXPECT_EQ(touches[1].phase, TouchPhase::kMove);
  EXPECT_FLOAT_EQ(touches[1].x, 11.5f);
  EXPECT_EQ(touches[1].finger, 1);
  EXPECT_EQ(touches[2].phase, TouchPhase::kUp);
  EXPECT_EQ(touches[2].finger, 63);
  EXPECT_EQ(engine::LastFrame(touches), 4);
}

TEST(TouchScript, RefusesTheFirstBadLineByNumber) {
  const char* bad[] = {
      "0 down 1 1",      // frames count from 1
      "-3 down 1 1",     //
      "2 press 1 1",     // no such phase
      "2 down 1",        // no y
      "2 down 1 1 -1",   // fingers from 0
      "2 down 1 1 64",   // more fingers than a hand-held has
      "2 down 1 1 0 7",  // a field too many
      "2 down 1 1 one",  // a finger is a number
      "2 down nan 1",    // not a place
      "2 down 1 inf",    //
  };
  for (const char* line : bad) {
    std::vector<ScriptedTouch> touches;
    std::string error;
    // The bad line is the third, after a touch and a comment, so comment lines must count in the
    // reported number. The touch before it stays in the output, and the good line after it is not
    // read.
    EXPECT_FALSE(engine::ParseTouchScript(std::string("1 down 5 5\n# ok so far\n") + line + "\n4 up 5 5\n",
                                          &touches, &error))
        << line;
    EXPECT_EQ(error, "line 3: expected FRAME down|move|up X Y [FINGER]") << line;
    EXPECT_EQ(touches.size(), 1u) << line;
  }
}

TEST(TouchScript, AWrittenLineReadsBackAsTheSameTouch) {
  ScriptedTouch cancel;
  cancel.frame = 7;
  cancel.phase = TouchPhase::kCancel;
  cancel.x = 480;
  cancel.y = 320.5f;
  cancel.finger = 2;
  const std::string line = engine::FormatTouch(cancel);
  // The script has no word for cancel, so it is written as "up" and reads back as kUp.
  EXPECT_EQ(line, "7 up 480 320.5 2\n");
  std::vector<ScriptedTouch> back;
  ASSERT_TRUE(engine::ParseTouchScript(line, &back, nullptr));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].frame, 7);
  EXPECT_EQ(back[0].phase, TouchPhase::kUp);
  EXPECT_FLOAT_EQ(back[0].y, 320.5f);
  EXPECT_EQ(back[0].finger, 2);
}

// Window touches reach the observer in window pixels and the handlers in design coordinates.
class Finger : public engine::TouchDelegate {
 public:
  bool onTouchBegan(engine::Touch* touch) override {
    began.push_back(touch->getID());
    at = touch->getLocation();
    return true;
  }
  // Only beginnings are recorded, so the later kUp adds no second entry.
  std::vector<int> began;
  engine::Vec2 at;
};

TEST(TouchScript, AWindowTouchIsObservedThenDispatchedInDesignCoordinates) {
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  engine::ViewMapping mapping;
  mapping.scaleX = mapping.scaleY = 2;
  mapping.frameHeight = 640;
  dispatcher->setViewMapping(mapping);
  Finger finger;
  dispatcher->addTargetedDelegate(&finger, 0, true);
  std::vector<std::string> seen;
  dispatcher->setWindowTouchObserver([&seen](TouchPhase, int id, float px, float py) {
    seen.push_back(std::to_string(id) + "@" + std::to_string(int(px)) + "," + std::to_string(int(py)));
  });
  dispatcher->windowTouch(TouchPhase::kDown, 3, 100, 40);
  dispatcher->windowTouch(TouchPhase::kUp, 3, 100, 40);
  // The observer and the delegate refer to locals of this test, and the mapping would shift later
  // tests, so all three are undone.
  dispatcher->setWindowTouchObserver(nullptr);
  dispatcher->removeDelegate(&finger);
  dispatcher->setViewMapping(engine::ViewMapping());

  EXPECT_EQ(seen, (std::vector<std::string>{"3@100,40", "3@100,40"}));
  EXPECT_EQ(finger.began, std::vector<int>{3});
  EXPECT_FLOAT_EQ(finger.at.x, 50);
  EXPECT_FLOAT_EQ(finger.at.y, 300);  // (640 - 40) / 2, y up
}

}  // namespace
