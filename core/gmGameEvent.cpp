/*
 * Keeps a table of event definitions indexed by id, with a map from name to entry, and routes each
 * posted event to the handlers stored in its entry. Initialize must come first, then DefineEvent,
 * since registering and posting fail for entries that can't be found. Posting only queues;
 * handlers run from Tick on the thread that calls it. Queued events, pending removals and the name
 * map all hold raw pointers into the table, so they are emptied whenever it is replaced.
 */
#include "core/gmGameEvent.h"

#include <functional>

#include "core/gmInbox.h"
#include "core/gmTimer.h"
#include "engine/log/Log.h"

namespace gm {

bool GameEventSystem::ms_bAlive = false;

GameEventSystem::GameEventSystem() {
  ms_bAlive = true;
}

GameEventSystem::~GameEventSystem() {
  Destory();
  ms_bAlive = false;
}

void GameEventSystem::Initialize(int count) {
  if (m_pTable) Destory();
  if (count < 0) count = 0;
  m_pTable.reset(new GameEventDefine[count]);
  m_iTableSize = count;
  // Stamps start at 0, and the tick stamp is raised before its first use, so a new entry does not
  // look already dispatched.
  m_SeenInTick.assign(static_cast<size_t>(count), 0u);
}

bool GameEventSystem::DefineEvent(int id, const TStringBase<char>& name, bool delayed) {
  if (id < 0 || id >= m_iTableSize) return false;
  // Defining an id again keeps the handlers already registered in its entry.
  GameEventDefine& define = m_pTable[id];
  define.id = id;
  define.name = name;
  define.delayed = delayed;
  m_NameMap[name] = &define;
  return true;
}

GameEventDefine* GameEventSystem::GetEventDefine(int id) const {
  // An undefined slot above 0 still holds id 0 and so fails the last test: slot 5 gives 0 != 5 and
  // returns null.
  if (id < 0 || id >= m_iTableSize || m_pTable[id].id != id) return nullptr;
  return &m_pTable[id];
}

GameEventDefine* GameEventSystem::_FindByName(const TStringBase<char>& name) const {
  auto it = m_NameMap.find(name);
  return it == m_NameMap.end() ? nullptr : it->second;
}

bool GameEventSystem::_Register(GameEventDefine* define, const Handler& handler) {
  if (!define) return false;
  // Duplicates are kept, so a handler registered twice is called twice per event.
  define->handlers.push_back(handler);
  define->handlerCount = define->handlers.count();
  return true;
}

bool GameEventSystem::_Unregister(GameEventDefine* define, const Handler& handler) {
  if (!define) return false;
  // Erasing here could shift the list under a dispatch that is walking it by index. Until the next
  // tick the handler is still called and IsRegistered still finds it.
  m_PendingRemovals.push_back(sPendingRemoval{define, handler});
  return true;
}

bool GameEventSystem::RegisterHandler(int id, const Handler& handler) {
  return _Register(GetEventDefine(id), handler);
}

bool GameEventSystem::RegisterHandler(const TStringBase<char>& name, const Handler& handler) {
  return _Register(_FindByName(name), handler);
}

bool GameEventSystem::UnregisterHandler(int id, const Handler& handler) {
  return _Unregister(GetEventDefine(id), handler);
}

bool GameEventSystem::UnregisterHandler(const TStringBase<char>& name, const Handler& handler) {
  return _Unregister(_FindByName(name), handler);
}

bool GameEventSystem::IsRegistered(int id, const Handler& handler) const {
  GameEventDefine* define = GetEventDefine(id);
  return define && define->handlers.contains(handler);
}

TStringBase<char> GameEventSystem::GetEventName(int id) const {
  GameEventDefine* define = GetEventDefine(id);
  return define ? define->name : TStringBase<char>();
}

int GameEventSystem::GetEventID(const TStringBase<char>& name) const {
  GameEventDefine* define = _FindByName(name);
  return define ? define->id : -1;
}

bool GameEventSystem::PostEvent(const GameEvent& event) {
  // Only entries of the live table: a pointer kept from an earlier table (the world was set up
  // again) or made elsewhere would be dispatched through freed or foreign handler lists.
  const GameEventDefine* first = m_pTable.get();
  // std::less orders pointers even when they belong to different arrays, which the built-in < does
  // not promise.
  std::less<const GameEventDefine*> before;
  // The range tests come before the id is read, so a stale pointer outside the table is never
  // dereferenced.
  if (!event.define || before(event.define, first) || !before(event.define, first + m_iTableSize) ||
      event.define->id != event.define - first) {
    return false;
  }
  (event.define->delayed ? m_DelayedQueue : m_ImmediateQueue).push_back(event);
  return true;
}

bool GameEventSystem::PostEvent(int id) {
  GameEvent event;
  event.define = GetEventDefine(id);
  return PostEvent(event);
}

bool GameEventSystem::PostEventByName(const TStringBase<char>& name, const TStringBase<char>& parameter) {
  GameEvent event;
  // An unknown name leaves define null, which PostEvent rejects.
  event.define = _FindByName(name);
  event.source = eGameEventFromPlatform;
  event.parameters.push_back(parameter);
  return PostEvent(event);
}

void GameEventSystem::PostEventByNameFromAnyThread(const std::string& name, const std::string& parameter) {
  // The lambda captures copies of both strings, because it may run after the caller's are gone.
  Inbox::Instance().Post([name, parameter] {
    if (!IsAlive()) return;
    TSingleton<GameEventSystem>::Instance()->PostEventByName(name.c_str(), parameter.c_str());
  });
}

void GameEventSystem::Tick() {
  // Removals go first, so a handler unregistered since the last tick gets none of this tick's
  // events.
  _DoRemoveHandler();
  _ProcessEvents();
}

void GameEventSystem::_DoRemoveHandler() {
  for (const sPendingRemoval& removal : m_PendingRemovals) {
    // Takes out every equal copy, including one registered after the removal was requested.
    while (removal.define->handlers.erase(removal.handler)) {
    }
    removal.define->handlerCount = removal.define->handlers.count();
  }
  m_PendingRemovals.clear();
}

void GameEventSystem::_ProcessEvents() {
  const double now = Timer::CurrentSeconds();
  // The first tick only starts the clock: if it comes at 10.0 s, a delayed event already waiting
  // leaves at the first tick from 12.0 s on.
  if (!m_bDelayedClockStarted) {
    m_bDelayedClockStarted = true;
    m_dLastDelayedDispatch = now;
  }
  if (!m_DelayedQueue.empty() && now - m_dLastDelayedDispatch >= kDelayedInterval) {
    // Restarting from now, not from the due time, keeps a late tick from releasing a backlog in
    // quick succession.
    m_dLastDelayedDispatch = now;
    _DispatchEvent(m_DelayedQueue.front());
    // Popped only after the dispatch, because the handlers hold a reference to the event inside
    // its node.
    m_DelayedQueue.pop_front();
  }

  // Handlers may post more: new events join the end and are reached in this same walk.
  ++m_uTickStamp;
  // The end is the sentinel, which stays put while events are appended. A handler that answers
  // each immediate event with another keeps this loop from ending.
  for (auto it = m_ImmediateQueue.begin(); it != m_ImmediateQueue.end(); ++it) {
    GameEvent& event = *it;
    unsigned& seen = m_SeenInTick[static_cast<size_t>(event.define - m_pTable.get())];
    // A repeat is only logged; it is dispatched like the first.
    if (seen == m_uTickStamp) LOGI("Event %s multipushed \n", event.define->name.c_str());
    seen = m_uTickStamp;
    _DispatchEvent(event);
  }
  m_ImmediateQueue.clear();
}

void GameEventSystem::_DispatchEvent(GameEvent& event) {
  TArray<Handler, true, true, 8>& handlers = event.define->handlers;
  // By index and by copy: a handler registered meanwhile is appended and still called here.
  for (int i = 0; i < handlers.count(); ++i) {
    Handler handler = handlers[i];
    if (handler.hasStub()) handler(event);
  }
}

void GameEventSystem::_ForgetHandler(const Handler& handler) {
  for (int id = 0; id < m_iTableSize; ++id) {
    GameEventDefine& define = m_pTable[id];
    bool blanked = false;
    for (Handler& h : define.handlers) {
      if (h == handler) {
        // An empty delegate keeps the other handlers at their indexes and has no stub, so
        // _DispatchEvent passes over it.
        h = Handler();
        blanked = true;
      }
    }
    // The blanks themselves go at the next tick.
    if (blanked) m_PendingRemovals.push_back(sPendingRemoval{&define, Handler()});
  }
}

void GameEventSystem::_ClearEvent() {
  m_DelayedQueue.clear();
  m_ImmediateQueue.clear();
}

void GameEventSystem::Destory() {
  _ClearEvent();
  m_PendingRemovals.clear();
  m_NameMap.clear();
  m_pTable.reset();
  m_iTableSize = 0;
  m_SeenInTick.clear();
  // The next table's first tick starts a fresh two-second wait.
  m_bDelayedClockStarted = false;
}

}  // namespace gm
