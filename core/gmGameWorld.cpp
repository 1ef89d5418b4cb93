/*
 * Drives the core services through one fixed frame order and keeps the pointer by which other code
 * finds the world. Tick runs queued calls first, then the timer and the state machine, so the
 * update hooks see a switch completed in the same frame; event dispatch, clean-up and input follow
 * them. The measured frame time goes last into a sliding average.
 */
#include "core/gmGameWorld.h"

#include "core/gmGameEvent.h"
#include "core/gmGameState.h"
#include "core/gmInbox.h"
#include "core/gmSingleton.h"
#include "core/gmTimer.h"

namespace gm {

GameWorld* GameWorld::ms_pGame = nullptr;

namespace {

Timer* TimerService() {
  return TSingleton<Timer>::Instance();
}
GameEventSystem* Events() {
  return TSingleton<GameEventSystem>::Instance();
}

struct sStandardEvent {
  int id;
  const char* name;
};

// Pairs each id with its own name as text, so that handlers can register for these events by name
// as well as by id.
const sStandardEvent kStandardEvents[] = {
    {GE_GAME_INITED, "GE_GAME_INITED"},
    {GE_GAME_EXIT, "GE_GAME_EXIT"},
    {GE_GAME_STATE_CHANGE_BEGIN, "GE_GAME_STATE_CHANGE_BEGIN"},
    {GE_GAME_STATE_CHANGE_END, "GE_GAME_STATE_CHANGE_END"},
    {GE_GAME_TICK, "GE_GAME_TICK"},
    {GE_SCENE_BEGIN_TRANS, "GE_SCENE_BEGIN_TRANS"},
    {GE_SCENE_END_TRANS, "GE_SCENE_END_TRANS"},
    {GE_SCENE_ON_TRANS, "GE_SCENE_ON_TRANS"},
    {GE_SCRIPT_LOADED, "GE_SCRIPT_LOADED"},
    {GE_SCRIPT_UNLOADED, "GE_SCRIPT_UNLOADED"},
    {GE_SCRIPT_RELOADED, "GE_SCRIPT_RELOADED"},
    {GE_VARIABLE_CHANGED, "GE_VARIABLE_CHANGED"},
    {GE_GUI_WINDOW_SHOWN, "GE_GUI_WINDOW_SHOWN"},
    {GE_GUI_WINDOW_HIDDEN, "GE_GUI_WINDOW_HIDDEN"},
};

}  // namespace

GameWorld::GameWorld() {
  ms_pGame = this;
}

GameWorld::~GameWorld() {
  // The most recently built world holds the pointer; destroying an older one must not clear it.
  if (ms_pGame == this) ms_pGame = nullptr;
}

bool GameWorld::Initialize(int argc, char** argv) {
  TimerService()->Initialize();
  return true;
}

void GameWorld::Destory() {
  GameState::Destory();
  Events()->Destory();
  TimerService()->Destory();
}

void GameWorld::Tick() {
  // Calls from the Java side's threads join the frame here, before anything else runs.
  Inbox::Instance().Drain();

  TimerService()->Tick();
  GameState::_TickFrame();

  _StartupNewGO();
  _Update();
  _FixedUpdate();
  _LateUpdate();

  Events()->Tick();
  _CleanupDestoryGO();
  TSingleton<Input>::Instance()->Tick();

  _CalcFps(TimerService()->GetDeltaTime() * TimerService()->GetRate());
}

bool GameWorld::IsLanguageEnglish() {
  return m_Setting.GetValueInt("Language", 0) == 0;
}

void GameWorld::_SetupEventSystem(int count) {
  // The table has to be sized before events are defined in it.
  Events()->Initialize(count);
  for (const sStandardEvent& e : kStandardEvents) Events()->DefineEvent(e.id, e.name, false);
}

void GameWorld::_LogicHandleInputMessage(const Input::Message& message) {
  // With no current state the message is dropped. While a switch is pending, the old state still
  // receives it.
  if (GameState* state = GameState::GetCurrentState()) state->HandleInputMessage(message);
}

float GameWorld::_CalcFps(float frameSeconds) {
  m_FrameTimes.push_back(frameSeconds);
  // The 61st time pushes out the oldest. Before the window is full, the average covers the frames
  // so far.
  if (m_FrameTimes.count() > kFpsFrames) m_FrameTimes.pop_front();
  float sum = 0.0f;
  // Summed afresh each frame, so rounding errors do not build up. Sixty frames of 0.02 s sum to
  // 1.2 s and give 50 frames per second.
  for (float t : m_FrameTimes) sum += t;
  // Paused frames measure 0: no figure rather than a division by zero.
  m_fFps = sum > 0.0f ? m_FrameTimes.count() / sum : 0.0f;
  return m_fFps;
}

}  // namespace gm
