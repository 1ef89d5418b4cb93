#pragma once
// The gas bottle (subkind 50): a buoyant bottle under a poison-gas plume. It follows its body only
// up and down, is pushed sideways every 30 frames until an obstruction stops it, and presses the
// current switches it comes near. It neither attacks nor can be caught.

#include "Classes/Sprite/CMonsterSpriteBasic.h"

class ParticlesEffectNode;

class CMonsterGasBottle : public CMonsterSpriteBasic {
 public:
  static const char* const kGasEffect;  // "Poisongas.plist"
  static const int kPushFrames = 30;
  static constexpr float kGasOffsetY = 40.0f;

  CMonsterGasBottle(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterGasBottle() override;

  // The base teardown, then the plume.
  void destroy() override;
  // The base frame, then the plume follows and, every 30th frame, the pushes.
  int logic_frame() override;
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_born(int, int, float x, float y) override;
  int on_attack() override;
  int on_ai_move() override;
  // Onto the body's height, keeping its own x; a blocked step stops the body for good.
  int on_ai_move_b2world() override;

  int on_ai_check_netcatch();
  int on_ai_check_attack();

  ParticlesEffectNode* m_pGasNode = nullptr;  // owned

 private:
  void _releaseGas();
};
