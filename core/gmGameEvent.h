#pragma once
// Numbered, named game events. Posted events wait in one of two queues and reach their handlers at
// the world's event tick: the immediate queue is dispatched whole every tick, the delayed one lets
// at most one event out every 2 seconds.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/gmArray.h"
#include "core/gmDelegate.h"
#include "core/gmFastList.h"
#include "core/gmSingleton.h"
#include "core/gmString.h"

namespace gm {

struct GameEvent;

// The core's own events; the game numbers its events from 15 on.
enum EGameEventID {
  GE_GAME_INITED = 0,
  GE_GAME_EXIT = 1,
  GE_GAME_STATE_CHANGE_BEGIN = 2,
  GE_GAME_STATE_CHANGE_END = 3,
  GE_GAME_TICK = 4,
  // 5 is never defined.
  GE_SCENE_BEGIN_TRANS = 6,
  GE_SCENE_END_TRANS = 7,
  GE_SCENE_ON_TRANS = 8,
  GE_SCRIPT_LOADED = 9,
  GE_SCRIPT_UNLOADED = 10,
  GE_SCRIPT_RELOADED = 11,
  GE_VARIABLE_CHANGED = 12,
  GE_GUI_WINDOW_SHOWN = 13,
  GE_GUI_WINDOW_HIDDEN = 14,
  GE_CORE_EVENT_COUNT = 15,
};

// Who posted an event.
enum EGameEventSource { eGameEventFromGame = 0, eGameEventFromPlatform = 1 };

// One entry of the event table.
struct GameEventDefine {
  int id = 0;  // 0 in a slot that was never defined
  TStringBase<char> name;
  bool delayed = false;
  TArray<TDelegate<GameEvent&>, true, true, 8> handlers;  // may hold equal delegates
  int handlerCount = 0;
};

// One posted event, handed by reference to every handler.
struct GameEvent {
  GameEventDefine* define = nullptr;
  int source = eGameEventFromGame;
  TArray<TStringBase<char>, true, true, 8> parameters;
};

class GameEventSystem {
 public:
  typedef TDelegate<GameEvent&> Handler;

  // Seconds between two dispatches of the delayed queue.
  static constexpr double kDelayedInterval = 2.0;

  GameEventSystem();
  ~GameEventSystem();
  GameEventSystem(const GameEventSystem&) = delete;
  GameEventSystem& operator=(const GameEventSystem&) = delete;

  // False once the exit-time destructor has run, so late handlers leave it alone.
  static bool IsAlive() { return ms_bAlive; }

  // A table of count undefined entries; an earlier table goes first.
  void Initialize(int count);
  // False for an id outside the table.
  bool DefineEvent(int id, const TStringBase<char>& name, bool delayed);
  bool RegisterHandler(int id, const Handler& handler);
  bool RegisterHandler(const TStringBase<char>& name, const Handler& handler);
  // The removal takes effect at the next event tick; true even when the handler is not registered.
  bool UnregisterHandler(int id, const Handler& handler);
  bool UnregisterHandler(const TStringBase<char>& name, const Handler& handler);
  bool IsRegistered(int id, const Handler& handler) const;
  // Empty text for an id outside the table or never defined.
  TStringBase<char> GetEventName(int id) const;
  // -1 for a name without a definition.
  int GetEventID(const TStringBase<char>& name) const;
  // The defined entry of id, or null.
  GameEventDefine* GetEventDefine(int id) const;
  int GetTableSize() const { return m_iTableSize; }

  // Appends a copy of event to the queue its definition chooses; false unless the definition is a
  // defined entry of the current table.
  bool PostEvent(const GameEvent& event);
  // Posts event id from the game's code: source 0, no parameters.
  bool PostEvent(int id);
  // Posts by name from the platform: source 1 and one parameter; an unknown name posts nothing.
  bool PostEventByName(const TStringBase<char>& name, const TStringBase<char>& parameter);
  // The same from any thread: handed to the frame thread through the inbox.
  static void PostEventByNameFromAnyThread(const std::string& name, const std::string& parameter);

  // Events waiting in each queue.
  int GetImmediateCount() const { return m_ImmediateQueue.count(); }
  int GetDelayedCount() const { return m_DelayedQueue.count(); }

  // Statistics are not kept.
  float GetProcessTime() const { return 0.0f; }
  float GetProcessMaxTime() const { return 0.0f; }
  float GetProcessAverageTime() const { return 0.0f; }
  int GetMessageCount() const { return 0; }
  int GetMessageMaxCount() const { return 0; }
  float GetMessageAverage() const { return 0.0f; }

  // Pending removals, then at most one delayed event, then every immediate event.
  void Tick();
  void _ClearEvent();
  void Destory();

  // Blanks every registration of handler in place, for a handler object that is going away:
  // a dispatch already walking a list then skips it.
  void _ForgetHandler(const Handler& handler);

 private:
  struct sPendingRemoval {
    GameEventDefine* define;
    Handler handler;
  };

  static bool ms_bAlive;

  GameEventDefine* _FindByName(const TStringBase<char>& name) const;
  bool _Register(GameEventDefine* define, const Handler& handler);
  bool _Unregister(GameEventDefine* define, const Handler& handler);
  void _DoRemoveHandler();
  void _ProcessEvents();
  void _DispatchEvent(GameEvent& event);

  TArray<sPendingRemoval, true, true, 8> m_PendingRemovals;
  TFastList<GameEvent, 20> m_DelayedQueue;
  TFastList<GameEvent, 20> m_ImmediateQueue;
  std::map<TStringBase<char>, GameEventDefine*> m_NameMap;
  std::unique_ptr<GameEventDefine[]> m_pTable;
  int m_iTableSize = 0;

  // Time of the last delayed dispatch, set at the first event tick.
  bool m_bDelayedClockStarted = false;
  double m_dLastDelayedDispatch = 0.0;
  // Per-entry stamp of the latest tick that dispatched it, to spot a repeat without allocating.
  std::vector<unsigned> m_SeenInTick;
  unsigned m_uTickStamp = 0;
};

}  // namespace gm
