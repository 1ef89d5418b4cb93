/*
 * Creates, plays and frees particle and sprite effects, with GameEffect as the registry that owns
 * the nodes it hands out. A particle effect gets a new node per call, registered under its tag,
 * while animation effects take turns on a small pool per name. Each node wraps one engine object
 * and may be invalid when that object could not be made, so callers check isValid before using it.
 * Pointers returned to callers are borrowed and end at the latest with the registry.
 */
#include "Classes/World/GameEffect.h"

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CGlobalEffectSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "engine/particles/ParticleSystem.h"

namespace {

const char* const kParticleFileFormat = "data/res/world2d/particles/%s";

}  // namespace

// ---------------------------------------------------------------------------------------------
// ParticlesEffectNode

ParticlesEffectNode::ParticlesEffectNode(const String& name)
    : m_nTag(static_cast<int>(TSingleton<CFactory>::Instance()->creat_new_id() % kTagModulo)),
      m_strName(name),
      m_strFile(String::Format(kParticleFileFormat, name.c_str())) {
  m_pSystem = engine::particles::ParticleSystem::create(m_strFile.c_str());
  if (!m_pSystem) return;
  // The node's own reference keeps the system alive after it removes itself from the parent on
  // finishing, so getSystem and a later play still have an object to work on.
  m_pSystem->retain();
  m_pSystem->setBlendAdditive(false);
  m_pSystem->setAutoRemoveOnFinish(true);
  m_pSystem->setTag(m_nTag);
}

ParticlesEffectNode::~ParticlesEffectNode() {
  destroy();
}

void ParticlesEffectNode::play(engine::Node* parent) {
  if (!parent) return;
  m_pParent = parent;
  m_nRemaining = m_nLife;
  // A parent that already has a child with this tag gets no second one, though the counter above
  // has restarted.
  if (!m_pSystem || parent->getChildByTag(m_nTag)) return;
  // Still on another parent: a node is shown in one place.
  if (m_pSystem->getParent()) m_pSystem->removeFromParentAndCleanup(true);
  parent->addChild(m_pSystem, m_nTag, m_nTag);
}

void ParticlesEffectNode::destroy() {
  if (!m_pSystem) return;
  // The parent's reference goes with the removal (if the system is still on it), ours right after;
  // forgetting the pointer makes a second destroy (the destructor's) a no-op.
  engine::particles::ParticleSystem* system = m_pSystem;
  m_pSystem = nullptr;
  system->removeFromParentAndCleanup(true, true);
  system->release();
  m_pParent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// AnimationEffectNode

AnimationEffectNode::AnimationEffectNode(engine::Node* parent, const String& name) {
  CFactory* factory = TSingleton<CFactory>::Instance();
  CSprite* sprite =
      factory->create_sprite(factory->creat_new_id(), -1, TYPE_GLOBALEFFECT, JOB_GLOBALEFFECT, 0);
  if (!sprite) return;
  m_pSprite = dynamic_cast<CGlobalEffectSprite*>(sprite);
  // Both early exits come before the listener is added and the sprite is listed, so an invalid
  // node has nothing to undo.
  if (!m_pSprite) {
    // Not an effect sprite after all: nothing here could drive it.
    factory->del(sprite);
    return;
  }
  CSprite::AddGoneListener(this);
  CSpriteEngineCenter::globaleffect.addElement(m_pSprite);
  m_pSprite->setSpriteResource(parent, name);
}

// Releases nothing itself: destroy() must run before the delete, or the sprite stays listed and
// the listener registered. GameEffect's destructor keeps that order.
AnimationEffectNode::~AnimationEffectNode() {}

bool AnimationEffectNode::isValid() const {
  return m_pSprite && m_pSprite->getNode();
}

void AnimationEffectNode::destroy() {
  if (!m_pSprite) return;
  CGlobalEffectSprite* sprite = m_pSprite;
  // The pointer is cleared and the listener dropped first, so deleting the sprite below does not
  // call back into this node. The sprite leaves the effect list before the factory deletes it, so
  // the list holds no dead pointer.
  m_pSprite = nullptr;
  CSprite::RemoveGoneListener(this);
  sprite->destroy();
  CSpriteEngineCenter::globaleffect.removeElement(sprite);
  TSingleton<CFactory>::Instance()->del(sprite);
}

void AnimationEffectNode::OnSpriteGone(CSprite* sprite) {
  // Sprites other than this node's are ignored. After its own has gone, the node stays in the pool
  // as invalid and is not given a new sprite.
  if (m_pSprite && sprite == m_pSprite) {
    m_pSprite = nullptr;
    CSprite::RemoveGoneListener(this);
  }
}

// ---------------------------------------------------------------------------------------------
// GameEffect

GameEffect::~GameEffect() {
  for (auto& entry : m_mapAnimations) {
    AnimationArray* nodes = entry.second;
    for (int i = 0; i < nodes->count(); ++i) {
      (*nodes)[i]->destroy();
      delete (*nodes)[i];
    }
    delete nodes;
  }
  m_mapAnimations.clear();
  // Deleting a particle node is enough, since its destructor calls destroy(); the animation nodes
  // above need the explicit call.
  for (auto& entry : m_mapParticles) delete entry.second;
  m_mapParticles.clear();
  for (int i = 0; i < m_invalidParticles.count(); ++i) delete m_invalidParticles[i];
  m_invalidParticles.resize(0);
  m_mapNextIndex.clear();
}

ParticlesEffectNode* GameEffect::playParticleEffect(engine::Node* parent, const String& name,
                                                    const gm::TVector3<float>& point, float scale, bool) {
  ParticlesEffectNode* node = new ParticlesEffectNode(name);
  if (!node->isValid()) {
    m_invalidParticles.push_back(node);
    return node;
  }
  // Tags repeat only after 100000 ids, long after an effect of 90 frames ended: the old node goes
  // first, so neither its system nor its tag on the parent outlives its entry.
  auto old = m_mapParticles.find(node->getTag());
  if (old != m_mapParticles.end()) {
    delete old->second;
    m_mapParticles.erase(old);
  }
  node->play(parent);
  node->getSystem()->setPosition(point.x, point.y);
  node->getSystem()->setScale(scale);
  // The entry stays after the effect has ended, until a node with the same tag replaces it or the
  // registry goes; the returned pointer is valid that long.
  m_mapParticles[node->getTag()] = node;
  return node;
}

AnimationEffectNode* GameEffect::playAnimationEffect(engine::Node* parent, const String& name,
                                                     const gm::TVector3<float>& point, float scale,
                                                     bool pooled, int) {
  // A reference into the map, so the array created below is stored under the name at once.
  AnimationArray*& nodes = m_mapAnimations[name];
  if (!nodes) {
    nodes = new AnimationArray();
    m_mapNextIndex[name] = 0;
  }
  int& next = m_mapNextIndex[name];

  AnimationEffectNode* node = nullptr;
  if (!pooled) {
    // Without pooling only an existing node plays.
    if (nodes->empty()) return nullptr;
    node = (*nodes)[0];
  } else if (nodes->count() < kPoolSize) {
    // The parent counts only here: a reused node stays under the parent it was created with.
    node = new AnimationEffectNode(parent, name);
    nodes->push_back(node);
    next = nodes->count() - 1;
  } else {
    // With two nodes the turns go 0, 1, 0, 1: the second creation left next at 1, so the third
    // call gets (1 + 1) % 2 = 0. That restarts the older effect even if it is still running.
    next = (next + 1) % nodes->count();
    node = (*nodes)[next];
  }

  if (node->isValid()) {
    CGlobalEffectSprite* sprite = node->getEffectSprite();
    // A reused sprite may still follow the master of its last use, so it is cleared before the new
    // position is set.
    sprite->SetMasterSprite(nullptr);
    sprite->set_coord(vq::Vector3(point.x, point.y, point.z));
    sprite->setScale(scale);
    sprite->play();
  }
  return node;
}

AnimationEffectNode* GameEffect::playAnimationEffect(engine::Node* parent, const String& name,
                                                     CSprite* sprite, float scale, bool pooled, int unused) {
  if (!sprite) return nullptr;
  AnimationEffectNode* node = playAnimationEffect(parent, name, sprite->m_vPos, scale, pooled, unused);
  // Set after the call above, because that call clears the master.
  if (node && node->isValid()) node->getEffectSprite()->SetMasterSprite(sprite);
  return node;
}
