#pragma once
// The base of the scene hazards (kind 6, subkinds 51-61): mines, spikes, biters, squid, bumpers,
// turrets, stars, windmills and moving walls. Camp 3, no body, no hurt list, no blood bar and no
// reward; nothing damages a hazard, it dies only by its own logic, a template without hit points or a
// script kill. Holds the family's frame, countdowns, fades, end of life, target rule and grid walker.

#include "Classes/Sprite/CSprite.h"

class CTemplate;

class CMonsterSceneSpriteBasic : public CSprite {
 public:
  static const int kCamp = SIDE_OTHER;
  static const int kNetImmunePeriod = 100;

  CMonsterSceneSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterSceneSpriteBasic() override;

  // --- virtual operations, in slot order ---

  void destroy() override;
  // Called once per logic frame by the engine centre: countdowns, then the artificial intelligence.
  // Answers 1 when the artificial intelligence ran in this frame, else 0.
  int logic_frame() override;
  // Called by the engine centre before the birth: the line's route and mask.
  void setLineData(CLineData* line) override;
  // Called by the frame when the artificial intelligence may run. Nothing here; answers 1.
  int on_ai() override;
  // No body, so never called by the physics world; answer 1.
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  // A tap on a hazard is never taken: answer 0.
  int on_singleclick(GTouchStack::GTouchData touch) override;
  int on_doubleclick(GTouchStack::GTouchData touch) override;
  int on_longtouchclick(GTouchStack::GTouchData touch) override;
  // Called by the engine centre with the line's position: placed on its cell centre, fading in.
  int on_born(int, int, float x, float y) override;
  // Called each frame of the born countdown: the fade-in.
  int on_born_logic() override;
  // Called when the born countdown ends. Answers 1.
  int on_born_end() override;
  // Called by the hazard's own logic or a script kill: starts the fade-out; 0 when already dying.
  int on_die() override;
  // Called each frame of the die countdown: the fade-out.
  int on_die_logic() override;
  // Called when the die countdown ends: counted as a kill, off the monster list, deleted.
  int on_die_end() override;
  // Start a move, an attack or a one-frame hurt: 1 when started, 0 when refused.
  int on_move() override;
  int on_move_end() override;
  int on_attack() override;
  int on_attack_end() override;
  int on_hurt() override;
  int on_hurt_end() override;
  using CSprite::on_hurt;
  // The net hooks: hazards are never catchable, but keep the flags other sprites read.
  bool canBeCaughtByNet() const override { return m_bCatchable; }
  void setCatchedByNet(bool catched) override;
  void setUnCatchedByNet() override;
  void setAttackWhenCatched(bool attack) override { m_bAttackWhenCatched = attack; }
  // Walkers of the artificial intelligence. Plain move: nothing, answers 1.
  virtual int on_ai_move();
  // Along the route, turning at walls when the route says so.
  virtual int on_ai_move_route();
  // One 64-pixel cell at a time; a new direction drawn from GSeed when the way is blocked.
  // Answers 0 when boxed in.
  virtual int on_ai_move_grid();
  // Position from the body; 0 without one (no hazard has one).
  virtual int on_ai_move_b2world();

  // --- plain operations ---

  // Called by the frame while the move countdown runs: one share of the grid step.
  void on_move_logic();
  // Whether a grid step of (dx, dy) from the obstruction-check point is open.
  bool isMoveAble(float dx, float dy);
  // The hero within the template's "mSearchDistance" (-1 or no template: always; below 1: never).
  bool isTargetInSearchDistance(CSprite* target);
  CTemplate* getTemplate() const { return CSprite::getTemplate(); }
  // Tests the two axes of a move in obstruct layer 1 apart and keeps the blocked coordinate.
  bool checkIsPositionInObstructTile(vq::Vector3& point, int dx, int dy);
  void MoveBy(vq::Vector3 direction, bool useDirection, bool useHero, float minHeroDistance,
              float minDirectionLength);

  // --- fields, in order ---

  vq::DFrame m_frameNetImmune;
  int m_nMuzzleX = 0;
  int m_nMuzzleY = 0;
  // Written through setCatchedByNet and setUnCatchedByNet only: they count the hazards caught.
  bool m_bCatchedByNet = false;
  bool m_bCatchable = false;
  bool m_bAttackWhenCatched = false;
  CSprite* m_pAttackTarget = nullptr;
  vq::Vector3 m_vMoveStep;

 protected:
  // The values every concrete hazard sets over the base's: periods, a 25 x 25 box, muzzle (5, -5).
  void _setHazardPeriods(int born, int die, int move, int attack, int coolDown);
  // The hazard target rule: clears m_pAttackTarget, then takes the first sprite in ascending id order
  // that is the hero, or (unless heroOnly) a kind-6 sprite of another camp than this and 2 that is
  // held in the nets, within the template's "mPAttackRange". Answers the target or null.
  CSprite* _searchAttackTarget(bool heroOnly);
  // Every candidate of the target rule within the trigger range, in ascending id order.
  std::vector<CSprite*> _candidatesInRange(bool heroOnly);
  // Every sprite the target rule can take, and maybe others, in ascending id order: the hero, and
  // (unless heroOnly) what the nets hold, or every monster while some hazard is flagged as caught.
  static std::vector<CSprite*> _targetPool(bool heroOnly);
  // A wall or windmill whose push the hero could not take: once the running stage has counted more
  // than 60 steps, the hero flashes and the stage is lost. Answers true when it crushed.
  bool _crushHero(CSprite* hero);
  // One step of at most 3 pixels to the route's next node, facing by it; 0 without current or
  // next node.
  int _stepAlongRoute();
  // Distance over x, y and z.
  float _distanceTo(const CSprite* other) const;
  // Whether the hero's nets hold the sprite (a fish keeps its own net flag).
  static bool _isHeldInNet(const CSprite* sprite);

 private:
  void _setCatched(bool catched);
  // Hazards whose net flag is set.
  static int ms_nCatchedHazards;
};
