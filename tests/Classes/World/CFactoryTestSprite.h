#pragma once
// A concrete sprite for the world tests: every hook answers 0, contacts and hits are recorded, and the
// test may give the contact hook something to do. It counts its own deletion.

#include <functional>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "support/SpriteHooks.h"

class TestSprite : public testsupport::SpriteHooks<CSprite> {
 public:
  typedef std::function<void(TestSprite*, const Contact&)> Hook;

  explicit TestSprite(int* deletions = nullptr, CEntityProperty* property = nullptr, int type = TYPE_OGRE,
                      int job = JOB_SCENE_SHUILEI)
      : SpriteHooks(CFactory::Instance()->creat_new_id(), type, job, 0, property), m_pDeletions(deletions) {}
  ~TestSprite() override {
    if (m_pDeletions) ++*m_pDeletions;
  }

  int on_b2begincontact(Contact contact) override {
    contacts.push_back(contact);
    if (hook) hook(this, contact);
    return 0;
  }
  int on_hurt(CSprite* attacker) override {
    hurtBy.push_back(attacker);
    return 0;
  }
  using SpriteHooks::on_hurt;

  std::vector<Contact> contacts;
  std::vector<CSprite*> hurtBy;  // attackers of on_hurt(CSprite*)
  Hook hook;

 private:
  int* m_pDeletions;
};

inline int Key(const CSprite* sprite) {
  return CTemplateGather::keyOf(sprite->m_llId);
}

// Files a sprite, and its property block, as the factory files the actors it makes.
template <class T>
T* FileSprite(T* sprite) {
  CFactory::ms_localSpriteGather.add(Key(sprite), sprite);
  if (sprite->m_pProperty) CFactory::entitygather.add(Key(sprite), sprite->m_pProperty);
  return sprite;
}
