#include "engine/touch/TouchDispatcher.h"

#include <SDL.h>

#include <algorithm>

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

void TouchDispatcher::tap(const Vec2& location, int id) {
  touchBegan(id, location);
  touchEnded(id, location);
}

void TouchDispatcher::windowTouch(TouchPhase phase, int id, float px, float py) {
  if (m_observer) m_observer(phase, id, px, py);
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

bool TouchDispatcher::handleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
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
      if (event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return false;
      m_mouseDown = false;
      windowTouch(TouchPhase::kUp, 0, float(event.button.x), float(event.button.y));
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
        m_mouseDown = false;
        windowTouch(TouchPhase::kCancel, 0, m_mouseWindow.x, m_mouseWindow.y);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace engine
