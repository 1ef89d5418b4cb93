#pragma once
// Test actors: any sprite class with its pure hooks answering 0, so a test overrides only what it
// watches. The real actor classes come with their own families.

#include "Classes/Sprite/CSprite.h"

namespace testsupport {

template <class Base>
class SpriteHooks : public Base {
 public:
  using Base::Base;
  using CSprite::on_hurt;
  int on_ai() override { return 0; }
  int on_b2begincontact(Contact) override { return 0; }
  int on_b2endcontact(Contact) override { return 0; }
  int on_born_logic() override { return 0; }
  int on_born_end() override { return 0; }
  int on_die() override { return 0; }
  int on_die_logic() override { return 0; }
  int on_die_end() override { return 0; }
  int on_move() override { return 0; }
  int on_move_end() override { return 0; }
  int on_attack() override { return 0; }
  int on_attack_end() override { return 0; }
  int on_hurt() override { return 0; }
  int on_hurt_end() override { return 0; }
};

}  // namespace testsupport
