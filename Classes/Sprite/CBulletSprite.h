#pragma once
// The bullet (kind 9, subkind 41). For now only what the damage rule reads: the attack value that
// its shooter writes into it. The flight, the life and the body come with the hero and the shooters.

#include "Classes/Sprite/CSprite.h"

class CBulletSprite : public CSprite {
 public:
  CBulletSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property)
      : CSprite(id, kind, subkind, extra, property) {}

  int m_nAttack = 0;  // the shooter's attack; the victim's on_hurt takes it minus its defence
};
