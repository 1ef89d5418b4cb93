/*
 * Keeps a receiver's own list of event ids in step with the shared event system, so that the
 * destructor can undo the registrations still held. The name overloads look up the id and end in
 * the id versions.
 */
#include "core/gmGameEventHandler.h"

#include "core/gmSingleton.h"

namespace gm {

namespace {
GameEventSystem* Events() {
  return TSingleton<GameEventSystem>::Instance();
}
}  // namespace

GameEventHandler::~GameEventHandler() {
  // At exit the event system may already be gone.
  if (GameEventSystem::IsAlive()) {
    for (int id : m_vecEventIDs) Events()->UnregisterHandler(id, GetDelegate());
    Events()->_ForgetHandler(GetDelegate());
  }
  m_vecEventIDs.clear();
}

bool GameEventHandler::Register(int id) {
  // The id is noted only once the event system accepts it; a refusal leaves the list unchanged.
  if (!Events()->RegisterHandler(id, GetDelegate())) return false;
  m_vecEventIDs.push_back(id);
  return true;
}

bool GameEventHandler::Register(const TStringBase<char>& name) {
  return Register(Events()->GetEventID(name));
}

bool GameEventHandler::Unregister(int id) {
  if (!Events()->UnregisterHandler(id, GetDelegate())) return false;
  m_vecEventIDs.erase(id);
  return true;
}

bool GameEventHandler::Unregister(const TStringBase<char>& name) {
  return Unregister(Events()->GetEventID(name));
}

}  // namespace gm
