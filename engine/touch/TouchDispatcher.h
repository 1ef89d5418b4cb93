#pragma once
// Targeted touch handlers: a touch start goes to the handlers in order of priority (lower first);
// equal priorities are served front-most first, then in order of registration. A handler that
// claims a touch receives its moves and its end; a swallowing one keeps it from the handlers after it.

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchScript.h"

union SDL_Event;

namespace engine {

class TouchDelegate;

// Window pixels (y down) to design coordinates (y up).
struct ViewMapping {
  float scaleX = 1;
  float scaleY = 1;
  // Window pixels of the design origin's left and the view's bottom.
  float offsetX = 0;
  float offsetY = 0;
  float frameWidth = 1280;
  float frameHeight = 720;
  Vec2 toDesign(float px, float py) const {
    return {(px - offsetX) / scaleX, (frameHeight - py - offsetY) / scaleY};
  }
  // The window pixel that shows a design point.
  Vec2 toWindow(const Vec2& design) const {
    return {design.x * scaleX + offsetX, frameHeight - offsetY - design.y * scaleY};
  }
};

class TouchDispatcher {
 public:
  static TouchDispatcher* getInstance();

  // Registers (or re-registers with new settings) a handler. The dispatcher does not own it.
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  // Safe at any time, also from inside a handler; the handler gets nothing more.
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  bool isRegistered(const TouchDelegate* delegate) const;
  int getPriority(const TouchDelegate* delegate, int fallback = 0) const;

  // Dispatch off: touches are dropped (the director turns it off during scene transitions).
  void setDispatchEvents(bool on) { m_enabled = on; }
  bool isDispatchEvents() const { return m_enabled; }

  // Touches in design coordinates, for tests and scripted runs.
  void touchBegan(int id, const Vec2& location);
  void touchMoved(int id, const Vec2& location);
  void touchEnded(int id, const Vec2& location);
  void touchCancelled(int id, const Vec2& location);
  // A whole tap: began then ended at one point.
  void tap(const Vec2& location, int id = 0);

  // A touch in window pixels (y down), as the platform or a touch script gives it: the observer hears
  // it first, then it goes to the handlers in design coordinates.
  void windowTouch(TouchPhase phase, int id, float px, float py);
  // Told of every window touch (a recording, say); an empty one stops it.
  typedef std::function<void(TouchPhase phase, int id, float px, float py)> WindowTouchObserver;
  void setWindowTouchObserver(WindowTouchObserver observer) { m_observer = std::move(observer); }

  void setViewMapping(const ViewMapping& mapping) { m_mapping = mapping; }
  const ViewMapping& getViewMapping() const { return m_mapping; }
  // The left mouse button and its drags become touch 0; each finger on a touch screen becomes a
  // touch of its own id while it is down (see takeTouchId). True when the event was used.
  bool handleSdlEvent(const SDL_Event& event);

  // An id for a finger (or a key that stands for one) while it is down: the smallest from 1 that no
  // other finger holds and no touch in progress uses. The mouse keeps 0.
  int takeTouchId();
  void giveBackTouchId(int id);

 private:
  struct Handler {
    TouchDelegate* delegate;
    int priority;
    bool swallows;
    unsigned long long serial;
    bool removed;
  };
  enum class Phase { kMoved, kEnded, kCancelled };
  TouchDispatcher() = default;
  void update(int id, const Vec2& location, Phase phase);
  // One SDL finger event, taken apart so that SDL stays out of this header.
  bool fingerEvent(unsigned type, long long device, long long finger, float x, float y);
  void cancelFingers();
  std::vector<Handler*> orderedHandlers();
  void compact();

  std::vector<Handler> m_handlers;
  // Claims per touch id, in the order they were made.
  std::map<int, std::vector<TouchDelegate*>> m_claims;
  std::map<int, Touch> m_touches;
  unsigned long long m_serial = 0;
  int m_dispatching = 0;
  bool m_enabled = true;
  WindowTouchObserver m_observer;
  Vec2 m_mouseWindow;  // window pixels of the mouse's touch, for its cancel
  bool m_mouseDown = false;
  struct Finger {
    int id;
    Vec2 window;  // where it last was, for its cancel
  };
  // SDL's fingers that are down, by device and finger.
  std::map<std::pair<long long, long long>, Finger> m_fingers;
  std::set<int> m_heldIds;
  ViewMapping m_mapping;
};

}  // namespace engine
