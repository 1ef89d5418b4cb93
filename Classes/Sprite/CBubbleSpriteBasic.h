#pragma once
// A bubble that can shake and then fall a set distance under gravity. It follows the stage objects'
// pattern (fade-in and fade-out, countdowns, self-removal) and has its own list in the engine centre,
// stepped last. The factory has no kind for it, so the game never makes one.

#include "Classes/Sprite/CSprite.h"

class CBubbleSpriteBasic : public CSprite {
 public:
  static constexpr float kActiveRadius = 50.0f;  // not read
  static constexpr int kShakeFrames = 15;
  static constexpr int kFallFrames = 15;
  static constexpr float kFallDistance = 36.0f;  // pixels
  static constexpr float kSize = 64.0f;
  static const char* const kModelName;  // "bubble.2dm"

  CBubbleSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CBubbleSpriteBasic() override;

  // --- virtual operations of the base, in slot order ---

  // The stage objects' step, with the fall countdown after the hurt countdown and no cooldown.
  int logic_frame() override;
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // Placed, "stand" and "looks", the fade-in, and its falling box.
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override;
  int on_born_end() override;
  int on_die() override;
  int on_die_logic() override;
  // Off the bubble list and deleted.
  int on_die_end() override;
  int on_move() override;
  int on_move_end() override;
  int on_attack() override;
  int on_attack_end() override;
  int on_hurt() override;
  int on_hurt_end() override;
  using CSprite::on_hurt;

  // --- added virtual operations ---

  // Status 12, the shake played once.
  virtual int on_shake();
  virtual int on_shake_end();
  // A free fall of distance pixels over 15 frames from where the bubble is.
  virtual int on_fall(float distance);
  virtual int on_fall_end();
  virtual int on_fall_logic();

  void on_die_effect() {}
  void MoveBy(vq::Vector3 direction, bool alongDirection, bool towardHero);

  float m_fActiveRadius = kActiveRadius;
  vq::DFrame m_frameShake;  // started by on_shake, never counted down
  vq::DFrame m_frameFall;
  float m_fFallDistance = kFallDistance;
  vq::Vector3 m_vHomePos;  // where the fall started
};
