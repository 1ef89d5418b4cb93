#pragma once
// The on-screen joystick: a thumb over a background, taking single touches while started. Nothing
// in the game creates one, so sme stays null and its users, which test it first, do nothing.

#include "engine/nodes/Layer.h"

class HRocker : public engine::Layer {
 public:
  // Touch priority while started.
  static constexpr int kTouchPriority = -1;

  // The live joystick, or null.
  static HRocker* sme;

  HRocker();
  ~HRocker() override;

  bool init() override;
  // Hides the thumb and the background and stops taking touches.
  void stopRocker();
  // Shows them and takes single touches (priority -1), swallowing them when swallow is set.
  void startRocker(bool swallow);

  bool IsStarted() const { return m_bStarted; }

 private:
  engine::Node* m_pThumb = nullptr;
  engine::Node* m_pBackground = nullptr;
  bool m_bStarted = false;
};
