/*
 * Runs one state switch at a time through static pointers shared by all states. SetCurrentState
 * stores the target and the two states whose consent is outstanding; _TickFrame clears each
 * consent pointer as its state agrees and completes the switch when both are null. Until then the
 * current state gets no Tick.
 */
#include "core/gmGameState.h"

#include "core/gmApplication.h"
#include "core/gmGameWorld.h"

namespace gm {

TArray<GameState*, true, true, 8> GameState::ms_vecGameStates;
GameState* GameState::ms_pCurrentState = nullptr;
GameState* GameState::ms_pNextState = nullptr;
GameState* GameState::ms_pTryEnterState = nullptr;
GameState* GameState::ms_pTryLeaveState = nullptr;
GameState* GameState::ms_pCompletingState = nullptr;

GameState::GameState() {
  ms_vecGameStates.push_back(this);
}

GameState::~GameState() {
  ms_vecGameStates.erase(this);
  // A state deleted on its own must not stay behind in the machine.
  if (ms_pCurrentState == this) ms_pCurrentState = nullptr;
  if (ms_pNextState == this) ms_pNextState = nullptr;
  if (ms_pTryEnterState == this) ms_pTryEnterState = nullptr;
  if (ms_pTryLeaveState == this) ms_pTryLeaveState = nullptr;
  if (ms_pCompletingState == this) ms_pCompletingState = nullptr;
}

GameState* GameState::GetState(int id) {
  for (GameState* state : ms_vecGameStates) {
    if (state->GetID() == id) return state;
  }
  return nullptr;
}

bool GameState::SetCurrentState(int id) {
  Application* app = Application::Instance();
  // While the application exits, a new request may overwrite the pending one.
  if (IsStateChanging() && !(app && app->IsExiting())) return false;
  // During the hooks of a switch from A to B, ms_pCurrentState is still A. If B's OnEnterState
  // requests C, B must be the state to leave, and a request for B itself must fail.
  GameState* current = ms_pCompletingState ? ms_pCompletingState : ms_pCurrentState;
  GameState* state = GetState(id);
  if (!state || state == current) return false;
  ms_pNextState = state;
  ms_pTryEnterState = state;
  ms_pTryLeaveState = current;
  return true;
}

void GameState::_TickFrame() {
  if (IsStateChanging()) {
    // A state that has agreed is not asked again, even if the other one takes many more frames.
    // With no current state, only the entering one is asked.
    if (ms_pTryEnterState && ms_pTryEnterState->TryEnterState(ms_pCurrentState)) ms_pTryEnterState = nullptr;
    if (ms_pTryLeaveState && ms_pTryLeaveState->TryLeaveState(ms_pNextState)) ms_pTryLeaveState = nullptr;
  } else if (ms_pCurrentState) {
    ms_pCurrentState->Tick();
  }

  // Tested again after the questions, so a switch both sides accept at once completes in this
  // frame. The new state's first Tick comes in a later frame.
  if (ms_pNextState && !IsStateChanging()) {
    GameState* previous = ms_pCurrentState;
    GameState* next = ms_pNextState;
    // Cleared first, and the entering state stands in for the current one, so that a hook may
    // already request the following switch.
    ms_pNextState = nullptr;
    ms_pCompletingState = next;
    if (previous) previous->OnLeaveState(next);
    // Between the two hooks: the old state's input capture ends here, and one that OnEnterState
    // sets survives.
    if (GameWorld* world = GameWorld::Instance()) world->LogicReleaseInput();
    next->OnEnterState(previous);
    ms_pCompletingState = nullptr;
    ms_pCurrentState = next;
  }
}

void GameState::ActiveState() {
  if (ms_pCurrentState) ms_pCurrentState->OnClientActived();
}

void GameState::DeactiveState() {
  if (ms_pCurrentState) ms_pCurrentState->OnClientDeactived();
}

// The destructor takes each state out of the registry, which is what ends the loop.
void GameState::Destory() {
  while (!ms_vecGameStates.empty()) delete ms_vecGameStates.back();
  ms_pCurrentState = nullptr;
  ms_pNextState = nullptr;
  ms_pTryEnterState = nullptr;
  ms_pTryLeaveState = nullptr;
  ms_pCompletingState = nullptr;
}

}  // namespace gm
