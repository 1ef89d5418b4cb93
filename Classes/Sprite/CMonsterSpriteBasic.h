#pragma once
// The base of the fish-like monsters (kind 6): the enemy flocking fish, the friendly shooting fish,
// the jellyfish and the gas bottle. Holds the family's frame, countdowns and fades, the hurt list
// through which damage arrives, the kill reward, the search test, the route walker and the step
// toward a point or the hero, the obstruction test of a move, and the flags the hero's nets hold a
// fish by. Each kind adds its body, its decisions (on_ai) and its attack.

#include <vector>

#include "Classes/Sprite/CSprite.h"
#include "Classes/Sprite/MonsterStates.h"

class CTemplateOgre;

class CMonsterSpriteBasic : public CSprite {
 public:
  static const int kNetImmunePeriod = 100;
  static constexpr float kFlockRadius = 50.0f;
  static constexpr float kAheadY = -1.6292068e-7f;  // y of the fixed "ahead" direction (-1, k)

  CMonsterSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSpriteBasic() override;

  // --- virtual operations, in slot order ---

  void destroy() override;
  // Called once per logic frame by the engine centre. Answers 1 only when on_ai ran.
  int logic_frame() override;
  void setLineData(CLineData* line) override;
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_singleclick(GTouchStack::GTouchData touch) override;
  // In the nets' edit state a double tap on a held fish lets the outermost fish of its direction go.
  int on_doubleclick(GTouchStack::GTouchData touch) override;
  int on_longtouchclick(GTouchStack::GTouchData touch) override;
  // Moves to (x, y), swims, faces left, scales by the template and starts the fade-in.
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override;
  int on_born_end() override;
  // 0 when already dead or dying.
  int on_die() override;
  int on_die_logic() override;
  // Counted as a kill, off the monster list, deleted by the factory.
  int on_die_end() override;
  // Each 0 when refused (dead, dying, or already running).
  int on_move() override;
  int on_move_end() override;
  int on_attack() override;
  int on_attack_end() override;
  int on_hurt() override;
  int on_hurt_end() override;
  using CSprite::on_hurt;
  // The hooks of the hero's catching nets.
  bool canBeCaughtByNet() const override { return m_bCatchable != 0; }
  void setCatchedByNet(bool catched) override;
  // Free again, and not catchable until the immunity runs out.
  void setUnCatchedByNet() override;
  void setAttackWhenCatched(bool attack) override { m_bAttackWhenCatched = attack ? 1 : 0; }
  // Movers; each answers 1 when it acted.
  virtual int on_ai_move();
  virtual int on_ai_move_route();
  virtual int on_ai_move_b2world();

  // --- plain operations ---

  // One step of at most the run speed toward the direction, the hero, or their mean.
  void MoveBy(vq::Vector3 direction, bool useDirection, bool useHero, float heroMinDistance,
              float directionMinLength);
  // Tests the two axes of a move on obstruct layer 1 apart and puts a blocked coordinate back.
  // Answers -1 outside the map, 3 both blocked, 1 only x, 2 only y, else 0.
  int checkIsPositionInObstructTile(vq::Vector3& candidate, int dx, int dy);
  // Whether the hero is inside the template's "mSearchDistance" (whatever sprite is passed).
  bool isTargetInSearchDistance(CSprite* sprite);
  CTemplateOgre* getTemplate() const;

  // --- fields, in order ---

  float m_fVerticalSpeedMax = 300.0f;  // pixels per second
  float m_fVerticalSpeedMin = 0.0f;
  char m_bBodyFree = 1;  // cleared once the body follower had to put the body back
  vq::DFrame m_frameNetImmune;
  int m_nMuzzleX = 0;
  int m_nMuzzleY = 0;
  char m_bCatchedByNet = 0;
  char m_bCatchable = 0;
  char m_bAttackWhenCatched = 0;
  CSprite* m_pAttackTarget = nullptr;

 protected:
  bool _isDying() const { return MonsterStates::Dying(*this); }
  // The attack step of the kinds: the base on_attack, the sound (null: none), the redraw of the
  // countdown when asked, then the attack by "mOgreType". bothShoot: type 1 fires the bullet too.
  int _attackStep(const char* sound, bool redraw, bool bothShoot);
  // The bullet of "mAttackSrcName" at m_pAttackTarget from the muzzle. False when none was made.
  bool _shoot();
  // Other sprites of the local map within the flock radius, not in the quarter behind.
  // sameJob: of this subkind (else of this kind).
  std::vector<CSprite*> _neighbours(bool sameJob) const;
  // The flocking of the friendly fish (the jellyfish and bottle keep it too).
  int _flockFriendly();
  // The nets' catch test; immune: honour the release immunity. Answers 1 when caught now.
  int _checkNetCatch(bool immune);
  // The first kind-6 sprite of a camp other than 1 and 3 (other than this fish's when ownCamp)
  // closer than range and beyond this fish as seen from the hero (cosine above minCos); then
  // on_attack().
  int _checkConeAttack(float range, float minCos, bool ownCamp);
  // Dynamic box body at the position; the half-extents are the box size / 128 metres.
  void _makeBoxBody(float friction, float density, unsigned short category, unsigned short mask, short group,
                    float gravityScale, bool zeroSize);
  float _distanceTo(const vq::Vector3& p) const;
  // The floating kinds' push every 30th frame: held inside the vertical speed band.
  void _pushVerticalBand();
  // Puts the body back at the sprite and stops it; the body is no longer free.
  void _stopBody();

 private:
  // Ages the numbers and applies the new damage; true when the frame must stop.
  bool _updateHurtList();
  void _payKillReward(int camp, int sourceKind);
};
