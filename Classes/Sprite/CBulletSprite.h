#pragma once
// The bullet (kind 9, subkind 41), the one shot of every shooter: a small bouncing physics circle
// that falls, turns its model along its flight, dies when it touches a monster or hazard of another
// camp or when its life runs out, and fades out for 10 frames before it deletes itself. It deals no
// damage itself: whoever it touches reads its camp and attack value.

#include <box2d/box2d.h>

#include "Classes/Sprite/CSprite.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmString.h"

class CBulletSprite : public CSprite {
 public:
  static constexpr int kLifeWithTemplate = 30;  // frames of flight
  static constexpr int kLifePeriod = 45;        // the period without a template (none remaining)
  static constexpr int kDiePeriod = 10;         // fade-out frames before the deletion
  static constexpr float kSize = 10.0f;         // pixels
  static constexpr float kAimedSpeed = 10.0f;   // the throw of the aimed form

  CBulletSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CBulletSprite() override;

  // Births the bullet at (x, y) and throws it: v acts as a force for the next step and as an
  // impulse at once.
  void fireTarget(float x, float y, CSprite* target, b2Vec2 v);
  // The same, thrown at kAimedSpeed toward the target.
  void fireTarget(float x, float y, CSprite* target);
  void setAttackTarget(CSprite* target) { m_pAttackTarget = target; }
  void Move(int dx);
  // x += facing; nothing calls it.
  void on_ai_move();
  // Follows the body and turns the model along the motion.
  void on_ai_move_b2world();

  // The proximity hit of the shots that had no bodies: the first listed, visible, living sprite of
  // the shooter's target kind (camp 2: the hero; camp 1: monsters) within reach is hurt by it.
  // Answers whether one was hit. Nothing in the game calls it any more.
  static bool HitFirstSpriteInReach(CSprite* shot);
  // The death of a shot or an effect: status die, the die countdown, the pending numbers and the
  // bars put away. 0 when it is dead already.
  static int BeginDeath(CSprite* sprite);
  // While the die countdown runs: one frame of it, and at its end on_die_end, after which the
  // sprite may be gone. Answers whether the sprite was dying.
  static bool StepDeath(CSprite* sprite);

  void destroy() override;
  int logic_frame() override;
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override;
  int on_born_end() override { return 1; }
  int on_die() override;
  int on_die_logic() override;
  int on_die_end() override;
  int on_move() override { return 1; }
  int on_move_end() override { return 1; }
  int on_attack() override { return 1; }
  int on_attack_end() override { return 1; }
  using CSprite::on_hurt;
  int on_hurt() override { return 1; }
  int on_hurt_end() override { return 1; }

  vq::DFrame m_frameLife;
  int m_nAttack = 0;  // the shooter's attack; the victim's on_hurt takes it minus its defence
  CSprite* m_pAttackTarget = nullptr;  // kept only

 private:
  void _makeBody();
};

// The one way to make a shot: from the monster template whose English name is name, which must be
// a bullet template (kind 9, subkind 41). The bullet joins the engine centre's bullet list unborn at
// (0, 0); the caller fires it. Null, with a log line, for an unknown name or another kind of template.
CBulletSprite* createAttackSpriteByTemplateName(const gm::TStringBase<char>& name);
