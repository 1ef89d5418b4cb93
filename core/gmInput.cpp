/*
 * Queues pointer and key messages and applies them to the button and key states only when they are
 * popped, so the state getters reflect what has been consumed, not what has been pushed. Screen
 * positions become design units on the way in. Codes are range-checked before queueing because
 * PopMessage uses them directly as array indexes.
 */
#include "core/gmInput.h"

#include "core/gmApplication.h"

namespace gm {

namespace {

// One axis: left of the view gives 0, right of it the view's far edge.
int ToDesign(float screen, int viewOrigin, int viewSize, float designPerPixel) {
  // With origin 100, size 800 and factor 0.5, screen 300 gives 200 and then 100, while 1000 is
  // capped at 800 and gives 400. The offset is cut to whole pixels before scaling.
  float d = screen - viewOrigin;
  if (d < 0) return 0;
  if (screen > viewOrigin + viewSize) d = static_cast<float>(viewSize);
  return static_cast<int>(static_cast<int>(d) * designPerPixel);
}

}  // namespace

Input::Input() {
  // STATE_DOWN is 0, so a zeroed array would read as every key held.
  for (int& key : m_Keys) key = STATE_UP;
}

void Input::PushMessage(EButton button, EInputType type, float x, float y) {
  if (!ValidButton(button) || (!m_bMultiTouch && button != EB_LEFT)) return;
  Message message;
  message.kind = EMK_POINTER;
  message.type = type;
  message.code = button;
  if (Application* app = Application::Instance()) {
    sResolutionDefine r = app->GetCurrentResolution();
    message.x = ToDesign(x, r.viewX, r.viewWidth, r.designPerPixelX);
    message.y = ToDesign(y, r.viewY, r.viewHeight, r.designPerPixelY);
  } else {
    message.x = static_cast<int>(x);
    message.y = static_cast<int>(y);
  }
  m_vecMessages.push_back(message);
}

void Input::PushMessage(int key, EInputType type) {
  Message message;
  message.kind = EMK_KEY;
  message.type = type;
  message.code = key;
  PushMessage(message);
}

// Positions are taken as design units already; nothing is converted here.
void Input::PushMessage(const Message& message) {
  bool valid = (message.kind == EMK_POINTER && ValidButton(message.code)) ||
               (message.kind == EMK_KEY && ValidKey(message.code));
  if (valid) m_vecMessages.push_back(message);
}

Input::Message Input::PopMessage() {
  // Loops because a move of a released button is swallowed, and the next message is tried instead.
  while (!m_vecMessages.empty()) {
    Message message = m_vecMessages.back();
    m_vecMessages.pop_back();

    if (message.kind == EMK_POINTER) {
      sButton& button = m_Buttons[message.code];
      button.x = static_cast<float>(message.x);
      button.y = static_cast<float>(message.y);
      if (message.type == EIT_PRESS) {
        // A second press of a held button is really a drag.
        if (button.state == STATE_DOWN) message.type = EIT_MOVE;
        button.state = STATE_DOWN;
      } else if (message.type == EIT_MOVE) {
        // The position stored above stays, although the move is not reported.
        if (button.state == STATE_UP) continue;
      } else {
        button.state = STATE_UP;
      }
    } else {
      // Press and release have the same values as STATE_DOWN and STATE_UP, so the type is stored
      // as the state.
      m_Keys[message.code] = message.type;
    }

    // The filter may alter the returned message, but the states are already set from the original.
    if (m_Filter.hasStub()) m_Filter(message);
    return message;
  }
  return Message();
}

// For a valid button x and y are written even when the result is false; otherwise they are
// untouched.
bool Input::GetCurrentPosition(EButton button, float& x, float& y) const {
  if (!ValidButton(button)) return false;
  x = m_Buttons[button].x;
  y = m_Buttons[button].y;
  return m_Buttons[button].state == STATE_DOWN;
}

int Input::GetCurrentState(EButton button) const {
  return ValidButton(button) ? m_Buttons[button].state : STATE_UP;
}

int Input::GetCurrentState(int key) const {
  return ValidKey(key) ? m_Keys[key] : STATE_UP;
}

}  // namespace gm
