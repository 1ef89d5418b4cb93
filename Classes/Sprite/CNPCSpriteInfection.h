#pragma once
// A carried object: when the hero comes within 30 pixels of its home, the hero picks it up and
// carries it for a set time (Value0 seconds, else 200 frames), drawn at 0.7 of its size. While it is
// carried, the hero is stopped only by the obstruct layers both their lines select. When the time
// is up it goes back home. An object that dies or goes away while carried lets go of the hero first,
// so the hero never holds a deleted object.

#include "Classes/Sprite/CNPCSpriteBasic.h"

class CNPCSpriteInfection : public CNPCSpriteBasic {
 public:
  static constexpr int kCarryFrames = 200;
  static constexpr float kCarriedScale = 0.7f;
  static const char* const kPickUpSound;  // "data/res/sound/sample/Switch.mp3"

  CNPCSpriteInfection(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteInfection() override;

  // Lets go of the hero, then the base teardown.
  void destroy() override;
  // The base step, then the carry: following the hero, and home at the end.
  int logic_frame() override;
  // The line; a positive Value0 sets the carry time in seconds.
  void setLineData(CLineData* line) override;
  // The pick-up when the hero is near home.
  int on_ai() override;
  int on_born(int, int, float x, float y) override;
  // The base dying; a carried object lets go of the hero.
  int on_die() override;
  // The hero within 30 of the home position (inclusive).
  bool isActive() override;

  // Picked up by the hero, unless already carried.
  void on_carry();
  // One carried frame: at the hero's position.
  void on_carry_logic();
  // Back home at its own size, and the hero lets go.
  void on_carry_end();

  vq::DFrame m_frameCarry;  // running while carried
  vq::Vector3 m_vHomePos;

 private:
  // Hears when the carrying hero goes away, so the object never calls a deleted hero.
  class CarrierWatch : public CSpriteGoneListener {
   public:
    explicit CarrierWatch(CNPCSpriteInfection* owner) : m_pOwner(owner) {}
    void OnSpriteGone(CSprite* sprite) override;

   private:
    CNPCSpriteInfection* m_pOwner;
  };

  // The countdown stopped and the hero told to let go, once.
  void _releaseCarrier();

  CSprite* m_pCarrier = nullptr;  // the hero that holds this object, while it does
  CarrierWatch m_watch{this};
};
