/*
 * Counts entries and ticks for the states and delays a switch until enough frame time has added
 * up. Entering and leaving share one elapsed-time field, which returns to zero on each agreement.
 */
#include "Classes/App/QZGameState.h"

#include "core/gmSingleton.h"
#include "core/gmTimer.h"

bool QZGameState::m_bSceneRun = false;

QZGameState::QZGameState() {}

QZGameState::~QZGameState() {}

float QZGameState::_FrameSeconds() {
  gm::Timer* timer = TSingleton<gm::Timer>::Instance();
  return timer->GetDeltaTime() * timer->GetRate();
}

// With a delay of 1.0 and frames of 0.4, three calls refuse (0.4, 0.8, 1.2) and the fourth agrees.
// A delay of 0 agrees on the first call.
bool QZGameState::_WaitFor(float delay) {
  if (m_fElapsed < delay) {
    m_fElapsed += _FrameSeconds();
    return false;
  }
  m_fElapsed = 0.0f;
  return true;
}

bool QZGameState::TryEnterState(gm::GameState*) {
  return _WaitFor(m_fEnterDelay);
}

bool QZGameState::TryLeaveState(gm::GameState*) {
  return _WaitFor(m_fLeaveDelay);
}

void QZGameState::OnEnterState(gm::GameState*) {
  ++m_iEnterCount;
  m_iTickCount = 0;
}

void QZGameState::Tick() {
  ++m_iTickCount;
}

void QZGameState::SetChangeStateTime(float enterDelay, float leaveDelay) {
  m_fEnterDelay = enterDelay;
  m_fLeaveDelay = leaveDelay;
}

void QZGameState::GetChangeStateTime(float& enterDelay, float& leaveDelay) {
  enterDelay = m_fEnterDelay;
  leaveDelay = m_fLeaveDelay;
}
