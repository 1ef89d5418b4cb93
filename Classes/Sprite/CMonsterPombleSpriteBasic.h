#pragma once
// The base of the patrol walkers and bosses (kind 6): they stand on the ground, fall under strong
// gravity and walk left and right, turning at walls and (unless they walk off them) at ledges. Holds
// the family's frame and fades, the hurt list through which damage arrives, the blood bar, the far
// culling that hides and freezes a walker out of the hero's sight, the box body, the patrol step and
// the grid walker. A beaten boss finishes the stage as a success.

#include "Classes/Sprite/CSprite.h"
#include "Classes/Sprite/MonsterStates.h"

class CTemplateOgre;

class CMonsterPombleSpriteBasic : public CSprite {
 public:
  static const int kNetImmunePeriod = 100;
  // Beyond this share of the larger visible dimension a walker is hidden and frozen.
  static constexpr double kFarShare = 0.8;
  static constexpr float kGravityScale = 5.0f;
  static constexpr float kBoxHalfMetres = 0.2f;

  // What a walker does at a ledge.
  enum LedgeRule {
    LEDGE_TURN,      // turns back
    LEDGE_WALK_OFF,  // walks off and falls (subkind 70)
  };

  CMonsterPombleSpriteBasic(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  ~CMonsterPombleSpriteBasic() override;

  // --- virtual operations, in slot order ---

  void destroy() override;
  // Called once per logic frame by the engine centre. Answers 1 only when on_ai ran.
  int logic_frame() override;
  void setLineData(CLineData* line) override;
  // Does nothing here; the walkers decide in theirs.
  int on_ai() override;
  int on_b2begincontact(Contact contact) override;
  int on_b2endcontact(Contact contact) override;
  int on_singleclick(GTouchStack::GTouchData touch) override;
  int on_doubleclick(GTouchStack::GTouchData touch) override;
  int on_longtouchclick(GTouchStack::GTouchData touch) override;
  // Snaps to its cell, walks, faces left, scales by the template, fades in; makes the body.
  int on_born(int, int, float x, float y) override;
  int on_born_logic() override;
  int on_born_end() override;
  // A boss finishes the stage first, whatever its state; then 0 when already dead or dying.
  int on_die() override;
  int on_die_logic() override;
  // Counted as a kill, off the monster list, deleted by the factory.
  int on_die_end() override;
  int on_move() override;
  int on_move_end() override;
  int on_attack() override;
  int on_attack_end() override;
  int on_hurt() override;
  int on_hurt_end() override;
  using CSprite::on_hurt;
  void setCatchedByNet(bool catched) override;
  void setUnCatchedByNet() override;
  // Movers; each answers 1 when it acted.
  virtual int on_ai_move();
  virtual int on_ai_move_route();
  // One cell step on the grid, chosen at random among the open ones.
  virtual int on_ai_move_grid();
  // The sprite jumps to its body's position.
  virtual int on_ai_move_b2world();
  // The patrol step at the template's run speed.
  virtual int on_ai_move_b2world_pombledir();
  // The patrol step of that many pixels: turns at a wall ahead or at a ledge, then walks.
  virtual int on_ai_move_b2world_pombledir(int step);
  // 1 when the tile layer has a wall cell at the point.
  virtual int on_ai_move_b2world_pombledir_isnext_intitlewall(float x, float y);

  // --- plain operations ---

  // Whether the hero is inside the template's "mSearchDistance" (whatever sprite is passed).
  bool isTargetInSearchDistance(CSprite* sprite);
  CTemplateOgre* getTemplate() const;
  // One frame of the grid step; snaps to the cell centre in the frame the move countdown ends.
  void on_move_logic();
  // Whether a move stays clear of the spawn line's obstruction mask.
  bool isMoveAble(float dx, float dy);
  bool isBoss() const { return m_nJob >= 80 && m_nJob <= 89; }
  LedgeRule ledgeRule() const { return m_nJob == 70 ? LEDGE_WALK_OFF : LEDGE_TURN; }

  // --- fields, in order ---

  float m_fVerticalSpeedMax = 300.0f;
  float m_fVerticalSpeedMin = 0.0f;
  char m_bBodyFree = 1;
  vq::DFrame m_frameNetImmune;
  int m_nMuzzleX = 0;
  int m_nMuzzleY = 0;
  char m_bCatchedByNet = 0;
  char m_bCatchable = 0;
  char m_bAttackWhenCatched = 0;
  CSprite* m_pAttackTarget = nullptr;
  vq::Vector3 m_vGridStep;

 protected:
  bool _isDying() const { return MonsterStates::Dying(*this); }
  float _distanceTo(const vq::Vector3& p) const;

 private:
  // Ages the numbers, places them and applies the new damage (no death test inside).
  void _updateHurtList();
  // Places, fills and orders the bar over the walker.
  void _updateBloodBar();
  // The bar's place over the walker alone.
  void _placeBloodBar();
  void _setBloodBarVisible(bool visible);
  void _makeBody();
};
