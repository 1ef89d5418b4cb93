/*
 * Plays the battle buttons from the keyboard by turning keys into touches. A press puts a finger
 * on the centre of the matching button and a release lifts it, both through the touch dispatcher.
 * m_held keeps the finger of each key that is down.
 */
#include "launcher/DesktopControls.h"

#include <SDL.h>

#include <cmath>

#include "Classes/Screens/BattleUILayer.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widget.h"

// Stops the build if the header's constant and SDL's key code ever differ, since ButtonFor matches
// it against SDL codes.
static_assert(DesktopControls::kShootKey == SDLK_x, "X shoots");

namespace {

// Where a finger would press the button now, in whole window pixels (as a recording writes them);
// false when the battle buttons are not on screen or this one would not take the finger.
bool ButtonCentre(int tag, float* px, float* py) {
  BattleUILayer* ui = BattleUILayer::sme;
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  if (!ui || !ui->m_pGroupBotton || !dispatcher->isDispatchEvents()) return false;
  engine::ui::Button* button = ui->GetButton(tag);
  if (!button || !ui->m_pGroupBotton->isTouchable(button)) return false;
  const engine::Size size = button->getContentSize();
  const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
  // The dispatcher's windowTouch takes window coordinates, so the world point is mapped back.
  const engine::Vec2 at = dispatcher->getViewMapping().toWindow(centre);
  *px = std::round(at.x);
  *py = std::round(at.y);
  return true;
}

}  // namespace

DesktopControls::~DesktopControls() {
  for (const auto& held : m_held) engine::TouchDispatcher::getInstance()->giveBackTouchId(held.second.id);
}

int DesktopControls::ButtonFor(int keycode) {
  switch (keycode) {
    case SDLK_LEFT:
      return BattleUILayer::kTagLeft;
    case SDLK_RIGHT:
      return BattleUILayer::kTagRight;
    case SDLK_UP:
    case SDLK_SPACE:
      return BattleUILayer::kTagJump;
    case DesktopControls::kShootKey:
      return BattleUILayer::kTagAttack;
    default:
      // Zero means no button, so no tag may be zero.
      return 0;
  }
}

bool DesktopControls::OnKey(int keycode, bool pressed) {
  const int tag = ButtonFor(keycode);
  if (!tag) return false;
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  auto held = m_held.find(keycode);
  if (!pressed) {
    // The press was refused or never seen, so there is no finger to lift.
    if (held == m_held.end()) return false;
    // Copied because erase destroys the entry. The finger lifts where it went down, even if the
    // button has moved since.
    const Finger finger = held->second;
    m_held.erase(held);
    dispatcher->windowTouch(engine::TouchPhase::kUp, finger.id, finger.x, finger.y);
    // Given back after the release, so the id is not reused while its touch is down.
    dispatcher->giveBackTouchId(finger.id);
    return true;
  }
  Finger finger{0, 0, 0};
  // A repeated press of a held key is ignored. Both tests come before an id is taken, so a refusal
  // leaks none.
  if (held != m_held.end() || !ButtonCentre(tag, &finger.x, &finger.y)) return false;
  finger.id = dispatcher->takeTouchId();
  m_held[keycode] = finger;
  dispatcher->windowTouch(engine::TouchPhase::kDown, finger.id, finger.x, finger.y);
  return true;
}
