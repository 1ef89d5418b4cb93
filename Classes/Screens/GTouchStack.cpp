/*
 * Turns touch starts into clicks by counting timer ticks. PushTouchBegan converts the point to map
 * coordinates, puts it at the front of the history and tests it against the sprites: a miss clicks
 * at once, a hit arms m_nSingleTick. _updateTimer fires that click later unless a second touch has
 * turned it into a double click. The dispatch methods then offer the click to the sprites and,
 * last, to the running stage.
 */
#include "Classes/Screens/GTouchStack.h"

#include <cmath>
#include <vector>

#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Stage/GStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CFactory.h"
#include "engine/base/Geometry.h"
#include "engine/log/Log.h"

namespace {

gm::Timer* CoreTimer() {
  return TSingleton<gm::Timer>::Instance();
}

float Distance(const vq::Vector3& a, const vq::Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The keys of every sprite but the effect sprites, in key order. A click handler may delete
// sprites, so the dispatch looks each one up again before calling it.
std::vector<int> SpriteKeys() {
  std::vector<int> keys;
  for (const auto& entry : CFactory::ms_localSpriteGather) keys.push_back(entry.first);
  return keys;
}

CSprite* SpriteAt(int key) {
  return static_cast<CSprite*>(CFactory::ms_localSpriteGather.find(key));
}

GStage* RunningStage() {
  return TSingleton<GStageMgr>::Instance()->m_pCurStage;
}

}  // namespace

GTouchStack::GTouchStack() {
  const float now = gm::Timer::CurrentTime();
  for (GTouchData& touch : m_aTouchData) touch.m_fTime = now;
  _startTimer();
}

void GTouchStack::_startTimer() {
  gm::Timer* timer = CoreTimer();
  // The id starts at -1, so the first call goes straight on to create a timer. Later calls keep
  // the timer unless the core timer no longer knows the id or marks it destroyed.
  if (m_nTimerId >= 0) {
    const gm::Timer::sTimerInfo* info = timer->GetTimerInfo(m_nTimerId);
    if (info && !info->destroyed) return;
  }
  m_nTimerId = timer->CreateTimer(kTimerInterval, -1);
  timer->RegisterListener(m_nTimerId,
                          gm::Timer::Listener::FromMethod<GTouchStack, &GTouchStack::_updateTimer>(this));
}

void GTouchStack::PushTouchBegan(const engine::Vec2& point) {
  BattleLayer* battle = BattleLayer::sme;
  if (!battle) return;
  _startTimer();

  const vq::Vector3 mapPoint = battle->ScreenPoint2MapPoint(vq::Vector3(point.x, point.y, 0.0f));
  // Copies from the old end, [1] to [2] and then [0] to [1]; the other direction would fill the
  // whole history with the newest touch.
  for (int i = kHistory - 1; i > 0; --i) m_aTouchData[i] = m_aTouchData[i - 1];
  GTouchData& newest = m_aTouchData[0];
  newest.m_vMapPos = vq::Vector3(mapPoint.x, mapPoint.y, 0.0f);
  newest.m_vScreenPos = vq::Vector3(point.x, point.y, 0.0f);
  newest.m_fTime = gm::Timer::CurrentTime();

  // Every sprite is asked, dying ones too.
  bool hit = false;
  // The box test is const, so the map can be walked directly here, without the key snapshot the
  // dispatch methods need.
  for (const auto& entry : CFactory::ms_localSpriteGather) {
    const CSprite* sprite = static_cast<const CSprite*>(entry.second);
    if (sprite->isPointInMyBox(newest.m_vMapPos, kHitHalfSize, kHitHalfSize)) hit = true;
  }

  if (!hit) {
    _SingleClick(newest);
    return;
  }
  // Arms the delayed click: a hit at tick 40 fires at tick 46, about 0.3 s later. That is longer
  // than kDoubleClickTime (0.25 s), so a second touch has time to arrive first.
  m_nSingleTick = m_nTick;
  const GTouchData& previous = m_aTouchData[1];
  if (newest.m_fTime - previous.m_fTime <= kDoubleClickTime &&
      Distance(newest.m_vScreenPos, previous.m_vScreenPos) < kDoubleClickDistance) {
    // Puts the armed tick out of reach: at tick 43 it becomes -57, a gap of 100 that only grows,
    // so the test for a gap of 6 cannot match until another hit arms it again.
    m_nSingleTick = m_nTick - kCancelTicks;
    m_nDoubleTick = m_nTick;
    _DoubleClick(newest);
  }
}

void GTouchStack::PushTouchEnd(const engine::Vec2& point) {
  const GTouchData& newest = m_aTouchData[0];
  const float now = gm::Timer::CurrentTime();
  const vq::Vector3 screenPoint(point.x, point.y, 0.0f);
  if (now - newest.m_fTime < kLongTouchTime) return;
  if (Distance(screenPoint, newest.m_vScreenPos) >= kLongTouchDistance) return;
  // A long touch carries the point and the time of lifting, not those of its start.
  GTouchData touch;
  touch.m_vScreenPos = screenPoint;
  touch.m_fTime = now;
  _LongTouch(touch);
}

void GTouchStack::_updateTimer(gm::Timer::sTimerInfo&) {
  ++m_nTick;
  // Equality makes one arming fire once. Before any touch both ticks are 0, so at tick 6 the
  // double-click test below returns and no click comes out of the empty history.
  if (m_nTick - m_nSingleTick != kSingleDelayTicks) return;
  // A double click inside the waiting window took the touch over.
  if (m_nDoubleTick >= m_nSingleTick && m_nDoubleTick <= m_nSingleTick + kSingleDelayTicks) return;
  LOGI("SIGLE DELAY AFFECT %d", m_nTick);
  _SingleClick(m_aTouchData[0]);
}

// Works on its own copy of the touch, so a handler that causes new touches to be recorded cannot
// change the click being dispatched.
void GTouchStack::_SingleClick(GTouchData data) {
  LOGI("SINGLE CLICK %d", m_nSingleTick);
  m_nSingleConsumed = 0;
  int taken = 0;
  for (int key : SpriteKeys()) {
    CSprite* sprite = SpriteAt(key);
    if (sprite && !sprite->isDieFraming() && sprite->on_singleclick(data) != 0) ++taken;
  }
  // The hero gets a move target only when no sprite returned non-zero; the stage hears of the
  // click either way.
  if (taken == 0) TSingleton<CSPCEngine>::Instance()->OnMoveToMapPoint(data.m_vMapPos);
  if (GStage* stage = RunningStage()) stage->on_singleclick(data);
}

void GTouchStack::_DoubleClick(GTouchData data) {
  LOGI("DOUBLE CLICK %d", m_nDoubleTick);
  m_nDoubleConsumed = 0;
  for (int key : SpriteKeys()) {
    CSprite* sprite = SpriteAt(key);
    if (sprite && !sprite->isDieFraming()) sprite->on_doubleclick(data);
  }
  if (GStage* stage = RunningStage()) stage->on_doubleclick(data);
}

void GTouchStack::_LongTouch(GTouchData data) {
  m_nLongConsumed = 0;
  for (int key : SpriteKeys()) {
    CSprite* sprite = SpriteAt(key);
    if (sprite && !sprite->isDieFraming()) sprite->on_longtouchclick(data);
  }
  if (GStage* stage = RunningStage()) stage->on_longtouchclick(data);
}
