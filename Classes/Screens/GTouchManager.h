#pragma once
// The battle touch layer (battle scene, z 1): it sees every touch first (priority -2, never
// swallowing) and feeds the click recogniser. Its static pointer is declared but never set, so the
// calls that go through it do not happen.

#include "Classes/Screens/GLayer.h"

class GTouchManager : public GLayer {
 public:
  static constexpr int kTouchPriority = -2;

  // Stays null.
  static GTouchManager* sme;

  GTouchManager();
  ~GTouchManager() override;

  // Touches make no clicks while the result panel or a message box shows.
  static bool IsTouchValid();

  // Enables touch and logs "GTouchManager create".
  bool init() override;
  // The base resume, then the touch handler registers again.
  void resume() override;

  // Hands the touch to the click recogniser; clicks are decided there, on the start of a touch and
  // by its timer, so moves and ends are taken and left alone.
  bool onTouchBegan(engine::Touch* touch) override;
};
