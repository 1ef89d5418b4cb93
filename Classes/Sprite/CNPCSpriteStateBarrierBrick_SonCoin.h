#pragma once
// A coin: collected when the hero comes within 80 pixels, once its 25-frame pickup delay has run
// out; each adds one to the stage's "StageStepsCurStage". The tile scan's coins (1021) stay at the
// height where they appeared, a coin brick's coins (1022) fall; neither drifts sideways. Far from the
// hero a coin is not drawn.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteStateBarrierBrick_SonCoin : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 80.0f;
  static constexpr int kRetriggerFrames = 30;
  static constexpr int kPickupDelay = 25;  // frames, the move countdown
  // Drawn only within half the larger side of the visible area plus this margin of the hero.
  static constexpr float kCullMargin = 100.0f;
  static const char* const kCoinSound;  // "data/res/sound/sample/pomblejump/coin.wav"

  CNPCSpriteStateBarrierBrick_SonCoin(long long id, int kind, int subkind, int extra,
                                      CEntityProperty* property);
  ~CNPCSpriteStateBarrierBrick_SonCoin() override;

  // The base step, then the far culling, the retrigger countdown and on_ai once more.
  int logic_frame() override;
  // The pickup, then the coin follows its body up and down only.
  int on_ai() override;
  // The base birth with the looks "enable", and the falling body.
  int on_born(int, int, float x, float y) override;
  // The pickup: the coin sound and one point, then the base dying. A coin already dying is not
  // counted again.
  int on_die() override;

  vq::DFrame m_frameTrigger;
  vq::Vector3 m_vHomePos;
};
