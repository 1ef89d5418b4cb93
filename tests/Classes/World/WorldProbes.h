#pragma once
// Small actors for the world tests: a probe counts its logic frames, births and deaths and runs a
// test's hook in its logic frame, which no actor of the game would let a test do. A probe is filed in
// the factory's sprite map like a real actor, so CFactory::del deletes it.

#include <functional>
#include <set>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "core/gmSingleton.h"
#include "support/SpriteHooks.h"

namespace worldtest {

class ProbeSprite : public testsupport::SpriteHooks<CSprite> {
 public:
  ProbeSprite(long long id, int kind, int job, CEntityProperty* property = nullptr)
      : SpriteHooks(id, kind, job, 0, property) {}

  // Runs after the frame is counted; it may delete the sprite.
  std::function<void(ProbeSprite*)> onLogic;
  int frames = 0;
  int dies = 0;
  int born = 0;

  int logic_frame() override {
    ++frames;
    CSprite::logic_frame();
    if (onLogic) {
      auto hook = onLogic;  // the sprite may be gone when the hook returns
      hook(this);
    }
    return 1;
  }
  int on_born(int a, int b, float x, float y) override {
    ++born;
    return CSprite::on_born(a, b, x, y);
  }
  int on_die() override {
    ++dies;
    return 1;
  }
};

// A probe with a new id, filed in the factory's map of sprites.
inline ProbeSprite* MakeProbe(int kind, int job, CEntityProperty* property = nullptr) {
  long long id = TSingleton<CFactory>::Instance()->creat_new_id();
  ProbeSprite* sprite = new ProbeSprite(id, kind, job, property);
  CFactory::ms_localSpriteGather.add(CTemplateGather::keyOf(id), sprite);
  return sprite;
}

// Remembers every sprite that went away while it lives.
class GoneRecorder : public CSpriteGoneListener {
 public:
  GoneRecorder() { CSprite::AddGoneListener(this); }
  void OnSpriteGone(CSprite* sprite) override {
    if (gone.count(sprite)) ++twice;
    gone.insert(sprite);
  }
  bool wentAway(const CSprite* sprite) const { return gone.count(const_cast<CSprite*>(sprite)) != 0; }

  std::set<CSprite*> gone;
  int twice = 0;
};

}  // namespace worldtest
