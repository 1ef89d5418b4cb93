#pragma once
// The base of every receiver of game events. A handler registers itself by event id or name and
// gets ProcessEvent for each dispatched event of those ids.

#include <cstddef>

#include "core/gmArray.h"
#include "core/gmGameEvent.h"
#include "core/gmString.h"

namespace gm {

class GameEventHandler {
 public:
  GameEventHandler() = default;
  // Unregisters from every id and blanks its registrations at once, so it is never called again,
  // not even by a dispatch that is running right now.
  virtual ~GameEventHandler();
  GameEventHandler(const GameEventHandler&) = delete;
  GameEventHandler& operator=(const GameEventHandler&) = delete;

  // No check for an earlier registration: registering twice means seeing each event twice.
  virtual bool Register(int id);
  virtual bool Register(const TStringBase<char>& name);
  // Takes effect at the next event tick; drops one occurrence of id from the list.
  virtual bool Unregister(int id);
  virtual bool Unregister(const TStringBase<char>& name);
  // The receiver's reaction to one event.
  virtual void ProcessEvent(GameEvent& event) = 0;

  // The delegate the handler registers: itself with ProcessEvent.
  GameEventSystem::Handler GetDelegate() {
    return GameEventSystem::Handler::FromMethod<GameEventHandler, &GameEventHandler::ProcessEvent>(this);
  }
  const TArray<int, true, true, 8>& GetRegisteredIDs() const { return m_vecEventIDs; }

 private:
  TArray<int, true, true, 8> m_vecEventIDs;
};

}  // namespace gm
