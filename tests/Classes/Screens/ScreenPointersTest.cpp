// The static pointer of each screen made here (and of the joystick): the newest one made, left in
// place when an older one goes, and cleared when its own screen goes, since every user tests it
// before each use.

#include <gtest/gtest.h>

#include "Classes/Screens/AboutLayer.h"
#include "Classes/Screens/BattleMaskLayer.h"
#include "Classes/Screens/DramaLayer.h"
#include "Classes/Screens/HRocker.h"
#include "Classes/Screens/HelpLayer.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "support/GameHarness.h"

namespace {

template <class T>
T* Make() {
  return T::create();
}
template <>
HRocker* Make<HRocker>() {
  return HRocker::createHRocker("data/Export/panels/rocker_thumb.png", "data/Export/panels/rocker_back.png",
                                engine::Vec2(100, 100));
}

template <class T>
class ScreenPointers : public ::testing::Test {
 protected:
  testsupport::GameHarness game;
};

typedef ::testing::Types<AboutLayer, HelpLayer, BattleMaskLayer, DramaLayer, NPCDialogLayer, HRocker> Screens;
TYPED_TEST_SUITE(ScreenPointers, Screens);

TYPED_TEST(ScreenPointers, SmeIsTheNewestAndNeverOutlivesIt) {
  TypeParam* first = Make<TypeParam>();
  TypeParam* second = Make<TypeParam>();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->retain();
  second->retain();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(TypeParam::sme, second);
  first->release();
  EXPECT_EQ(TypeParam::sme, second);
  second->release();
  EXPECT_EQ(TypeParam::sme, nullptr);
}

}  // namespace
