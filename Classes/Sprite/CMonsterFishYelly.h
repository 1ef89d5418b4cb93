#pragma once
// The jellyfish (subkind 20): a buoyant body that the jellyfish follows, pushed up every 30 frames,
// its vertical speed held inside a band, drifting back toward the middle of the map. It neither
// attacks nor can be caught.

#include "Classes/Sprite/CMonsterSpriteBasic.h"

class CMonsterFishYelly : public CMonsterSpriteBasic {
 public:
  static const int kPushFrames = 30;
  static constexpr float kMiddleSlack = 80.0f;  // pixels either side of the map's middle

  CMonsterFishYelly(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterFishYelly() override;

  // The base frame, then the pushes and the drift to the middle when the AI ran.
  int logic_frame() override;
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_born(int, int, float x, float y) override;
  int on_attack() override;
  int on_ai_move() override;
  // Halfway to the body's x, onto its height.
  int on_ai_move_b2world() override;

  // Kept from the fish it was made after; nothing reaches them.
  int on_ai_check_netcatch();
  int on_ai_check_attack();
};
