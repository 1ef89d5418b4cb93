#pragma once
// The base of every actor: the hero, stage objects, bullets, effect sprites, monsters and hazards.
// It holds what they all share (identity, position, status and countdowns, property block, physics
// body, spawn line, skill effects, blood bar and pending floating numbers), declares the hooks through
// which the engine centre, the physics contacts and the touch recogniser drive an actor, and gives the
// defaults. Sprites are made and deleted only by the factory.

#include <map>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Screens/GTouchStack.h"
#include "Classes/Sprite/CObject.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmString.h"

class b2Body;
class CBloodBar;
class CEntityProperty;
class CHurtList;
class CLineData;
class CSprite;
class CSpriteBuffer;
class CSpriteMask;
class CSpriteRoute;
class CTemplate;
class CTemplateSpriteBuffer;
struct Contact;

namespace engine {
class Node;
struct Vec2;
}  // namespace engine

namespace vq {
class CCModel2d;
}

enum EmSpriteStatus {
  STATUS_NOT_BORN = 1,
  STATUS_BORN = 2,
  STATUS_STAND = 3,
  STATUS_ATTACK = 4,
  STATUS_MOVE = 5,
  STATUS_DIE = 6,
  STATUS_SKILL = 7,  // the hero only
  STATUS_HURT = 10,
  STATUS_SHAKE = 12,  // bubbles only, which the game never makes
  STATUS_FALL = 13,   // bubbles only
};

// Sprite camps (the data files number them differently, see EmSpriteCamp).
enum EmSpriteSide {
  SIDE_HERO = 1,
  SIDE_ENEMY = 2,
  SIDE_OTHER = 3,
};

// Told once when a sprite goes away (its destroy(), or its deletion without one), so that whatever
// still points at it (skill-effect masters, effect sprites following it) lets go before it is freed.
class CSpriteGoneListener {
 public:
  virtual ~CSpriteGoneListener();
  // The sprite is still a whole CSprite here, but must not be kept.
  virtual void OnSpriteGone(CSprite* sprite) = 0;
};

class CSprite : public CObject {
 public:
  typedef gm::TStringBase<char> String;

  static const int kCellSize = 64;  // pixels of one map cell and one physics metre

  CSprite(long long id, int kind, int subkind, int extra, CEntityProperty* property);
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  // --- virtual operations, in slot order ---

  // Frees whatever destroy() did not (it may never have run) and tells the gone-listeners.
  ~CSprite() override;
  // Teardown before deletion: the stage manager hears of it, the skill effects, numbers, blood bar and
  // body go, the gone-listeners are told. A second call does nothing.
  void destroy() override;
  // One logic frame of the engine centre: the frame count and the skill effects. Answers 1.
  virtual int logic_frame();
  // The spawn line the sprite came from, with its route and mask.
  virtual void setLineData(CLineData* line);
  // Out of sight: the flag, and with a model also the model, the bars and the pending numbers.
  virtual void hide();
  virtual void show();
  // The node the sprite's bars, numbers and effects are drawn on: the battle host layer, or null.
  virtual engine::Node* getShowLayer();
  // Switches the skill effect of that bit on; 0 when no skill template has that type.
  virtual int addSpriteBuffer(EmSpriteBufferType type);
  // Switches it off. Answers 1.
  virtual int delSpriteBuffer(EmSpriteBufferType type);
  virtual bool hasSpriteBuffer(EmSpriteBufferType type);
  // Whether a point relative to the centre lies in the sprite's mask; 0 here.
  virtual int isSpriteInMask(vq::Vector3 point);
  // Called each logic frame by the actor's own logic to decide what to do.
  virtual int on_ai() = 0;
  // Called from inside the physics step when a contact begins; the record is the same for both sprites.
  virtual int on_b2begincontact(Contact contact) = 0;
  // Never called by the physics world.
  virtual int on_b2endcontact(Contact contact) = 0;
  // Click hooks of the touch recogniser: non-zero when the sprite took the click. 0 here.
  virtual int on_singleclick(GTouchStack::GTouchData touch);
  virtual int on_doubleclick(GTouchStack::GTouchData touch);
  virtual int on_longtouchclick(GTouchStack::GTouchData touch);
  // Called by the engine centre when the sprite is made from its line: moves to (x, y) and tells the
  // stage manager. The two ints are not read. Answers 1.
  virtual int on_born(int, int, float x, float y);
  // The status hooks the actor's own logic frame drives with its countdowns: each frame of the born
  // and die countdowns, and the start and end of birth, death, a move step, an attack and a hurt.
  virtual int on_born_logic() = 0;
  virtual int on_born_end() = 0;
  // Also what the script command "kill" calls.
  virtual int on_die() = 0;
  virtual int on_die_logic() = 0;
  virtual int on_die_end() = 0;
  virtual int on_move() = 0;
  virtual int on_move_end() = 0;
  virtual int on_attack() = 0;
  virtual int on_attack_end() = 0;
  virtual int on_hurt() = 0;
  virtual int on_hurt_end() = 0;
  // Called when something hits the sprite: queues the damage number and enters the hurt status.
  // Subclasses overriding either on_hurt add `using CSprite::on_hurt;` to keep the other.
  virtual int on_hurt(CSprite* attacker);
  // The hero's catching nets ask whether the sprite may be caught at all (only the fish that want
  // to be say yes), tell it when it is caught or let go, and whether it may attack while held.
  virtual bool canBeCaughtByNet() const { return false; }
  virtual void setCatchedByNet(bool) {}
  virtual void setUnCatchedByNet() {}
  virtual void setAttackWhenCatched(bool) {}

  // --- plain operations ---

  // 0 when the status is unchanged; else stores it, plays its looks and action, answers 1.
  int set_status(int status);
  // Moves the sprite and its model (z kept); never the body.
  void set_coord(float x, float y);
  void set_coord(const vq::Vector3& p);
  void set_coord(const engine::Vec2& p);
  void set_coord_plus(const vq::Vector3& d);
  // Facing from the sign of v (0: nothing) and the model mirrored to match its art.
  void setFaceDirection(float v);
  void setScale(float sx, float sy);
  void setScale(float s);
  // Snaps to the centre of the 64-pixel cell (integer division toward zero).
  void _checkSpritePositionToGridCenter();
  // set_coord, the move countdown stopped, then the snap to the cell centre.
  void fly_to_coord(float x, float y);
  vq::Vector3 getObstructCheckPosition() const;
  CTemplate* getTemplate() const;
  bool isDieFraming() const;
  // Whether the sprite is to be drawn.
  int draw() const;
  bool isPointInMyBox(vq::Vector3 p, float halfWidth, float halfHeight) const;
  // The other sprite's centre strictly inside the spawn line's rectangle (its corner at this sprite
  // when fromMe is set); false without a line or sprite.
  bool isSpriteInMyLineDataRect(CSprite* other, bool fromMe) const;
  // The same, also true when a point r to the left, right, above or below the centre is inside.
  bool isSpriteCircleCoverMyLineDataRect(CSprite* other, float r, bool fromMe) const;
  // Forces and impulses act on a dynamic body only; the velocity on any non-static body.
  void b2dApplyForce(float fx, float fy);
  void b2dApplyForce(const vq::Vector3& f);
  void b2dApplyLinearImpulse(float ix, float iy);
  void b2dSetLinearVelocity(float vx, float vy);
  // Moves the body to the point (pixels), angle 0; waits for the end of a running physics step.
  void b2dSetTransform(const vq::Vector3& p);
  // The body's position in pixels, z 0; needs a body.
  vq::Vector3 b2dGetPosition() const;
  // Replaces the sprite's model by "data/res/world2d/2dmodel/" + name on the node; an empty name or
  // "#" keeps the current one.
  void setModelNameResource(engine::Node* node, const String& name);
  // Makes the blood bar on the show layer when missing, and styles it.
  void _load_bloodbar(bool first, bool second);
  // The damage number of a skill effect's hit, then the hurt status.
  void on_skill_hurt(CSprite* attacker, CTemplateSpriteBuffer* skill);
  // Route and mask from their names ("#" or empty: none).
  void setRoute(const String& name);
  void setMask(const String& name);
  // Updates the filed skill effects whose bit is set; switches off those that stopped showing.
  void _updateSpriteBufferList(float dt);
  // Destroys every filed skill effect with its skill and empties the map.
  void _clearSpriteBufferList();

  // --- gone-listeners ---

  // The listener is told of every sprite that goes away until it is removed. Adding twice adds once.
  static void AddGoneListener(CSpriteGoneListener* listener);
  // Safe from inside OnSpriteGone; a removed listener is not called again.
  static void RemoveGoneListener(CSpriteGoneListener* listener);

  // --- fields, in order ---

  long long m_llId;  // low 32 bits key the factory's maps
  int m_nType = TYPE_NONE;
  int m_nJob = JOB_NONE;
  int m_nExtra = 0;
  int m_nExtraCopy = 0;
  vq::Vector3 m_vPos;             // map pixels, y up
  vq::Vector3 m_vObstructOffset;  // added to the position for wall and mask tests
  float m_fRunSpeed = 1.0f;
  int m_nFaceDirection = 1;  // 1 right, -1 left
  int m_nStatus = STATUS_NOT_BORN;
  int m_nCamp = SIDE_OTHER;
  // Values the actor classes give a meaning to.
  int m_nActorInt0 = 0;
  int m_nActorInt1 = 2;
  int m_nActorInt2 = 0;
  int m_nActorInt3 = 0xFFFFFF;
  float m_fActorFloat0 = 1.0f;
  float m_fActorFloat1 = 1.0f;
  // Pixel size of the physics box; a box body gets half-extents of size / 128 metres.
  float m_fBoxWidth = 50.0f;
  float m_fBoxHeight = 50.0f;
  float m_fActorFloat2 = 5.0f;
  CHurtList* m_pHurtList = nullptr;           // owned; made by the actors that show damage
  CBloodBar* m_pBloodBar = nullptr;           // owned; made by _load_bloodbar
  CEntityProperty* m_pProperty;               // the factory's; null for effect sprites
  vq::CCModel2d* m_pModel = nullptr;          // in the model registry; the factory removes it
  b2Body* m_pBody = nullptr;                  // owned; user data is the sprite
  int m_nBufferMask = 0;                      // EmSpriteBufferType bits switched on
  std::map<int, CSpriteBuffer*> m_mapBuffer;  // owned, one per bit, made once and reused
  int m_nLogicFrame = 0;
  vq::DFrame m_frameBorn;
  vq::DFrame m_frameDie;  // the sprite is dying while frames remain
  vq::DFrame m_frameMove;
  vq::DFrame m_frameAttack;
  vq::DFrame m_frameCoolDown;        // monsters' attack cooldown, the hero's skill state
  vq::DFrame m_frameHurt;            // restarted by every hit
  vq::DFrame m_frameExtra;           // spare (the hero's jump cooldown)
  CSpriteRoute* m_pRoute = nullptr;  // owned
  CSpriteMask* m_pMask = nullptr;    // owned
  String m_strModelName;
  String m_strAction;  // looks applied to a newly loaded model
  float m_fScaleX = 1.0f;
  CLineData* m_pLineData = nullptr;  // the spawn-line store's

 protected:
  // Queues a floating number on the show layer at this sprite's position.
  void _queueHurtNumber(CSprite* attacker, int displayKind, int number);
  // Enters the hurt status unless already in it, and restarts the hurt countdown.
  void _enterHurt();

 private:
  // Frees the skill effects, numbers, blood bar, body, route and mask; each pointer nulled.
  void _releaseOwned();
  void _notifyGone();

  bool m_bDestroyed = false;
  bool m_bGoneTold = false;

  // Never freed, so listeners that outlive main's statics can still take themselves off.
  static std::vector<CSpriteGoneListener*>& _goneListeners();
};
