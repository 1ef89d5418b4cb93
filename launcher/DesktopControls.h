#pragma once
// The keyboard as fingers on the battle buttons: the left and right arrows walk, the up arrow or
// space jumps and X shoots. A key press is a finger put down at its button's centre, in window
// pixels through the touch dispatcher, so the game sees (and a recording keeps) an ordinary touch;
// the key's release lifts that finger. Each held key is a finger of its own, so keys combine the
// way fingers do: walk and jump at once.

#include <map>

class DesktopControls {
 public:
  // The key that shoots: X (its SDL key code).
  static constexpr int kShootKey = 'x';

  DesktopControls() = default;
  // Gives the fingers still down back to the dispatcher.
  ~DesktopControls();
  DesktopControls(const DesktopControls&) = delete;
  DesktopControls& operator=(const DesktopControls&) = delete;

  // The battle button (BattleUILayer::ButtonTag) a key stands for; 0 for any other key.
  static int ButtonFor(int keycode);

  // A key went down or up (SDL key code). A down presses its button when the battle buttons are on
  // screen and a finger could press this one now, else it does nothing; a down of a key already down
  // does nothing either. An up lifts the finger its down put on. True when a touch went to the game.
  bool OnKey(int keycode, bool pressed);

 private:
  struct Finger {
    int id;
    float x;  // window pixels where it went down, and where it comes up
    float y;
  };
  std::map<int, Finger> m_held;  // by key code
};
