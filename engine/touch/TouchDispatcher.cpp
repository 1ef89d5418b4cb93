/*
 * Turns mouse and finger events into touches with ids and hands them to registered handlers. An
 * SDL event goes through handleSdlEvent to windowTouch, which tells the observer, converts to
 * design coordinates and calls touchBegan or, for later phases, update. touchBegan offers the
 * touch to the handlers in order and records who claims it; update serves those claimants alone.
 * Handlers may come and go inside callbacks, so a removal during dispatch only marks the entry,
 * and compact runs once m_dispatching is back to zero.
 */
#include "engine/touch/TouchDispatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/touch/TouchDelegate.h"

namespace engine {

TouchDispatcher* TouchDispatcher::getInstance() {
  static TouchDispatcher dispatcher;
  return &dispatcher;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  for (Handler& h : m_handlers) {
    if (h.delegate == delegate && !h.removed) {
      // Registering again keeps the serial and so the place among ties; a handler removed and then
      // added gets a new serial and goes behind its equals.
      h.priority = priority;
      h.swallows = swallowsTouches;
      return;
    }
  }
  m_handlers.push_back(Handler{delegate, priority, swallowsTouches, ++m_serial, false});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  for (Handler& h : m_handlers)
    if (h.delegate == delegate) h.removed = true;
  // Claims are blanked, not erased, so positions still match the copy that update walks: if A
  // removes B from {A, B, C}, the list becomes {A, null, C} and C is still found at index 2.
  for (auto& claim : m_claims)
    std::replace(claim.second.begin(), claim.second.end(), delegate, (TouchDelegate*)nullptr);
  if (!m_dispatching) compact();
}

void TouchDispatcher::removeAllDelegates() {
  for (Handler& h : m_handlers) h.removed = true;
  m_claims.clear();
  if (!m_dispatching) compact();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
  for (const Handler& h : m_handlers)
    if (h.delegate == delegate && !h.removed) return true;
  return false;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate, int fallback) const {
  for (const Handler& h : m_handlers)
    if (h.delegate == delegate && !h.removed) return h.priority;
  return fallback;
}

void TouchDispatcher::compact() {
  m_handlers.erase(
      std::remove_if(m_handlers.begin(), m_handlers.end(), [](const Handler& h) { return h.removed; }),
      m_handlers.end());
}

// The pointers lead into m_handlers and hold only until it changes, so touchBegan copies what it
// needs before offering the touch. Two handlers of priority 0 drawn at 7 and 3 come in that order,
// and both before any of priority 1.
std::vector<TouchDispatcher::Handler*> TouchDispatcher::orderedHandlers() {
  std::vector<Handler*> order;
  for (Handler& h : m_handlers)
    if (!h.removed) order.push_back(&h);
  std::stable_sort(order.begin(), order.end(), [](const Handler* a, const Handler* b) {
    if (a->priority != b->priority) return a->priority < b->priority;
    const long long da = a->delegate->getTouchDrawOrder(), db = b->delegate->getTouchDrawOrder();
    if (da != db) return da > db;
    return a->serial < b->serial;
  });
  return order;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
  if (!m_enabled) return;
  // emplace would leave an existing entry as it is, so an id that starts again is erased first to
  // get a new start location.
  m_touches.erase(id);
  Touch& touch = m_touches.emplace(id, Touch(id, location)).first->second;
  std::vector<TouchDelegate*>& claims = m_claims[id];
  claims.clear();

  // Snapshot by value: handlers may register or unregister from inside their callbacks.
  struct Pick {
    TouchDelegate* delegate;
    bool swallows;
    unsigned long long serial;
  };
  std::vector<Pick> picks;
  for (Handler* h : orderedHandlers()) picks.push_back({h->delegate, h->swallows, h->serial});

  ++m_dispatching;
  for (const Pick& p : picks) {
    // Compared by serial, not by pointer, so a handler removed by an earlier callback is skipped
    // even if it has registered again since.
    const bool live = std::any_of(m_handlers.begin(), m_handlers.end(),
                                  [&](const Handler& h) { return h.serial == p.serial && !h.removed; });
    if (!live || !p.delegate->isTouchActive()) continue;
    if (p.delegate->onTouchBegan(&touch)) {
      m_claims[id].push_back(p.delegate);
      if (p.swallows) break;
    }
  }
  --m_dispatching;
  if (!m_dispatching) compact();
}

// Delivers a move, end or cancel to the claimants. m_enabled is not asked here, so a touch that
// began before dispatch was turned off still gets its moves and its end, while one dropped at its
// start has no entry and is ignored.
void TouchDispatcher::update(int id, const Vec2& location, Phase phase) {
  auto t = m_touches.find(id);
  auto c = m_claims.find(id);
  if (t == m_touches.end() || c == m_claims.end()) return;
  Touch& touch = t->second;
  touch.moveTo(location);
  const std::vector<TouchDelegate*> claims = c->second;
  ++m_dispatching;
  for (size_t i = 0; i < claims.size(); ++i) {
    // A handler removed meanwhile was blanked out of the live claim list.
    auto live = m_claims.find(id);
    if (live == m_claims.end() || i >= live->second.size() || !live->second[i]) continue;
    TouchDelegate* d = claims[i];
    if (phase == Phase::kMoved) d->onTouchMoved(&touch);
    if (phase == Phase::kEnded) d->onTouchEnded(&touch);
    if (phase == Phase::kCancelled) d->onTouchCancelled(&touch);
  }
  --m_dispatching;
  // The entries go only after the callbacks, which are given a pointer to the Touch; a handler
  // must not keep that pointer past the end.
  if (phase != Phase::kMoved) {
    m_claims.erase(id);
    m_touches.erase(id);
  }
  if (!m_dispatching) compact();
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
  update(id, location, Phase::kMoved);
}
void TouchDispatcher::touchEnded(int id, const Vec2& location) {
  update(id, location, Phase::kEnded);
}
void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
  update(id, location, Phase::kCancelled);
}

// Goes straight to the handlers, so the window touch observer does not hear it.
void TouchDispatcher::tap(const Vec2& location, int id) {
  touchBegan(id, location);
  touchEnded(id, location);
}

void TouchDispatcher::windowTouch(TouchPhase phase, int id, float px, float py) {
  if (m_observer) m_observer(phase, id, px, py);
  // With scale 2, no offsets and a frame height of 720, window pixel (200, 40) becomes design
  // point (100, 340).
  const Vec2 at = m_mapping.toDesign(px, py);
  switch (phase) {
    case TouchPhase::kDown:
      touchBegan(id, at);
      break;
    case TouchPhase::kMove:
      touchMoved(id, at);
      break;
    case TouchPhase::kUp:
      touchEnded(id, at);
      break;
    case TouchPhase::kCancel:
      touchCancelled(id, at);
      break;
  }
}

// m_touches is checked as well, since touches can also arrive with ids that were not taken here;
// with 1 held and 2 in progress the result is 3.
int TouchDispatcher::takeTouchId() {
  int id = 1;
  while (m_heldIds.count(id) || m_touches.count(id)) ++id;
  m_heldIds.insert(id);
  return id;
}

void TouchDispatcher::giveBackTouchId(int id) {
  m_heldIds.erase(id);
}

// SDL gives finger positions as fractions of the window: x 0.5 in a frame 1280 wide is pixel 640.
bool TouchDispatcher::fingerEvent(unsigned type, long long device, long long finger, float x, float y) {
  // SDL's copy of the mouse as a finger: the mouse is touch 0 already. A trackpad moves the pointer
  // and is not the screen, so its fingers are no touches either.
  if (device == SDL_MOUSE_TOUCHID) return false;
  // SDL knows its devices only with its video running (events injected without it are screens).
  const SDL_TouchDeviceType kind =
      SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetTouchDeviceType(device) : SDL_TOUCH_DEVICE_DIRECT;
  if (kind == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || kind == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return false;
  // Whole window pixels, the way a recording writes them, so that a replay touches the same spot.
  const float px = std::round(x * m_mapping.frameWidth), py = std::round(y * m_mapping.frameHeight);
  const std::pair<long long, long long> key(device, finger);
  auto it = m_fingers.find(key);
  if (type == SDL_FINGERDOWN) {
    // A finger that comes down again lost its up on the way: it starts over under its old id.
    const int id = it != m_fingers.end() ? it->second.id : takeTouchId();
    m_fingers[key] = Finger{id, Vec2(px, py)};
    windowTouch(TouchPhase::kDown, id, px, py);
    return true;
  }
  if (it == m_fingers.end()) return false;
  const int id = it->second.id;
  if (type == SDL_FINGERMOTION) {
    it->second.window = Vec2(px, py);
    windowTouch(TouchPhase::kMove, id, px, py);
    return true;
  }
  // Erased before the callbacks, which could change m_fingers and leave the iterator invalid; the
  // id is given back after them, so it is not handed out while the up is delivered.
  m_fingers.erase(it);
  windowTouch(TouchPhase::kUp, id, px, py);
  giveBackTouchId(id);
  return true;
}

void TouchDispatcher::cancelFingers() {
  std::map<std::pair<long long, long long>, Finger> fingers;
  // Swapped out first, so callbacks cannot disturb the loop, and later moves and ups of these
  // fingers are ignored until a new down.
  fingers.swap(m_fingers);
  for (const auto& f : fingers) {
    windowTouch(TouchPhase::kCancel, f.second.id, f.second.window.x, f.second.window.y);
    giveBackTouchId(f.second.id);
  }
}

bool TouchDispatcher::handleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a finger as a mouse; taking that copy would make one finger two
      // touches.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return false;
      m_mouseDown = true;
      m_mouseWindow = Vec2(float(event.button.x), float(event.button.y));
      windowTouch(TouchPhase::kDown, 0, float(event.button.x), float(event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (!m_mouseDown || event.motion.which == SDL_TOUCH_MOUSEID) return false;
      m_mouseWindow = Vec2(float(event.motion.x), float(event.motion.y));
      windowTouch(TouchPhase::kMove, 0, float(event.motion.x), float(event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      // A finger's copy as the mouse must not lift the real mouse.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
        return false;
      m_mouseDown = false;
      windowTouch(TouchPhase::kUp, 0, float(event.button.x), float(event.button.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return fingerEvent(event.type, event.tfinger.touchId, event.tfinger.fingerId, event.tfinger.x,
                         event.tfinger.y);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The up may not reach a window that has lost focus, so the touch is cancelled at its last
        // known place. Clearing the flag first makes a late up ignored.
        if (m_mouseDown) {
          m_mouseDown = false;
          windowTouch(TouchPhase::kCancel, 0, m_mouseWindow.x, m_mouseWindow.y);
        }
        cancelFingers();
      }
      return false;
    default:
      return false;
  }
}

}  // namespace engine
