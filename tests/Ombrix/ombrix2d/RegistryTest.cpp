/*
 * Checks the registry that creates models, puts them on a layer and finds them by id. The
 * registry's own reference and the place on the layer both keep a model alive, and del gives up
 * both only when the id is known and the layer is the right one. The log lines carry the registry
 * size, so the tests read the captured log as well as the objects.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmModel2dMgr.h"
#include "Ombrix2dFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace {

using vq::CCModel2d;

class RegistryTest : public ::testing::Test, ombrix2dtest::FixturePackage {
 protected:
  RegistryTest() : layer(engine::Node::create()), other(engine::Node::create()) {
    // The matching releases stand in the destructor, before the pool is cleared.
    layer->retain();
    other->retain();
  }
  ~RegistryTest() override {
    layer->release();
    other->release();
    engine::AutoreleasePool::getInstance()->clear();
  }

  vq::CCModel2dMgr registry;
  engine::Node* layer;
  engine::Node* other;
};

// The size is the one after the add, and the id is narrowed to int to match the logged text.
std::string PushLine(int size, long long id) {
  return "Push New CCModel2d size:" + std::to_string(size) + " file=" + ombrix2dtest::kHeroModel +
         " id:" + std::to_string(static_cast<int>(id));
}

std::string RemoveLine(int size, long long id) {
  return "Romove CCModel2d size:" + std::to_string(size) + " id:" + std::to_string(static_cast<int>(id));
}

TEST_F(RegistryTest, AddPutsEachModelOnTheLayerUnderItsOwnId) {
  engine::log::Capture cap;
  CCModel2d* first = registry.add(layer, ombrix2dtest::kHeroModel);
  CCModel2d* second = registry.add(layer, ombrix2dtest::kHeroModel);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->getId(), second->getId());
  EXPECT_TRUE(cap.Has(PushLine(1, first->getId())));
  EXPECT_TRUE(cap.Has(PushLine(2, second->getId())));
  EXPECT_EQ(first->getParent(), layer);
  EXPECT_EQ(first->getZOrder(), 10);
  EXPECT_EQ(first->getTag(), 3);
  EXPECT_EQ(registry.find(first->getId()), first);

  registry.del(layer, first->getId());
  EXPECT_TRUE(cap.Has(RemoveLine(1, first->getId())));
  EXPECT_EQ(layer->getChildrenCount(), 1u);
  registry.del(layer, second->getId());
  EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(RegistryTest, UnknownIdsAndForeignLayersChangeNothingButTheMap) {
  CCModel2d* model = registry.add(layer, ombrix2dtest::kHeroModel);
  long long id = model->getId();
  engine::log::Capture cap;
  registry.del(layer, id + 1000);
  // An unknown id still writes the line, with the size unchanged.
  EXPECT_TRUE(cap.Has(RemoveLine(1, id + 1000)));
  EXPECT_EQ(registry.size(), 1);

  registry.del(other, id);  // forgotten, but left where it is
  EXPECT_EQ(registry.size(), 0);
  EXPECT_EQ(model->getParent(), layer);
  // The id is already gone from the map, so even the right layer no longer takes the model off;
  // removeAllChildren below does it.
  registry.del(layer, id);
  EXPECT_TRUE(cap.Has(RemoveLine(0, id)));
  EXPECT_EQ(model->getParent(), layer);
  layer->removeAllChildren();
}

TEST_F(RegistryTest, ARegisteredModelOutlivesItsLayerUntilDel) {
  CCModel2d* model = registry.add(layer, ombrix2dtest::kHeroModel);
  layer->removeAllChildren();
  // Without this, a reference still waiting in the pool could keep the model alive and hide a
  // missing one in the registry.
  engine::AutoreleasePool::getInstance()->clear();
  // Still alive: the registry holds its own reference.
  EXPECT_EQ(model->getParent(), nullptr);
  EXPECT_EQ(model->play_action("walk", 0, nullptr, nullptr, 1, false), 1);
  registry.del(layer, model->getId());
  EXPECT_EQ(registry.size(), 0);
}

TEST_F(RegistryTest, ANullLayerGetsNoModel) {
  engine::log::Capture cap;
  EXPECT_EQ(registry.add(nullptr, ombrix2dtest::kHeroModel), nullptr);
  EXPECT_TRUE(cap.Has("Assert failed: CCModel2d#layer == NULL it will run error so return"));
  // The number 59 is part of the expected text, so the check fails if the logged line number
  // changes.
  EXPECT_TRUE(cap.Has("Ombrix/ombrix2d/gmModel2dMgr function:add line:59"));
  EXPECT_EQ(registry.size(), 0);
}

}  // namespace
