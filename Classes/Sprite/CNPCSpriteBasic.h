#pragma once
// The base of every stage object: the kind-5 objects (currents and their switches, carried and
// particle objects, trigger zones, bricks and coins) and the kind-8 goals and teleporters. It holds
// what they all share: camp 3, the template's model, the fade-in at birth and the fade-out at death,
// the per-frame step with its countdowns, self-removal at the end of dying, and the activation test
// each kind redefines and asks from its own on_ai. A kind-5 subkind without a class of its own is a
// plain CNPCSpriteBasic: it shows its model, fades in and stands.

#include "Classes/Sprite/CSprite.h"

class CCharacterSprite;
struct b2BodyDef;

class CNPCSpriteBasic : public CSprite {
 public:
  static constexpr float kActiveRadius = 30.0f;  // pixels
  static constexpr float kWidth = 10.0f;
  static constexpr float kHeight = 70.0f;

  CNPCSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CNPCSpriteBasic() override;

  // --- virtual operations of the base, in slot order ---

  // Called once per logic frame by the engine centre's NPC or transmit pass: the countdowns with
  // their hooks, then on_ai. Answers 1 when on_ai ran in this call.
  int logic_frame() override;
  // Called from the step each frame the object is past its first frame, has a property and is not
  // hurt. Nothing here.
  int on_ai() override;
  // Stage objects take no contacts of their own.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // Called by the engine centre after setLineData: placed, "stand" and "looks", facing right, and
  // the fade-in started.
  int on_born(int, int, float x, float y) override;
  // Each frame of the birth: alpha climbs to 1.
  int on_born_logic() override;
  int on_born_end() override;
  // Starts dying (status 6, the fade-out); refused while already dying. Also the script's "kill".
  int on_die() override;
  // Each frame of dying: alpha falls to 0.
  int on_die_logic() override;
  // The end of dying: off the engine centre's lists and deleted. Nothing may touch the object after.
  int on_die_end() override;
  // Status changes with their countdowns; refused while dying or while their own countdown runs.
  int on_move() override;
  int on_move_end() override;
  int on_attack() override;
  int on_attack_end() override;
  int on_hurt() override;
  int on_hurt_end() override;
  using CSprite::on_hurt;

  // --- added virtual operation ---

  // The activation test: the hero within m_fActiveRadius of the object. Each kind has its own.
  virtual bool isActive();

  // --- plain operations ---

  // A step toward the hero and/or along a direction at the run speed (nothing calls it).
  void MoveBy(vq::Vector3 direction, bool alongDirection, bool towardHero);

  // --- the stage-object pattern, for any sprite that follows it (the bubble does too) ---

  // How far the first part of a step got.
  enum LifeStep {
    LIFE_FIRST_FRAME,  // the sprite's first frame, which only counts
    LIFE_DYING,        // a frame of dying: the step stops here
    LIFE_ENDED,        // dying ended and the sprite is deleted: nothing of it may be touched
    LIFE_ON,           // the step goes on
  };
  // The first part of the step: the frame count, the born countdown with its fade, the die
  // countdown with its fade and removal, then the move, attack and hurt countdowns with their ends.
  static LifeStep StepLife(CSprite& sprite);
  // A status with its own countdown (move, attack): refused (0) while dying or while it runs.
  static int StartTimedStatus(CSprite& sprite, vq::DFrame& countdown, int status);
  // The hurt status: refused while dying or hurt.
  static int StartHurt(CSprite& sprite);
  // Status 6, the die countdown and the bars hidden: refused while already dying.
  static int StartDying(CSprite& sprite);
  // The model's alpha, white.
  static void SetAlpha(CSprite& sprite, float alpha);
  // One box fixture, centred on its body: half-size in metres, the rest as Box2D takes it.
  struct BoxFixture {
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float radius = 0.01f;
    float density = 0.0f;
    float friction = 0.0f;
    unsigned short category = 0x0001;
    unsigned short mask = 0xFFFF;
    short group = 0;
  };
  // A body that carries the sprite, made from def (waiting for the end of a running physics step),
  // with the one box fixture; restitution 0, no sensor.
  static void MakeBoxBody(CSprite& sprite, const b2BodyDef& def, const BoxFixture& box);
  // The step MoveBy takes for a sprite: zero when both flags are off or there is no hero.
  static vq::Vector3 MoveByStep(const CSprite& sprite, vq::Vector3 direction, bool alongDirection,
                                bool towardHero);

  float m_fActiveRadius = kActiveRadius;

 protected:
  // The step, telling the caller through ended (when given) that it ended the object's life: the
  // object is deleted then and the caller must return at once without touching a member.
  int _logicStep(bool* ended);
  // What every kind's birth does after the base birth: "action", the looks, scale 1, facing right.
  void _bornAs(const char* looks);
  void _changeLooks(const char* looks);
  bool _isDying() const { return m_nStatus == STATUS_DIE || isDieFraming(); }

  // The hero as the factory knows it (CFactory::spc), or null.
  static CSprite* _spc();
  // The hero engine's hero, or null; the second only when it is the real hero class.
  static CSprite* _engineHero();
  static CCharacterSprite* _heroOfEngine();
  // The hero exists and lies within radius of the point (inclusive).
  static bool _isHeroWithin(const vq::Vector3& point, float radius);
  static float _distance(const vq::Vector3& a, const vq::Vector3& b);
  static void _playSound(const char* path);
  // Adds to a per-stage counter of the world settings (not saved); the sum saturates.
  static void _addToStageCounter(const char* key, int amount);

 private:
  // Ages the pending numbers; each costs its points on its first frame, not below 0.
  void _updateHurtNumbers();
};
