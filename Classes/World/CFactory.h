#pragma once
// The one place where actors are made and deleted, and the owner of the physics world.
//
// Box2D refuses to add, remove or move bodies (and to change fixtures) while it steps, and contact
// hooks run inside the step. So every such body change goes through the factory: it runs at once
// when the world is free, and just after the step when it is asked for from a contact hook. Forces,
// impulses and velocities are always fine and stay on the body itself. A sprite deleted from a
// contact hook is deleted after the step as well.

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmSingleton.h"

class CSprite;
class CEntityProperty;

// Handed by value to both sprites of a beginning contact, unswapped: each sprite finds itself in it.
struct Contact {
  b2Fixture* fixtureA = nullptr;
  b2Fixture* fixtureB = nullptr;
  CSprite* spriteA = nullptr;  // null for the ground and the borders
  CSprite* spriteB = nullptr;
};

// Only the beginning of a contact does something: the world never calls on_b2endcontact.
class ContactListener : public b2ContactListener {
 public:
  // Forwards the contact to sprite A, then to sprite B (called inside the world step).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact*) override {}
  void PreSolve(b2Contact*, const b2Manifold*) override {}
  void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};

// An ordered map from the low 32 bits of an object id to the object. It never deletes the objects:
// CFactory::del and CFactory::destroy do.
class CTemplateGather {
 public:
  typedef std::map<int, vq::Object*> Map;
  typedef Map::const_iterator const_iterator;

  CTemplateGather() {}
  virtual ~CTemplateGather() {}
  CTemplateGather(const CTemplateGather&) = delete;
  CTemplateGather& operator=(const CTemplateGather&) = delete;

  // The map key of an id: its low 32 bits.
  static int keyOf(long long id) { return static_cast<int>(static_cast<unsigned int>(id & 0xFFFFFFFFLL)); }

  // The object filed under the key, or null.
  vq::Object* find(int key) const;
  bool has(int key) const { return m_map.count(key) != 0; }
  // Files the object unless the key is taken; true when it was filed.
  virtual bool add(int key, vq::Object* object);
  // Unfiles the key and answers what was filed there (null when nothing was).
  virtual vq::Object* remove(int key);
  virtual void clear() { m_map.clear(); }
  int size() const { return static_cast<int>(m_map.size()); }
  bool empty() const { return m_map.empty(); }
  const_iterator begin() const { return m_map.begin(); }
  const_iterator end() const { return m_map.end(); }

 private:
  Map m_map;
};

// A sprite map. Besides the map it lists each kind's and each subkind's sprites in key order, kept
// up as sprites are filed and unfiled, so that a search for the hero, the monsters or one subkind
// walks those only instead of every sprite of the stage. A sprite's kind and subkind never change
// once it is made. An object that is no sprite is filed, but listed under no kind.
class CSpriteGather : public CTemplateGather {
 public:
  typedef std::vector<CSprite*> Sprites;

  CSpriteGather() {}

  bool add(int key, vq::Object* object) override;
  vq::Object* remove(int key) override;
  void clear() override;

  // The filed sprites of the kind (of the subkind), in key order.
  const Sprites& ofType(int type) const;
  const Sprites& ofJob(int job) const;
  // The filed sprites among these, in key order: once per key it is filed under, however often it
  // is given; null and unfiled ones are left out.
  Sprites filedInKeyOrder(Sprites sprites) const;

 private:
  struct Listing {
    std::vector<int> keys;  // ascending
    Sprites sprites;
  };
  struct Filing {
    CSprite* sprite;
    int type;
    int job;
  };
  static void _insert(Listing& listing, int key, CSprite* sprite);
  static void _erase(Listing& listing, int key);

  std::map<int, Listing> m_byType;
  std::map<int, Listing> m_byJob;
  std::unordered_map<int, Filing> m_listed;               // key -> what it is listed as
  std::unordered_multimap<const CSprite*, int> m_keysOf;  // a sprite filed twice is listed twice
};

// Builds what a new body needs once it exists (its fixtures, mostly). It may run after the step, so
// it captures what it uses by value.
typedef std::function<void(b2Body*)> BodyBuilder;

class CFactory : public TSingleton<CFactory> {
 public:
  static constexpr float kPixelsPerMetre = 64.0f;
  static constexpr float kGravityX = 0.0f;
  static constexpr float kGravityY = -100.5f;
  static constexpr float kTimeStep = 1.0f / 60.0f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 1;
  // The hero's template is the first monster template with this English name.
  static const char* const kHeroTemplateName;

  CFactory();
  ~CFactory();
  CFactory(const CFactory&) = delete;
  CFactory& operator=(const CFactory&) = delete;

  // Stepping off, then a fresh world (game start).
  void init();
  // The world with its gravity, sleeping and continuous collision, the ground body and the listener.
  void initPhysics();
  // One world step of 1/60 s when the world exists and stepping is on; the dt is not read. Body
  // changes and deletions asked for during the step run right after it.
  void update(float dt);
  // Stepping on or off (a map load turns it on).
  void setB2awake(bool awake) { m_bStepping = awake; }
  bool isB2awake() const { return m_bStepping; }
  b2Body* getGroundBody() const { return m_pGroundBody; }

  // A new actor of the kind and subkind, with a property block when the template id is not -1;
  // null for a kind or subkind without a class, and (with a log line) when the id's key already
  // holds a sprite of its map.
  CSprite* create_sprite(long long id, int templateId, int type, int job, int extra);
  // The hero (id 0, kind 4, subkind 5), kept in CFactory::spc.
  CSprite* CreatSpc();
  // The next value of the global object-id counter.
  long long creat_new_id();
  // Takes the model off its layer, destroys the sprite and deletes it with its property. Called
  // from a contact hook, all of that happens just after the step, and the sprite hears no further
  // contact of that step.
  void del(CSprite* sprite);
  // Game end: deletes every sprite of both maps, effect sprites included (without destroy), and
  // every property, forgets the hero and deletes the world. Safe to call twice.
  void destroy();

  // --- body changes (run at once, or right after the step when called during it) ---

  // True while the world is stepping, i.e. inside a contact hook.
  static bool isWorldLocked();
  // A body without an owner (ground, borders); null while the world steps or without a world.
  static b2Body* CreateBody(const b2BodyDef& def);
  // A body carrying the sprite as user data; the builder adds its fixtures, then the sprite's
  // m_pBody is set. Answers the body, or null when it waits for the end of the step.
  static b2Body* CreateSpriteBody(CSprite* sprite, const b2BodyDef& def, BodyBuilder build = BodyBuilder());
  // A second call for the same body before it is gone does nothing.
  static void DestroyBody(b2Body* body);
  static void SetTransform(b2Body* body, const b2Vec2& position, float angle);
  static void SetEnabled(b2Body* body, bool enabled);
  static void SetType(b2Body* body, b2BodyType type);
  // The fixture, or null when it waits for the end of the step (the shape is copied).
  static b2Fixture* CreateFixture(b2Body* body, const b2FixtureDef& def);
  static void DestroyFixture(b2Body* body, b2Fixture* fixture);
  // The sprite a body carries, null for the ground and borders.
  static CSprite* spriteOf(b2Body* body);
  // Whether the sprite's deletion waits for the end of the step.
  static bool isDeletePending(const CSprite* sprite);

  static b2World* b2world;
  static CTemplateGather entitygather;         // low id bits -> CEntityProperty
  static CSpriteGather ms_localSpriteGather;   // low id bits -> every sprite but effect sprites
  static CSpriteGather ms_globalSpriteGather;  // low id bits -> effect sprites (kind 13)
  static CSprite* spc;                         // the hero, or null

 private:
  // Runs the body changes and deletions that waited for the step.
  void _flushDeferred();
  // del without the step check.
  void _del(CSprite* sprite);
  // Takes the sprite's model out of the model registry and off its node.
  static void _removeModel(CSprite* sprite);

  ContactListener* m_pContactListener;
  b2Body* m_pGroundBody;
  bool m_bStepping;
};
