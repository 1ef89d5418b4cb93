#pragma once
// The base of the game's states: a count of entries and ticks, and the timed agreement of the
// two-phase switch (each state agrees only once its delay has passed; every game state uses 0).

#include "core/gmGameState.h"

namespace engine {
class Scene;
}

// The ids of the game's states.
enum EQZGameStateID {
  EGS_Splash = 0,
  EGS_Loading = 2,
  EGS_Main = 3,
  EGS_Battle = 4,
  EGS_Repair = 8,
};

class QZGameState : public gm::GameState {
 public:
  QZGameState();
  ~QZGameState() override;

  // Agree once the enter (leave) delay has passed on the core timer.
  bool TryEnterState(gm::GameState* previous) override;
  bool TryLeaveState(gm::GameState* next) override;
  // Enter count + 1, tick count 0.
  void OnEnterState(gm::GameState* previous) override;
  // Tick count + 1.
  void Tick() override;
  virtual void SetChangeStateTime(float enterDelay, float leaveDelay);
  virtual void GetChangeStateTime(float& enterDelay, float& leaveDelay);

  int GetEnterCount() const { return m_iEnterCount; }
  int GetTickCount() const { return m_iTickCount; }
  // Whether this state has made a scene yet.
  bool HasMadeScene() const { return m_pScene != nullptr; }

  // Set once the splash state has handed the director its first scene.
  static bool m_bSceneRun;

 protected:
  // The core timer's frame delta times its rate, in seconds.
  static float _FrameSeconds();
  // The waiting agreement: adds a frame to the elapsed time until delay is reached.
  bool _WaitFor(float delay);
  // Hides the overlay singleton T, when it exists, and shows it again when it was visible.
  template <class T>
  static void _ReapplyVisibility() {
    T* layer = T::sme;
    if (!layer) return;
    bool visible = layer->isVisible();
    layer->hide();
    if (visible) layer->show();
  }

  // The scene this state last made. Only asked whether there is one: the director owns it.
  engine::Scene* m_pScene = nullptr;
  int m_iEnterCount = 0;
  int m_iTickCount = 0;
  float m_fEnterDelay = 0.0f;
  float m_fLeaveDelay = 0.0f;
  float m_fElapsed = 0.0f;
};
