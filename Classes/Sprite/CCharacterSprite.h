#pragma once
// The hero: the one sprite of kind 4. The hero engine holds it across lives and stages, places and
// births it for every stage and runs its logic frame once per battle frame.
//
// Its movement is a hybrid: the sprite owns the horizontal position and walks 8 pixels a frame while
// a direction button is held; a physics circle owns the height (gravity, jumps, bounces) and the
// sprite copies the body's height every frame; after each move the body is put back under the
// sprite. Its hit and magic points are the player's saved ones, and its damage comes as floating
// numbers that cost hit points on the frame they first show.

#include "Classes/Sprite/CSprite.h"

class CCharacterSprite : public CSprite {
 public:
  // Physics of the hero's circle.
  static constexpr float kBodyRadius = 0.4f;  // metres
  static constexpr float kBodyDensity = 1000.0f;
  static constexpr unsigned short kBodyCategory = 0x0010;
  static constexpr unsigned short kBodyMask = 0x000F;
  static constexpr short kBodyGroup = 1;
  // Walk: pixels per frame while a direction button is held.
  static constexpr float kWalkStep = 8.0f;
  // Below this height the hero has fallen out of the map.
  static constexpr float kDeathLine = 64.0f;
  // Jump forces (newtons; a force lasts one physics step).
  static constexpr float kJumpForceX = 100000.0f;
  static constexpr float kAirJumpForceX = 50000.0f;
  static constexpr float kJumpForceY = 740000.0f;
  static constexpr float kPadForceX = 10.0f;
  static constexpr float kPadForceY = 1000000.0f;
  static constexpr float kPadImpulseY = 1000.0f;
  static constexpr float kStompForce = 1000000.0f;
  // Shot: speed, muzzle offset and turn (degrees per facing).
  static constexpr float kShotSpeed = 6.0f;
  static constexpr float kShotMuzzleX = 10.0f;
  static constexpr float kShotMuzzleY = 30.0f;
  static constexpr float kAimedMuzzleY = 10.0f;
  static constexpr float kAimedShotSpeed = 30.0f;
  // A click on the hero: this many pixels around it on each axis.
  static constexpr float kClickHalfSize = 35.0f;
  static constexpr int kRegenHPFrames = 100;
  static constexpr int kRegenMPFrames = 60;
  static const char* const kModelName;      // "pomble_player/player.2dm"
  static const char* const kJumpSound;      // "data/res/sound/sample/pomblejump/jump.wav"
  static const char* const kDieSound;       // "data/res/sound/sample/NoLife.wav"
  static const char* const kSavedSound;     // "data/res/sound/sample/ScoreStar.mp3"
  static const char* const kSavedEffect;    // "shengji.sp2"
  static const char* const kRespawnSound;   // "data/res/sound/sample/pomblejump/failure.wav"
  static const char* const kAutoShotSound;  // "data/res/sound/sample/BlueFishAttack.mp3"
  // m_nQueuedAction: nothing queued, or the attack; any other value is a skill index.
  static constexpr int kQueuedNone = 10;
  static constexpr int kQueuedAttack = 5;

  CCharacterSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CCharacterSprite() override;

  // --- virtual operations of the base, in slot order ---

  void destroy() override;
  int logic_frame() override;
  // The base's; the ink (bit 2) also drops the hero engine's tap target.
  int addSpriteBuffer(EmSpriteBufferType type) override;
  int delSpriteBuffer(EmSpriteBufferType type) override;
  // The walk, then the fall out of the map.
  int on_ai() override;
  // Stomps, side hits and enemy bullets.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // A double click on the hero opens the nets' edit state, a single click closes it; neither takes
  // the click.
  int on_singleclick(GTouchStack::GTouchData touch) override;
  int on_doubleclick(GTouchStack::GTouchData touch) override;
  int on_longtouchclick(GTouchStack::GTouchData touch) override;
  // Placed on the cell centre, faded in over the born countdown, the body made once and stopped.
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override;
  int on_born_end() override;
  // The death sound, status 6, the fade-out, and the hero engine told.
  int on_die() override;
  int on_die_logic() override;
  int on_die_end() override;
  // The slot form does nothing; the grid move is on_move(dx, dy).
  int on_move() override;
  int on_move_end() override;
  // Melee (nothing in the game calls it).
  int on_attack() override;
  int on_attack_end() override;
  // The hurt status and countdown (no action plays).
  int on_hurt() override;
  int on_hurt_end() override;
  // A monster's or hazard's attack: a number of 1, then the hurt status.
  int on_hurt(CSprite* attacker) override;

  // --- added virtual operations ---

  virtual int on_ai_move();
  virtual int on_ai_move_route();
  // The auto-run mover, which nothing starts.
  virtual int on_ai_move_b2world();
  // One frame of the walk from the held direction flags of the battle controls.
  virtual int on_ai_move_dirBtnState();

  // --- commands ---

  // A direction button's press: looks, facing and the body's horizontal speed (metres per second,
  // vertical speed cancelled). False while the move countdown runs.
  bool MoveToCoord_b2world(float vx, float vy);
  // The jump button: a ground jump, one air jump, and no further force. False while the jump
  // cool-down runs.
  bool JumpToCoord(float, float);
  // The attack button's shot; false without the hero's or the bullet's template.
  bool MeetShoot();
  // A grid push by walls and windmills. False when an obstruction or a wall's mask is in the way;
  // true otherwise, also when the hero is too busy to move.
  bool Move(float dx, float dy);
  bool Jump(float dx, float dy) { return Move(dx, dy); }
  // The jump pad.
  bool MeetBarrierJump();
  bool MeetBarrierPlusSpeed();
  void MeetBarrierDePlusSpeed();
  // Only a carried object (subkind 1003) is taken or let go.
  void setCarrySprite(CSprite* sprite);
  void delCarrySprite(CSprite* sprite);
  // The carried object forgotten and every skill effect of the hero destroyed.
  void clear();
  // Bars over the hero, filled with the player's hit and magic points.
  void updateBloodBarPosition();

  // Status with the hero's own looks and actions; false when unchanged.
  bool set_status(int status);
  // The grid move of step (dx, dy) over the move countdown; dropped while born, dead or moving.
  void on_move(float dx, float dy);
  // One frame of the grid move.
  void on_move_logic();

  // --- paths nothing in the game reaches ---

  bool on_skill(int index);
  bool on_ai_check_attack();
  bool on_ai_attack();
  bool on_attack_shoot();
  bool isInPhysicalAttackRect(CSprite* sprite) const;
  void _updateMove();
  void _updateMove_DirectlyMoveType();
  void _updateMove_Box2dControlType() {}
  void _updateMove_RockerType();
  void MoveToCoord(float dx, float dy);

  // --- fields, in order ---

  int m_nMoveMode = 0;  // tap-target movers: 0 none, 1 direct, 2 physics; nothing changes it
  vq::Vector3 m_vDirectMoveStep;
  vq::Vector3 m_vMoveStep;             // the last grid step
  CSprite* m_pCarrySprite = nullptr;   // not owned
  vq::DFrame m_frameRespawn;           // the auto-run mover's respawn
  vq::DFrame m_frameBoost;             // the boost zone's speed-up
  int m_nQueuedAction = kQueuedNone;   // asked for while busy
  CSprite* m_pAttackTarget = nullptr;  // aimed shots; null in play

  // Air jumps since the last ground jump, for the whole program.
  static int ms_nJumpCount;

 private:
  // Makes the circle body once.
  void _makeBody();
  // Body to the sprite's position, angle 0, at rest with no force pending.
  void _stopBodyAtSprite();
  // The auto-run mover's respawn at the end of its countdown.
  void _respawn();
  // Regeneration, the damage numbers, lives and death (once the hero has a model and a property).
  void _updateHitPoints();
  // Creates, arms and fires a shot from (x, y) with v; false when none is made.
  bool _fire(float x, float y, float vx, float vy);
  void _looks(const char* name);
  void _action(const char* name);
};
