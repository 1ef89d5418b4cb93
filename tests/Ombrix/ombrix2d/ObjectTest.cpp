/*
 * Checks the base objects of the model library: id numbering, the defaults of a shown object, the
 * two kinds of object list and the countdown. Counted serves as a list element and reports destroy
 * calls through a pointer to the test's own counter, so the count can still be read once a list
 * has deleted its elements.
 */
#include <gtest/gtest.h>

#include "Ombrix/ombrix2d/gmObject.h"

namespace {

// Read before any test runs: the counter is a plain zero-initialised global.
const long long kCounterAtStart = vq::Object::__s_obj_id__;

struct Counted : vq::Object {
  explicit Counted(int* destroyed) : m_pDestroyed(destroyed) {}
  void destroy() override { ++*m_pDestroyed; }
  int* m_pDestroyed;
};

TEST(ObjectTest, IdsRiseByOneInConstructionOrderAndAShownObjectTakesTwo) {
  EXPECT_EQ(kCounterAtStart, 0);
  // Ids are compared with a starting value, since objects built earlier in the process may have
  // raised the counter.
  long long before = vq::Object::__s_obj_id__;
  vq::Object first;
  vq::Object2d shown;
  EXPECT_EQ(first.getId(), before + 1);
  EXPECT_EQ(shown.getId(), before + 2);
  EXPECT_EQ(shown.m_action.getId(), before + 3);
  vq::Object copy(first);
  EXPECT_EQ(copy.getId(), before + 4);
}

TEST(ObjectTest, ShownObjectDefaultsAndLayerClamp) {
  vq::Object2d shown;
  EXPECT_EQ(shown.m_action.m_iLoopType, 1);
  EXPECT_TRUE(shown.m_action.m_bFlag);
  EXPECT_EQ(shown.m_scale.x, 1.0f);
  EXPECT_TRUE(shown.m_bVisible);
  EXPECT_FALSE(shown.m_bHidden);
  // Layers are cut to 10 above but not raised to 0 below, so bring_to_back, which gives 0, still
  // leaves an object in front of one at -2.
  shown.set_layer(15);
  EXPECT_EQ(shown.m_iLayer, 10);
  shown.set_layer(-2);
  EXPECT_EQ(shown.m_iLayer, -2);
  shown.bring_to_front();
  EXPECT_EQ(shown.m_iLayer, 10);
  shown.bring_to_back();
  EXPECT_EQ(shown.m_iLayer, 0);
}

TEST(ObjectTest, OwningListDestroysAndDeletesWhileReferringListLeavesObjectsAlone) {
  int destroyed = 0;
  {
    vq::NameBuffer owning;
    owning.destroy();
    EXPECT_EQ(owning.getCount(), 0);
    owning.addElement(new Counted(&destroyed));
    // destroy has to pass over a null element: three adds, but two destroy calls.
    owning.addElement(nullptr);
    owning.addElement(new Counted(&destroyed));
    EXPECT_EQ(owning.getElement(3), nullptr);
    EXPECT_EQ(owning.getElement(-1), nullptr);
    owning.destroy();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(owning.getCount(), 0);
    owning.addElement(new Counted(&destroyed));
  }
  EXPECT_EQ(destroyed, 3);  // the destructor destroys what is left

  // Lives on the stack, so a list must not delete it; the referring list only forgets it.
  Counted kept(&destroyed);
  {
    vq::NameBufferRefer refer;
    refer.addElement(&kept);
    EXPECT_EQ(refer.getElement(0), &kept);
    refer.destroy();
    EXPECT_EQ(refer.getCount(), 0);
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(ObjectTest, CountdownEndsOnItsLastTickAndStaysIdle) {
  vq::DFrame frame;
  frame.m_iPeriod = 30;
  frame.start();
  for (int i = 1; i <= 30; ++i) {
    EXPECT_TRUE(frame.running());
    // Read before the tick: the remaining count is 1 just ahead of the 30th.
    bool last = frame.m_iRemaining == 1;
    frame.tick();
    EXPECT_EQ(last, i == 30);
  }
  EXPECT_EQ(frame.m_iRemaining, 0);
  frame.tick();
  EXPECT_EQ(frame.m_iRemaining, 0);
  EXPECT_TRUE(frame.finished());

  frame.m_iPeriod = 0;
  frame.start();
  EXPECT_FALSE(frame.running());
  frame.m_iPeriod = 4;
  frame.m_iRemaining = 1;
  EXPECT_FLOAT_EQ(frame.fraction(), 0.25f);
}

}  // namespace
