#pragma once
// The base of the game's top-level states and the machine that switches between them. A switch is
// requested by id and completes in two phases: the state to enter and the state to leave are asked
// every frame until both agree; only then does the old state leave and the new one enter.

#include <cstddef>

#include "core/gmArray.h"
#include "core/gmInput.h"

namespace gm {

class GameState {
 public:
  // Registers the state.
  GameState();
  // Removes the state from the registry (and from the machine, should it still be in use).
  virtual ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  virtual int GetID() = 0;
  virtual const char* GetName() = 0;
  // Asked every frame while this state waits to be entered; true agrees.
  virtual bool TryEnterState(GameState* from) { return true; }
  // Asked every frame while this state waits to be left; true agrees.
  virtual bool TryLeaveState(GameState* to) { return true; }
  // Called when this state becomes current.
  virtual void OnEnterState(GameState* from) {}
  // Called when this state stops being current.
  virtual void OnLeaveState(GameState* to) {}
  // True while this state still has to agree to be left.
  virtual bool IsLeavingState() { return ms_pTryLeaveState == this; }
  // True while this state still has to agree to be entered.
  virtual bool IsEnteringState() { return ms_pTryEnterState == this; }
  // Called by ActiveState() and DeactiveState() on the current state.
  virtual void OnClientActived() {}
  virtual void OnClientDeactived() {}
  // Called each frame while this state is current and no switch is pending.
  virtual void Tick() {}
  virtual void HandleInputMessage(const Input::Message& message) {}

  // The first registered state with that id, or null.
  static GameState* GetState(int id);
  static GameState* GetCurrentState() { return ms_pCurrentState; }
  static bool IsStateChanging() { return ms_pTryEnterState != nullptr || ms_pTryLeaveState != nullptr; }
  // False for an unknown id, the current state, or while a switch is pending (unless exiting).
  static bool SetCurrentState(int id);
  // One frame of the machine; the world's tick calls it.
  static void _TickFrame();
  static void ActiveState();
  static void DeactiveState();
  // Deletes every registered state, newest first.
  static void Destory();

 private:
  static TArray<GameState*, true, true, 8> ms_vecGameStates;
  static GameState* ms_pCurrentState;
  static GameState* ms_pNextState;
  static GameState* ms_pTryEnterState;
  static GameState* ms_pTryLeaveState;
  // The state being entered while the hooks of a completing switch run.
  static GameState* ms_pCompletingState;
};

}  // namespace gm
