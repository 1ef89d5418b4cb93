#pragma once
// A trigger zone: acts on the hero when the hero comes closer than 64 pixels. By subkind it fails
// the stage, throws the hero up like a spring, restarts the hero's speed boost or hands out thirty
// shots once; after each try it waits 10 frames. The tile scan adds a bullet-stock zone (1020) for
// each marked cell, with the cell's tile; zones from map objects have no tile.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteStateBarrier : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 100.0f;  // not read: the test is the strict 64 below
  static constexpr float kTouchDistance = 64.0f;
  static constexpr int kRetriggerFrames = 10;
  static constexpr int kBulletsPerStock = 30;
  static const char* const kEatSound;  // "data/res/sound/sample/eat.mp3"

  // What a zone does to the hero, by subkind.
  enum ZoneAction {
    ZONE_NOTHING,  // stone and de-boost: only the countdown restarts
    ZONE_FAIL,     // nail, worm, bomb, fire: the stage fails once its finish test holds
    ZONE_SPRING,   // the hero's spring jump
    ZONE_BOOST,    // the hero's speed boost restarts
    ZONE_BULLETS,  // thirty shots, once: the tile is hidden
  };
  static ZoneAction ActionOf(int subkind);

  CNPCSpriteStateBarrier(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteStateBarrier() override;

  // The base step, then the retrigger countdown and on_ai once more, so a zone without a template
  // acts too. Answers 1, or 0 when the base step ended the zone's life.
  int logic_frame() override;
  // Acts on the hero in reach unless the retrigger countdown runs.
  int on_ai() override;
  int on_born(int, int, float x, float y) override;
  // The hero closer than 64 pixels (strict).
  bool isActive() override;

  vq::DFrame m_frameTrigger;
};
