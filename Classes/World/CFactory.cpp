/*
 * Creates, files and destroys the game's sprites and their property blocks, and routes changes to
 * the Box2D world. A kind and subkind pick a maker function, and the new sprite goes into a gather
 * keyed by its id and indexed by kind and subkind. Box2D forbids structural changes while it
 * steps, so those asked for by contact handlers wait in lists at file level. update() steps the
 * world and then runs the queue: body changes first, in the order asked, then sprite deletions.
 * init() must build the world before any body can be made.
 */
#include "Classes/World/CFactory.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/Logic/CDataStatic.h"
#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CCharacterSprite.h"
#include "Classes/Sprite/CGlobalEffectSprite.h"
#include "Classes/Sprite/CMonsterFishEnemyShiFuYu.h"
#include "Classes/Sprite/CMonsterFishFriendShoot.h"
#include "Classes/Sprite/CMonsterFishYelly.h"
#include "Classes/Sprite/CMonsterGasBottle.h"
#include "Classes/Sprite/CMonsterPombleDaTou.h"
#include "Classes/Sprite/CMonsterSceneBarrier.h"
#include "Classes/Sprite/CMonsterSceneDaTou.h"
#include "Classes/Sprite/CMonsterSceneFengChe.h"
#include "Classes/Sprite/CMonsterSceneQiangDing.h"
#include "Classes/Sprite/CMonsterSceneScoreStar.h"
#include "Classes/Sprite/CMonsterSceneShuiCi.h"
#include "Classes/Sprite/CMonsterSceneShuiLei.h"
#include "Classes/Sprite/CMonsterSceneWuZei.h"
#include "Classes/Sprite/CMonsterSceneXiangPiLei.h"
#include "Classes/Sprite/CNPCSpriteBasic.h"
#include "Classes/Sprite/CNPCSpriteEffect.h"
#include "Classes/Sprite/CNPCSpriteFengCheSwitch.h"
#include "Classes/Sprite/CNPCSpriteInfection.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrent.h"
#include "Classes/Sprite/CNPCSpriteOceanCurrentSwitch.h"
#include "Classes/Sprite/CNPCSpriteStateBarrier.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick.h"
#include "Classes/Sprite/CNPCSpriteStateBarrierBrick_SonCoin.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/Sprite/CTransmitSpriteBasic.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "engine/log/Log.h"

b2World* CFactory::b2world = nullptr;
CTemplateGather CFactory::entitygather;
CSpriteGather CFactory::ms_localSpriteGather;
CSpriteGather CFactory::ms_globalSpriteGather;
CSprite* CFactory::spc = nullptr;
const char* const CFactory::kHeroTemplateName = "Kip Ruun";

// --- the class tables ---
//
// The one place that maps a kind and subkind to an actor class.

namespace {

typedef CSprite* (*SpriteMaker)(long long id, int type, int job, int extra, CEntityProperty* property);

// Wraps a constructor, whose address C++ does not let you take, in a function the tables can point
// to.
template <class T>
CSprite* Make(long long id, int type, int job, int extra, CEntityProperty* property) {
  return new T(id, type, job, extra, property);
}

// Hero, stage objects, bullets and effect sprites.
const SpriteMaker kCharacterSprite = &Make<CCharacterSprite>;
const SpriteMaker kTransmitSpriteBasic = &Make<CTransmitSpriteBasic>;
const SpriteMaker kBulletSprite = &Make<CBulletSprite>;
const SpriteMaker kGlobalEffectSprite = &Make<CGlobalEffectSprite>;
const SpriteMaker kNPCSpriteBasic = &Make<CNPCSpriteBasic>;
const SpriteMaker kNPCSpriteEffect = &Make<CNPCSpriteEffect>;
const SpriteMaker kNPCSpriteOceanCurrent = &Make<CNPCSpriteOceanCurrent>;
const SpriteMaker kNPCSpriteOceanCurrentSwitch = &Make<CNPCSpriteOceanCurrentSwitch>;
const SpriteMaker kNPCSpriteInfection = &Make<CNPCSpriteInfection>;
const SpriteMaker kNPCSpriteFengCheSwitch = &Make<CNPCSpriteFengCheSwitch>;
const SpriteMaker kNPCSpriteStateBarrier = &Make<CNPCSpriteStateBarrier>;
const SpriteMaker kNPCSpriteStateBarrierBrick = &Make<CNPCSpriteStateBarrierBrick>;
const SpriteMaker kNPCSpriteStateBarrierBrickSonCoin = &Make<CNPCSpriteStateBarrierBrick_SonCoin>;
// Monsters and hazards.
const SpriteMaker kMonsterFishFriendShoot = &Make<CMonsterFishFriendShoot>;
const SpriteMaker kMonsterFishYelly = &Make<CMonsterFishYelly>;
const SpriteMaker kMonsterFishEnemyShiFuYu = &Make<CMonsterFishEnemyShiFuYu>;
const SpriteMaker kMonsterGasBottle = &Make<CMonsterGasBottle>;
const SpriteMaker kMonsterSceneScoreStar = &Make<CMonsterSceneScoreStar>;
const SpriteMaker kMonsterSceneShuiLei = &Make<CMonsterSceneShuiLei>;
const SpriteMaker kMonsterSceneShuiCi = &Make<CMonsterSceneShuiCi>;
const SpriteMaker kMonsterSceneWuZei = &Make<CMonsterSceneWuZei>;
const SpriteMaker kMonsterSceneXiangPiLei = &Make<CMonsterSceneXiangPiLei>;
const SpriteMaker kMonsterSceneDaTou = &Make<CMonsterSceneDaTou>;
const SpriteMaker kMonsterSceneQiangDing = &Make<CMonsterSceneQiangDing>;
const SpriteMaker kMonsterSceneFengChe = &Make<CMonsterSceneFengChe>;
const SpriteMaker kMonsterSceneBarrier = &Make<CMonsterSceneBarrier>;
const SpriteMaker kMonsterPombleDaTou = &Make<CMonsterPombleDaTou>;

// A run of subkinds, both ends included, that share one maker.
struct JobRow {
  int first;
  int last;
  SpriteMaker make;
};

// Kind 5; any subkind not listed is a CNPCSpriteBasic.
const JobRow kNpcRows[] = {
    {JOB_NPC_EFFECT, JOB_NPC_EFFECT, kNPCSpriteEffect},
    {JOB_NPC_OCEANCURRENT_HOT, JOB_NPC_OCEANCURRENT_HOT, kNPCSpriteOceanCurrent},
    {JOB_NPC_OCEANCURRENT_SWITCH, JOB_NPC_OCEANCURRENT_SWITCH, kNPCSpriteOceanCurrentSwitch},
    {JOB_NPC_INFECTION, JOB_NPC_INFECTION, kNPCSpriteInfection},
    {JOB_NPC_FENGCHE_SWITCH, JOB_NPC_FENGCHE_SWITCH, kNPCSpriteFengCheSwitch},
    {JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL, JOB_NPC_POMBLE_STATE_BARRIER_DEPLUSSPEED,
     kNPCSpriteStateBarrier},
    {JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK, JOB_NPC_POMBLE_STATE_BARRIER_BULLETSTOCK,
     kNPCSpriteStateBarrier},
    {JOB_NPC_POMBLE_STATE_BARRIER_MYSTERY, JOB_NPC_POMBLE_STATE_BARRIER_BRICK, kNPCSpriteStateBarrierBrick},
    {JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN_STATIC, JOB_NPC_POMBLE_STATE_BARRIER_BRICKSONCOIN,
     kNPCSpriteStateBarrierBrickSonCoin},
};

// Kind 6; a subkind not listed has no class.
const JobRow kOgreRows[] = {
    {JOB_FISH_FRIEND_SHOOT, JOB_FISH_FRIEND_SHOOT, kMonsterFishFriendShoot},
    {JOB_FISH_ENEMY_YELLY, JOB_FISH_ENEMY_YELLY, kMonsterFishYelly},
    {JOB_FISH_ENEMY_SHIFUYU, JOB_FISH_ENEMY_SHIFUYU, kMonsterFishEnemyShiFuYu},
    {JOB_GASBOTTLE, JOB_GASBOTTLE, kMonsterGasBottle},
    {JOB_SCENE_SCORESTAR, JOB_SCENE_SCORESTAR, kMonsterSceneScoreStar},
    {JOB_SCENE_TOUCHDIE_ADD_LIFE, JOB_SCENE_TOUCHDIE_ADD_DEFEND, kMonsterSceneScoreStar},
    {JOB_SCENE_SHUILEI, JOB_SCENE_SHUILEI, kMonsterSceneShuiLei},
    {JOB_SCENE_SHUICI, JOB_SCENE_SHUICI, kMonsterSceneShuiCi},
    {JOB_SCENE_WUZEI, JOB_SCENE_WUZEI, kMonsterSceneWuZei},
    {JOB_SCENE_XIANGPILEI, JOB_SCENE_XIANGPILEI, kMonsterSceneXiangPiLei},
    {JOB_SCENE_DATOU, JOB_SCENE_DATOU, kMonsterSceneDaTou},
    {JOB_SCENE_QIANGDING, JOB_SCENE_QIANGDING, kMonsterSceneQiangDing},
    {JOB_SCENE_FENGCHE, JOB_SCENE_FENGCHE, kMonsterSceneFengChe},
    {JOB_SCENE_BARRIER, JOB_SCENE_BARRIER, kMonsterSceneBarrier},
    {70, 72, kMonsterPombleDaTou},  // enemies of the tile scan
    {80, 82, kMonsterPombleDaTou},  // bosses
};

template <size_t N>
SpriteMaker FindRow(const JobRow (&rows)[N], int job) {
  for (const JobRow& row : rows) {
    if (job >= row.first && job <= row.last) return row.make;
  }
  return nullptr;
}

// The maker of a kind and subkind, or null when the game has no class for it.
SpriteMaker ClassFor(int type, int job) {
  switch (type) {
    case TYPE_SPC:
      return kCharacterSprite;
    case TYPE_NPC: {
      SpriteMaker make = FindRow(kNpcRows, job);
      return make ? make : kNPCSpriteBasic;
    }
    case TYPE_OGRE:
      return FindRow(kOgreRows, job);
    case TYPE_TRANS:
      return kTransmitSpriteBasic;
    case TYPE_ATTACK:
      return job == JOB_FISH_BULLET ? kBulletSprite : nullptr;
    case TYPE_GLOBALEFFECT:
      return kGlobalEffectSprite;
    default:
      return nullptr;
  }
}

// --- body changes that wait for the end of the step ---

struct PendingChange {
  b2Body* body;               // the body changed; null for a body still to be made
  std::function<void()> run;  // emptied when its sprite goes away before the step ends
  CSprite* owner;             // the sprite a body is made for, or null
};

b2BlockAllocator g_shapeAllocator;  // copies of the shapes of fixtures still to be made; outlives the list
std::vector<PendingChange> g_changes;
std::vector<b2Body*> g_dyingBodies;       // queued for destruction: later changes are dropped
std::vector<b2Fixture*> g_dyingFixtures;  // the same for fixtures
std::vector<CSprite*> g_pendingDeletes;

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

void Defer(b2Body* body, std::function<void()> run, CSprite* owner = nullptr) {
  // A change to a body already queued for destruction would run after the body is freed, so it is
  // dropped.
  if (body && Contains(g_dyingBodies, body)) return;
  g_changes.push_back(PendingChange{body, std::move(run), owner});
}

// A sprite that goes away during the step must not get a body after it.
class PendingBodyGoneHook : public CSpriteGoneListener {
 public:
  void OnSpriteGone(CSprite* sprite) override {
    for (PendingChange& change : g_changes) {
      // Emptied in place rather than erased, which keeps the loop over the list valid; the flush
      // skips it.
      if (change.owner == sprite) change.run = nullptr;
    }
  }
};

void WatchPendingBodies() {
  static PendingBodyGoneHook s_hook;
  CSprite::AddGoneListener(&s_hook);
}

// Runs the change on the body now, or right after the step while the world is locked.
template <class Change>
void ChangeNowOrAfterStep(b2Body* body, Change change) {
  if (!body) return;
  if (!CFactory::isWorldLocked()) {
    change(body);
    return;
  }
  Defer(body, [body, change]() { change(body); });
}

// Drops the queue without running it: the callers go on to delete the world, and the closures
// point at bodies inside it.
void ForgetDeferred() {
  g_changes.clear();
  g_dyingBodies.clear();
  g_dyingFixtures.clear();
  g_pendingDeletes.clear();
}

// The block allocator picks its free list by size, so Free needs the exact size of the concrete
// shape that Clone allocated.
int ShapeSize(b2Shape::Type type) {
  switch (type) {
    case b2Shape::e_circle:
      return sizeof(b2CircleShape);
    case b2Shape::e_edge:
      return sizeof(b2EdgeShape);
    case b2Shape::e_polygon:
      return sizeof(b2PolygonShape);
    case b2Shape::e_chain:
      return sizeof(b2ChainShape);
    default:
      return 0;
  }
}

// A shape copy that frees itself when the last change holding it is gone.
std::shared_ptr<b2Shape> CopyShape(const b2Shape* shape) {
  return std::shared_ptr<b2Shape>(shape->Clone(&g_shapeAllocator), [](b2Shape* copy) {
    // Read before the destructor runs, while the type is still valid. Clone builds the shape
    // inside the allocator's memory, so a plain delete would hand it to the wrong heap.
    const int size = ShapeSize(copy->GetType());
    copy->~b2Shape();
    g_shapeAllocator.Free(copy, size);
  });
}

}  // namespace

// --- CTemplateGather ---

vq::Object* CTemplateGather::find(int key) const {
  auto it = m_map.find(key);
  return it == m_map.end() ? nullptr : it->second;
}

bool CTemplateGather::add(int key, vq::Object* object) {
  // emplace leaves an existing entry alone, so a taken key gives false and the object stays with
  // the caller.
  return m_map.emplace(key, object).second;
}

vq::Object* CTemplateGather::remove(int key) {
  auto it = m_map.find(key);
  if (it == m_map.end()) return nullptr;
  vq::Object* object = it->second;
  m_map.erase(it);
  return object;
}

// --- CSpriteGather ---

namespace {

const CSpriteGather::Sprites& NoSprites() {
  // One shared empty list, so that ofType and ofJob can return a reference even for a kind with no
  // entry.
  static const CSpriteGather::Sprites none;
  return none;
}

}  // namespace

// Files the object in the key map first and stops there if the key is taken, so the indexes gain
// no entry the map lacks. A sprite is then also listed by type, by job and by its own address; any
// other object stays in the map alone.
bool CSpriteGather::add(int key, vq::Object* object) {
  if (!CTemplateGather::add(key, object)) return false;
  CSprite* sprite = dynamic_cast<CSprite*>(object);
  if (!sprite) return true;
  // Remembers the kinds as they are now, so that remove() looks in the right lists even if the
  // sprite's fields change later.
  m_listed[key] = Filing{sprite, sprite->m_nType, sprite->m_nJob};
  m_keysOf.emplace(sprite, key);
  _insert(m_byType[sprite->m_nType], key, sprite);
  _insert(m_byJob[sprite->m_nJob], key, sprite);
  return true;
}

vq::Object* CSpriteGather::remove(int key) {
  vq::Object* object = CTemplateGather::remove(key);
  auto listed = m_listed.find(key);
  if (listed == m_listed.end()) return object;
  // The kinds filed are used, not the sprite's own: it may be half torn down already.
  const Filing filing = listed->second;
  m_listed.erase(listed);
  _erase(m_byType[filing.type], key);
  _erase(m_byJob[filing.job], key);
  // One sprite may be filed under several keys; only the pair with this key goes.
  auto range = m_keysOf.equal_range(filing.sprite);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second != key) continue;
    m_keysOf.erase(it);
    break;
  }
  return object;
}

void CSpriteGather::clear() {
  CTemplateGather::clear();
  m_byType.clear();
  m_byJob.clear();
  m_listed.clear();
  m_keysOf.clear();
}

// The reference points into the live index, so creating or deleting a sprite of this type while
// looping over it invalidates the iterators. Loop over a copy where the loop body may do that.
const CSpriteGather::Sprites& CSpriteGather::ofType(int type) const {
  auto it = m_byType.find(type);
  return it == m_byType.end() ? NoSprites() : it->second.sprites;
}

const CSpriteGather::Sprites& CSpriteGather::ofJob(int job) const {
  auto it = m_byJob.find(job);
  return it == m_byJob.end() ? NoSprites() : it->second.sprites;
}

// Sorting by address first brings duplicates together so that unique can drop them. Each sprite is
// then expanded to its keys and sorted by key: with A under 9 and B under 4, the input B, A, B
// returns B, A. A sprite filed under two keys comes out twice, and one that is not filed drops
// out.
CSpriteGather::Sprites CSpriteGather::filedInKeyOrder(Sprites sprites) const {
  std::sort(sprites.begin(), sprites.end());
  sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());
  std::vector<std::pair<int, CSprite*>> keyed;
  keyed.reserve(sprites.size());
  for (CSprite* sprite : sprites) {
    auto range = m_keysOf.equal_range(sprite);
    for (auto it = range.first; it != range.second; ++it) keyed.emplace_back(it->second, sprite);
  }
  std::sort(keyed.begin(), keyed.end());
  sprites.clear();
  for (const auto& entry : keyed) sprites.push_back(entry.second);
  return sprites;
}

void CSpriteGather::_insert(Listing& listing, int key, CSprite* sprite) {
  // Ids only grow, so a new sprite nearly always goes last.
  auto at = std::lower_bound(listing.keys.begin(), listing.keys.end(), key);
  // Keys and sprites are parallel arrays; the index is taken now because inserting the key may
  // invalidate the iterator.
  const auto index = at - listing.keys.begin();
  listing.keys.insert(at, key);
  listing.sprites.insert(listing.sprites.begin() + index, sprite);
}

void CSpriteGather::_erase(Listing& listing, int key) {
  auto at = std::lower_bound(listing.keys.begin(), listing.keys.end(), key);
  if (at == listing.keys.end() || *at != key) return;
  const auto index = at - listing.keys.begin();
  listing.keys.erase(at);
  listing.sprites.erase(listing.sprites.begin() + index);
}

// --- ContactListener ---

void ContactListener::BeginContact(b2Contact* contact) {
  Contact record;
  record.fixtureA = contact->GetFixtureA();
  record.fixtureB = contact->GetFixtureB();
  record.spriteA = CFactory::spriteOf(record.fixtureA->GetBody());
  record.spriteB = CFactory::spriteOf(record.fixtureB->GetBody());
  // A sprite deleted earlier in this step is still in memory, but it hears nothing more.
  if (record.spriteA && !CFactory::isDeletePending(record.spriteA)) record.spriteA->on_b2begincontact(record);
  // Tested only now, as the handler of the first sprite may have just deleted the second one.
  if (record.spriteB && !CFactory::isDeletePending(record.spriteB)) record.spriteB->on_b2begincontact(record);
}

// --- CFactory ---

CFactory::CFactory() : m_pContactListener(nullptr), m_pGroundBody(nullptr), m_bStepping(false) {}

CFactory::~CFactory() {
  // The sprites and properties are left to destroy(), which the game calls at its end.
  ForgetDeferred();
  // The world holds a raw pointer to the listener, so it goes first; its bodies go with it.
  delete b2world;
  b2world = nullptr;
  delete m_pContactListener;
  m_pContactListener = nullptr;
}

void CFactory::init() {
  m_bStepping = false;
  // A second init starts a fresh world rather than leaking the old one.
  ForgetDeferred();
  delete b2world;
  b2world = nullptr;
  delete m_pContactListener;
  m_pContactListener = nullptr;
  m_pGroundBody = nullptr;
  initPhysics();
}

void CFactory::initPhysics() {
  b2world = new b2World(b2Vec2(kGravityX, kGravityY));
  b2world->SetAllowSleeping(true);
  b2world->SetContinuousPhysics(true);

  b2BodyDef groundDef;
  groundDef.type = b2_staticBody;
  groundDef.position.Set(0.0f, 0.0f);
  m_pGroundBody = b2world->CreateBody(&groundDef);

  // Box2D does not take ownership of the listener, so the factory has to delete it.
  m_pContactListener = new ContactListener();
  b2world->SetContactListener(m_pContactListener);
}

// The elapsed time is ignored: each call advances the world by one fixed step, and only while
// m_bStepping is set, which init() turns off. Queued work is flushed straight after the step, once
// the world is unlocked.
void CFactory::update(float) {
  if (!b2world || !m_bStepping) return;
  b2world->Step(kTimeStep, kVelocityIterations, kPositionIterations);
  _flushDeferred();
}

// Empties both queues after a step. Each pass swaps a queue into a local list first, so entries
// added by a change or a destructor can't disturb the loop, and the outer loop goes round until
// nothing is left. Body changes come before deletions, so the sprites that the closures point to
// are still in memory.
void CFactory::_flushDeferred() {
  while (!g_changes.empty() || !g_pendingDeletes.empty()) {
    std::vector<PendingChange> changes;
    changes.swap(g_changes);
    // Box2D reuses the memory of freed bodies, so an old address left here could make Defer drop
    // changes to a new body.
    g_dyingBodies.clear();
    g_dyingFixtures.clear();
    for (PendingChange& change : changes) {
      if (change.run) change.run();
    }

    std::vector<CSprite*> deletes;
    deletes.swap(g_pendingDeletes);
    for (CSprite* sprite : deletes) _del(sprite);
  }
}

CSprite* CFactory::create_sprite(long long id, int templateId, int type, int job, int extra) {
  // Ids 5 and 4294967301 both give key 5, as only the low 32 bits are kept.
  const int key = CTemplateGather::keyOf(id);
  SpriteMaker make = ClassFor(type, job);
  CTemplateGather& sprites = type == TYPE_GLOBALEFFECT ? ms_globalSpriteGather : ms_localSpriteGather;
  // A sprite that could not be filed would be reachable from nowhere; ids share their low 32 bits
  // once the counter has gone round.
  if (make && sprites.has(key)) {
    LOGI("CFactory::create_sprite: key %d of id %lld is taken; no sprite made", key, id);
    return nullptr;
  }

  CEntityProperty* property = nullptr;
  // -1 stands for no template, and the sprite then gets no property block.
  if (templateId != -1) {
    // An id already filed keeps its block; the new sprite shares it instead of leaking a second one.
    property = static_cast<CEntityProperty*>(entitygather.find(key));
    if (!property) {
      property = new CEntityProperty(id, templateId, type, job, extra);
      entitygather.add(key, property);
    }
  }

  if (!make) return nullptr;

  // Effect sprites never take a property.
  CSprite* sprite = make(id, type, job, extra, type == TYPE_GLOBALEFFECT ? nullptr : property);
  sprites.add(key, sprite);
  return sprite;
}

// The hero is filed under the fixed id 0, and has no property when the template is missing. Delete
// the old hero first: while key 0 is taken, create_sprite returns null and spc becomes null with
// it.
CSprite* CFactory::CreatSpc() {
  CTemplateOgre* tpl = CDataStatic::sOgreGather.findByNameEn(kHeroTemplateName);
  const int templateId = tpl ? tpl->getID() : -1;
  spc = create_sprite(0, templateId, TYPE_SPC, JOB_SPC, 0);
  return spc;
}

long long CFactory::creat_new_id() {
  return ++vq::Object::__s_obj_id__;
}

// Deletes now, or queues the sprite while the world is stepping. A queued sprite stays in memory
// until the flush, and it is queued once only, since a second entry would lead to freed memory.
void CFactory::del(CSprite* sprite) {
  if (!sprite) return;
  if (isWorldLocked()) {
    if (!Contains(g_pendingDeletes, sprite)) g_pendingDeletes.push_back(sprite);
    return;
  }
  _del(sprite);
}

void CFactory::_removeModel(CSprite* sprite) {
  if (!sprite->m_pModel) return;
  vq::CCModel2d* model = sprite->m_pModel;
  sprite->m_pModel = nullptr;
  vq::COmbrix::Instance()->m_modelMgr.del(model->getParent(), model->vq::Object2d::getId());
}

// Takes a sprite apart in a fixed order: model, destroy(), map entry, the object, then the
// property. The key and the property pointer are read before the delete, because afterwards the
// sprite's fields are gone. A sprite filed in neither map is not freed here.
void CFactory::_del(CSprite* sprite) {
  _removeModel(sprite);
  sprite->destroy();

  const int key = CTemplateGather::keyOf(sprite->m_llId);
  CEntityProperty* ownProperty = sprite->m_pProperty;
  if (sprite == spc) spc = nullptr;
  // Only this sprite's own entries go; another object filed under the same key stays.
  bool filed = false;
  if (ms_localSpriteGather.find(key) == sprite) {
    ms_localSpriteGather.remove(key);
    filed = true;
  } else if (ms_globalSpriteGather.find(key) == sprite) {
    ms_globalSpriteGather.remove(key);
    filed = true;
  }
  if (filed) delete sprite;

  vq::Object* property = entitygather.find(key);
  // The property goes after the sprite, whose destructor may still read it. For a sprite that was
  // not filed, the block under its key goes only if it is the sprite's own.
  if (property && (filed || property == ownProperty)) {
    entitygather.remove(key);
    delete property;
  }
}

void CFactory::destroy() {
  ForgetDeferred();

  // Unfile first: a sprite's destructor may still look at the maps. Their models leave the model
  // registry as with del, so none outlives its sprite; their destroy() is not called. Effect sprites
  // go too: one that no effect node owns (a spawn line's) never dies by itself. Every sprite list
  // and effect node hears of each deletion.
  std::vector<vq::Object*> sprites;
  for (CTemplateGather* gather : {&ms_localSpriteGather, &ms_globalSpriteGather}) {
    for (const auto& entry : *gather) sprites.push_back(entry.second);
    gather->clear();
  }
  for (vq::Object* object : sprites) {
    CSprite* sprite = static_cast<CSprite*>(object);
    _removeModel(sprite);
    delete sprite;
  }

  // Sprites point to their properties, so these go second; clearing the map before the deletes
  // leaves no dangling entries in it.
  std::vector<vq::Object*> properties;
  for (const auto& entry : entitygather) properties.push_back(entry.second);
  entitygather.clear();
  for (vq::Object* property : properties) delete property;

  spc = nullptr;
  // The world goes after the sprites, so a destructor that destroys its own body still finds it.
  delete b2world;
  b2world = nullptr;
  delete m_pContactListener;
  m_pContactListener = nullptr;
  m_pGroundBody = nullptr;
  m_bStepping = false;
}

// --- body changes ---

bool CFactory::isWorldLocked() {
  // Box2D locks the world for the length of Step, contact callbacks included. Without a world this
  // is false.
  return b2world && b2world->IsLocked();
}

bool CFactory::isDeletePending(const CSprite* sprite) {
  return std::find(g_pendingDeletes.begin(), g_pendingDeletes.end(), sprite) != g_pendingDeletes.end();
}

CSprite* CFactory::spriteOf(b2Body* body) {
  // The cast holds because CreateSpriteBody stores the sprite's address there; a body without one
  // gives null.
  return body ? reinterpret_cast<CSprite*>(body->GetUserData().pointer) : nullptr;
}

// Refuses during a step instead of queueing, as the body itself is the result; CreateSpriteBody is
// the call that can wait.
b2Body* CFactory::CreateBody(const b2BodyDef& def) {
  if (!b2world) return nullptr;
  if (b2world->IsLocked()) {
    LOGI("CFactory::CreateBody: no body can be made during the physics step");
    return nullptr;
  }
  return b2world->CreateBody(&def);
}

// Makes a body tied to a sprite, at once or after the step. In the second case the result is null
// and the body turns up in the sprite's m_pBody after the flush, so later code should read it
// there. The definition is copied because the caller's may be gone by then, and build runs on the
// fresh body before m_pBody is set.
b2Body* CFactory::CreateSpriteBody(CSprite* sprite, const b2BodyDef& def, BodyBuilder build) {
  if (!b2world) return nullptr;
  b2BodyDef owned = def;
  owned.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
  auto make = [owned, sprite, build]() -> b2Body* {
    if (!b2world) return nullptr;
    b2Body* body = b2world->CreateBody(&owned);
    if (build) build(body);
    if (sprite) sprite->m_pBody = body;
    return body;
  };
  if (!b2world->IsLocked()) return make();
  WatchPendingBodies();
  // No body exists yet, so the sprite is passed as owner; the gone hook uses it to cancel the
  // change.
  Defer(
      nullptr, [make]() { make(); }, sprite);
  return nullptr;
}

void CFactory::DestroyBody(b2Body* body) {
  if (!body || !b2world) return;
  if (!b2world->IsLocked()) {
    b2world->DestroyBody(body);
    return;
  }
  if (Contains(g_dyingBodies, body)) return;
  Defer(body, [body]() {
    if (b2world) b2world->DestroyBody(body);
  });
  // Marked only after queueing: with the order reversed, Defer would find the body in the list and
  // drop its destruction.
  g_dyingBodies.push_back(body);
}

// During a step the body keeps its old place until the flush, so reading it back at once gives the
// old value.
void CFactory::SetTransform(b2Body* body, const b2Vec2& position, float angle) {
  ChangeNowOrAfterStep(body, [position, angle](b2Body* b) { b->SetTransform(position, angle); });
}

void CFactory::SetEnabled(b2Body* body, bool enabled) {
  ChangeNowOrAfterStep(body, [enabled](b2Body* b) { b->SetEnabled(enabled); });
}

void CFactory::SetType(b2Body* body, b2BodyType type) {
  ChangeNowOrAfterStep(body, [type](b2Body* b) { b->SetType(type); });
}

// Returns null both for missing input and for a fixture that is queued, so a caller that needs the
// fixture must get it from the body after the step.
b2Fixture* CFactory::CreateFixture(b2Body* body, const b2FixtureDef& def) {
  if (!body || !def.shape) return nullptr;
  if (!isWorldLocked()) return body->CreateFixture(&def);
  // The definition only points to the caller's shape, which may be gone after the step. The shared
  // pointer lets the closure be copied, as std::function requires, and the last copy frees the
  // shape.
  std::shared_ptr<b2Shape> shape = CopyShape(def.shape);
  Defer(body, [body, def, shape]() {
    b2FixtureDef copy = def;
    // Box2D clones the shape again inside CreateFixture, so this copy may go afterwards.
    copy.shape = shape.get();
    body->CreateFixture(&copy);
  });
  return nullptr;
}

void CFactory::DestroyFixture(b2Body* body, b2Fixture* fixture) {
  if (!body || !fixture) return;
  if (!isWorldLocked()) {
    body->DestroyFixture(fixture);
    return;
  }
  // A second request would destroy a fixture that no longer exists.
  if (Contains(g_dyingFixtures, fixture)) return;
  Defer(body, [body, fixture]() { body->DestroyFixture(fixture); });
  g_dyingFixtures.push_back(fixture);
}
