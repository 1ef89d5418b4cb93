#pragma once
// The state hooks the fish and the walkers share, and the close strike of walkers and biters. Each refuses
// (answers 0) while the monster is dying, and a state with a countdown also while its countdown runs;
// otherwise it answers 1.

#include "Classes/Sprite/CSprite.h"

namespace MonsterStates {

inline bool Dying(const CSprite& monster) {
  return monster.m_nStatus == STATUS_DIE || monster.m_frameDie.running();
}

// A move or an attack: the state and its countdown.
int Begin(CSprite& monster, int status, vq::DFrame& countdown);
// A hit, unless already hurt: restarts the hurt countdown.
int Hurt(CSprite& monster);
// The end of a move, an attack or a hurt: back to standing.
int Stand(CSprite& monster);
// The birth's fade-in, shown from its first frame.
int FadeIn(CSprite& monster);
// The death: its countdown starts, the damage numbers and the bars go.
int BeginDeath(CSprite& monster);
// The death's fade-out.
int FadeOut(CSprite& monster);
// Counted as a kill, off the monster list, deleted by the factory.
int EndDeath(CSprite& monster);
// A close strike of the striker on the target: a protection (buffer 4) takes it instead and is used
// up, with its sound and its effect at the striker; otherwise the hit flash and the hurt.
void Strike(CSprite& striker, CSprite& target);

}  // namespace MonsterStates
