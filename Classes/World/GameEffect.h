#pragma once
// One-shot visual effects of a stage (and of the main menu): particle effects read from particle
// files, and animation effects that play a sprite-effect file at a point or following a sprite.
// Animation effects are pooled by name, two sprites per name, so quick repeats reuse them.
// Destroying the registry removes every effect it made.

#include <cstddef>  // gmArray.h uses size_t
#include <map>

#include "Classes/Sprite/CSprite.h"
#include "core/gmArray.h"
#include "core/gmString.h"
#include "core/gmVector3.h"

namespace engine {
class Node;
namespace particles {
class ParticleSystem;
}
}  // namespace engine

class CGlobalEffectSprite;

// One particle effect: its system, retained by the node, and a 90-frame play counter.
class ParticlesEffectNode {
 public:
  typedef gm::TStringBase<char> String;

  static constexpr int kLife = 90;  // frames
  static constexpr int kTagModulo = 100000;

  explicit ParticlesEffectNode(const String& name);
  ~ParticlesEffectNode();
  ParticlesEffectNode(const ParticlesEffectNode&) = delete;
  ParticlesEffectNode& operator=(const ParticlesEffectNode&) = delete;

  bool isValid() const { return m_pSystem != nullptr; }
  // Remembers the parent, restarts the counter and adds the system unless the parent already holds
  // a child with the node's tag. Nothing for a null parent.
  void play(engine::Node* parent);
  void logic_frame() {
    if (m_nRemaining > 0) --m_nRemaining;
  }
  bool isPlaying() const { return m_nRemaining > 0; }
  void setFrame(int frames) { m_nRemaining = frames; }
  // Takes the system off its parent and drops the node's reference; safe to call again.
  void destroy();

  int getTag() const { return m_nTag; }
  engine::particles::ParticleSystem* getSystem() const { return m_pSystem; }
  engine::Node* getParent() const { return m_pParent; }
  const String& getName() const { return m_strName; }
  const String& getFile() const { return m_strFile; }
  int getLife() const { return m_nLife; }
  int getRemaining() const { return m_nRemaining; }

 private:
  int m_nTag;
  int m_nLife = kLife;
  int m_nRemaining = 0;
  String m_strName;
  String m_strFile;
  engine::particles::ParticleSystem* m_pSystem = nullptr;  // retained
  engine::Node* m_pParent = nullptr;
};

// One pooled animation effect: the effect sprite (kind 13) it asked the factory for, or none. It
// hears when that sprite goes, so it never touches a deleted one.
class AnimationEffectNode : public CSpriteGoneListener {
 public:
  typedef gm::TStringBase<char> String;

  AnimationEffectNode(engine::Node* parent, const String& name);
  ~AnimationEffectNode() override;
  AnimationEffectNode(const AnimationEffectNode&) = delete;
  AnimationEffectNode& operator=(const AnimationEffectNode&) = delete;

  // It has an effect sprite and that sprite has its display node.
  bool isValid() const;
  void play(int) {}
  // Destroys the effect sprite, takes it off the effect list and deletes it; safe to call again.
  void destroy();

  CGlobalEffectSprite* getEffectSprite() const { return m_pSprite; }

  void OnSpriteGone(CSprite* sprite) override;

 private:
  CGlobalEffectSprite* m_pSprite = nullptr;
};

class GameEffect {
 public:
  typedef gm::TStringBase<char> String;
  typedef gm::TArray<AnimationEffectNode*, true, true, 8> AnimationArray;

  // Pooled animation effects keep at most this many sprites per name.
  static constexpr int kPoolSize = 2;

  GameEffect() {}
  ~GameEffect();
  GameEffect(const GameEffect&) = delete;
  GameEffect& operator=(const GameEffect&) = delete;

  void clear() {}
  void logic_frame() {}

  // Plays a particle effect from "data/res/world2d/particles/<name>" at the point; answers the node
  // (an invalid node, neither played nor registered, when the file did not load). The flag is not used.
  ParticlesEffectNode* playParticleEffect(engine::Node* parent, const String& name,
                                          const gm::TVector3<float>& point, float scale, bool flag);
  // Plays an animation effect at the point; answers the node used, or null. The int is not used.
  AnimationEffectNode* playAnimationEffect(engine::Node* parent, const String& name,
                                           const gm::TVector3<float>& point, float scale, bool pooled,
                                           int unused);
  // The same at the sprite's position; a valid node's effect then follows the sprite.
  AnimationEffectNode* playAnimationEffect(engine::Node* parent, const String& name, CSprite* sprite,
                                           float scale, bool pooled, int unused);

  const std::map<String, AnimationArray*>& getAnimations() const { return m_mapAnimations; }
  const std::map<String, int>& getNextIndex() const { return m_mapNextIndex; }
  const std::map<long long, ParticlesEffectNode*>& getParticles() const { return m_mapParticles; }

 private:
  std::map<String, AnimationArray*> m_mapAnimations;
  std::map<String, int> m_mapNextIndex;
  std::map<long long, ParticlesEffectNode*> m_mapParticles;
  // Particle nodes whose file did not load: handed back to the caller, freed with the registry.
  gm::TArray<ParticlesEffectNode*, true, true, 8> m_invalidParticles;
};
