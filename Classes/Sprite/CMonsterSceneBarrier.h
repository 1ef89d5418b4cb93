#pragma once
// A moving wall: walks back and forth along the route of its line, pushes the hero out of its way
// through the hero's guarded move, and crushes it (the stage is lost) when the push cannot be taken.
// Its shape is the line's mask, which also blocks the hero's own moves. A wall whose line gives no
// route or no mask stands inert and blocks nothing.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneBarrier : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneBarrier(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneBarrier() override;

  // Route and mask of the line, then the model named by Value0 ("#" or empty keeps the template's).
  void setLineData(CLineData* line) override;
  // Whether the wall's mask covers the map point (the hero's guarded move asks before every step).
  int isSpriteInMask(vq::Vector3 point) override;
  // Walk one route step, then push the hero the wall would reach there. 0 without a hero.
  int on_ai() override;
  // The base attack, then buffer 1 and a hit for every candidate in range (nothing calls it).
  int on_attack() override;
  // One step of at most 3 pixels along the route, turning at its ends; no obstruction test.
  int on_ai_move_route() override;

  // The hazard target rule, then the attack (nothing calls it).
  int on_ai_check_attack();

 private:
  // A wall without route or mask does nothing.
  bool _isInert() const;
};
