#pragma once
// Shared pieces of the sprite tests: a sprite class with do-nothing hooks, property blocks made
// from a template in the test, and the small fixture pack (a model with the status actions, the
// bitmap font of the floating numbers, one skill).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/Logic/Template.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Node.h"
#include "engine/storage/FileUtils.h"
#include "support/SpriteHooks.h"
#include "support/TestSupport.h"

namespace spritetest {

// Any sprite class with the pure hooks answering 0.
template <class Base>
using Hooks = testsupport::SpriteHooks<Base>;

typedef Hooks<CSprite> TestSprite;
typedef Hooks<CBulletSprite> TestBullet;

inline void UseSpritePack() {
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setPackageRoot(testsupport::SourcePath("tests/fixtures/game/sprite"));
}

const char* const kActorModel = "actor.2dm";

// A template and the property block that points at it, kept together.
struct Actor {
  explicit Actor(int camp = CAMP_ENEMY) {
    tpl.Camp = camp;
    tpl.mName = "Fisch";
    tpl.mName_En = "Fish";
    property.SetTemplate(&tpl);
  }
  CTemplateOgre tpl;
  CEntityProperty property;
};

// A node kept alive for the test, standing in for a show layer.
class RetainedNode {
 public:
  RetainedNode() : m_node(engine::Node::create()) { m_node->retain(); }
  ~RetainedNode() {
    m_node->release();
    engine::AutoreleasePool::getInstance()->clear();
  }
  RetainedNode(const RetainedNode&) = delete;
  RetainedNode& operator=(const RetainedNode&) = delete;
  engine::Node* get() const { return m_node; }

 private:
  engine::Node* m_node;
};

}  // namespace spritetest
