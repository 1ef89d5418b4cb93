#pragma once
// The platform-neutral input queue: pointer and key messages are pushed, then popped one at a
// time (newest first); popping updates the button and key states and runs the optional filter.

#include <cstddef>

#include "core/gmArray.h"
#include "core/gmDelegate.h"
#include "core/gmSingleton.h"

namespace gm {

class Input {
 public:
  enum EButton { EB_LEFT = 0, EB_RIGHT = 1, EB_MIDDLE = 2, EB_BUTTON3 = 3, EB_BUTTON4 = 4, EB_COUNT = 5 };
  // Any type other than press and move counts as a release.
  enum EInputType { EIT_PRESS = 0, EIT_RELEASE = 1, EIT_MOVE = 2 };
  enum EMessageKind { EMK_NONE = 0, EMK_POINTER = 1, EMK_KEY = 2 };
  // Button and key states.
  enum { STATE_DOWN = 0, STATE_UP = 1 };
  static const int kKeyCount = 256;

  struct Message {
    int kind = EMK_NONE;
    int type = EIT_PRESS;
    int code = 0;  // button or key
    int x = 0;     // design units, pointer messages only
    int y = 0;
  };
  typedef TDelegate<Message&> Filter;

  Input();

  // Converts the screen position into design units with the application's current resolution.
  // Without multi-touch only button 0 is queued.
  void PushMessage(EButton button, EInputType type, float x, float y);
  void PushMessage(int key, EInputType type);
  void PushMessage(const Message& message);
  // The most recently pushed message; kind EMK_NONE when the queue is empty.
  Message PopMessage();
  int MessageCount() const { return m_vecMessages.count(); }

  // The button's last position; true while it is down.
  bool GetCurrentPosition(EButton button, float& x, float& y) const;
  int GetCurrentState(EButton button) const;
  int GetCurrentState(int key) const;

  void SetInputFilter(const Filter& filter) { m_Filter = filter; }
  Filter GetInputFilter() const { return m_Filter; }
  void SetSupportMultiTouch(bool on) { m_bMultiTouch = on; }
  bool GetSupportMultiTouch() const { return m_bMultiTouch; }

  // The game takes its touches elsewhere: nothing to do per frame.
  void Tick() {}

 private:
  struct sButton {
    int state = STATE_UP;
    float x = 0.0f;
    float y = 0.0f;
  };

  static bool ValidButton(int button) { return button >= 0 && button < EB_COUNT; }
  static bool ValidKey(int key) { return key >= 0 && key < kKeyCount; }

  TArray<Message, true, true, 8> m_vecMessages;
  Filter m_Filter;
  bool m_bMultiTouch = false;
  sButton m_Buttons[EB_COUNT];
  int m_Keys[kKeyCount];
};

}  // namespace gm
