#pragma once
// The transfer points, every sprite of kind 8. Subkind 6 is the goal: once the hero is past it and
// the running stage's target is met, the stage ends in success. Subkind 7 is a teleporter: when the
// hero passes it while it is armed, the hero is sent to the other transfer points of its
// A_ObjectGroup. A teleporter arms itself in every frame the hero is not past it.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CTransmitSpriteBasic : public CNPCSpriteBasic {
 public:
  static constexpr float kActiveRadius = 100.0f;  // not read: the test is "hero to the right"

  CTransmitSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CTransmitSpriteBasic() override;

  // The goal's finish, or the teleport; only with a property (a line naming a known template).
  int on_ai() override;
  // The base birth, then "action" and "looks".
  int on_born(int, int, float x, float y) override;
  // The hero's x strictly greater than the object's; y plays no part.
  bool isActive() override;

  int m_nKey = 0;         // the line's Value0 as a number, set by the engine centre; nothing reads it
  bool m_bArmed = false;  // a teleporter fires only while armed

 private:
  // Sends the hero to every other transfer point of the group, in list order.
  void _teleport();
};
