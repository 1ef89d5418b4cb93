#pragma once
// A squid: walks the map cell by cell and inks the hero in range at most every 120 frames; an inked
// hero's moves run mirrored.

#include "Classes/Sprite/CMonsterSceneSpriteBasic.h"

class CMonsterSceneWuZei : public CMonsterSceneSpriteBasic {
 public:
  CMonsterSceneWuZei(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneWuZei() override;

  // Inks the hero when it is near, then walks one grid step. 0 without a hero.
  int on_ai() override;
  // The base attack, then the sound, the ink on the squid and the hero, and the hero's buffer 2.
  int on_attack() override;
  int on_ai_move_b2world() override { return 0; }

  // Only the hero draws ink.
  int on_ai_check_attack();
};
