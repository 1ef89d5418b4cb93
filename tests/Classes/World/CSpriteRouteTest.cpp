#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "CSpriteRoutePng.h"
#include "Classes/World/CSpriteRoute.h"
#include "engine/log/Log.h"

namespace {

using routetest::Picture;
typedef gm::TStringBase<char> S;

class CSpriteRouteTest : public routetest::RouteFolderTest {
 protected:
  // The traced pixels, in walking order.
  static std::vector<std::pair<int, int>> Pixels(const SpriteRouteTpl* route) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; route && i < route->getCount(); ++i)
      out.emplace_back(int(route->node(i)->m_vPixel.x), int(route->node(i)->m_vPixel.y));
    return out;
  }
  // A red marker at (w - 2, 5) and a black line to its left along row 5: nodes x = w - 3 .. 0.
  static Picture Line(int w, int h) {
    Picture pic(w, h);
    pic.set(w - 2, 5, 255, 0, 0);
    for (int x = 0; x <= w - 3; ++x) pic.set(x, 5, 0, 0, 0);
    return pic;
  }
};

TEST_F(CSpriteRouteTest, TracesTheLineFromTheMarkerAndSmoothsFromTheThirdNode) {
  const int h = 12;
  for (bool rgb : {false, true}) {
    SCOPED_TRACE(rgb ? "RGB picture" : "RGBA picture");
    SpriteRouteMgr::Instance()->destroy();
    Save("line.png", Line(12, h), rgb);
    engine::log::Capture cap;
    CSpriteRoute walker(S("line.png"));
    ASSERT_TRUE(walker.isValid());
    EXPECT_TRUE(cap.Has("LOAD ROUTE:pack0/route/line.png"));
    EXPECT_TRUE(cap.Has("START:10.000000,5.000000"));

    const SpriteRouteTpl* route = walker.m_pRoute;
    ASSERT_EQ(10, route->getCount());  // x = 9 .. 0; the marker itself is no node
    EXPECT_EQ(vq::Vector3(9, 5, 0), route->node(0)->m_vPixel);
    EXPECT_EQ(vq::Vector3(9, h - 6, 0), route->node(0)->m_vPoint);
    EXPECT_EQ(vq::Vector3(8, h - 6, 0), route->node(1)->m_vPoint);
    // The third point is the mean of itself and the two smoothed points before it.
    EXPECT_FLOAT_EQ((7 + 8 + 9) * 0.33333334f, route->node(2)->m_vPoint.x);
    EXPECT_FLOAT_EQ(float(h - 6), route->node(2)->m_vPoint.y);
    EXPECT_FLOAT_EQ((6 + route->node(2)->m_vPoint.x + 8) * 0.33333334f, route->node(3)->m_vPoint.x);
    EXPECT_EQ(0, route->node(4)->r);
    EXPECT_EQ(255, route->node(4)->a);
    EXPECT_EQ(SpriteRouteMgr::Instance()->get(S("line.png")), route);  // traced once, shared
  }
}

TEST_F(CSpriteRouteTest, StartMarkerRules) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> markers;
    uint8_t r, g, b;
    int firstX;  // column of the first node, -1 for an empty route
  } cases[] = {
      {"the rightmost column wins", {{3, 5}, {8, 5}}, 255, 0, 0, 7},
      {"in a column the topmost wins", {{8, 6}, {8, 4}}, 255, 0, 0, 7},
      {"a green tint is a marker", {{8, 5}}, 90, 255, 40, 7},
      {"yellow is no marker", {{8, 5}}, 255, 255, 0, -1},
      {"blue 255 is no marker", {{8, 5}}, 255, 0, 255, -1},
      {"row 0 is never scanned", {{8, 0}}, 255, 0, 0, -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture pic(10, 8);
    for (int x = 0; x <= 7; ++x) pic.set(x, 5, 0, 0, 0);
    for (int y = 0; y < 8; ++y) pic.set(7, y, 0, 0, 0);  // a column the markers touch
    for (const auto& m : c.markers) pic.set(m.first, m.second, c.r, c.g, c.b);
    const std::string name = "m" + std::to_string(n++) + ".png";
    Save(name, pic);
    CSpriteRoute walker(S(name.c_str()));
    ASSERT_TRUE(walker.isValid());
    if (c.firstX < 0) {
      EXPECT_EQ(0, walker.getNodeCount());
    } else {
      ASSERT_LT(0, walker.getNodeCount());
      EXPECT_EQ(c.firstX, int(walker.getRoutePixNode(0)->m_vPixel.x));
    }
  }
}

// A route that closes on itself, and one drawn two pixels thick, end once every pixel is taken.
TEST_F(CSpriteRouteTest, ClosedLoopsAndThickLinesEnd) {
  Picture loop(16, 16);
  for (int i = 5; i <= 12; ++i) {
    loop.set(i, 5, 0, 0, 0), loop.set(i, 12, 0, 0, 0);
    loop.set(5, i, 0, 0, 0), loop.set(12, i, 0, 0, 0);
  }
  loop.set(4, 5, 255, 0, 0);
  Save("loop.png", loop);

  Picture thick(12, 10);
  for (int x = 0; x <= 9; ++x) thick.set(x, 5, 0, 0, 0), thick.set(x, 6, 0, 0, 0);
  thick.set(10, 5, 255, 0, 0);
  Save("thick.png", thick);

  struct Case {
    const char* name;
    int nodes;
  } cases[] = {
      // 28 pixels; the neighbour order cuts the bottom-right and top-right corners diagonally.
      {"loop.png", 26},
      // Along row 5 to the left end, then back along row 6.
      {"thick.png", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSpriteRoute walker(S(c.name));
    ASSERT_TRUE(walker.isValid());
    const auto pixels = Pixels(walker.m_pRoute);
    EXPECT_EQ(size_t(c.nodes), pixels.size());
    const std::set<std::pair<int, int>> distinct(pixels.begin(), pixels.end());
    EXPECT_EQ(pixels.size(), distinct.size());
  }
}

TEST_F(CSpriteRouteTest, ARouteWithoutMarkerHasNoNodesAndItsWalkerStaysPut) {
  Picture pic(10, 8);
  for (int x = 0; x < 10; ++x) pic.set(x, 4, 0, 0, 0);
  Save("plain.png", pic);
  engine::log::Capture cap;
  CSpriteRoute walker(S("plain.png"));
  ASSERT_TRUE(walker.isValid());
  EXPECT_EQ(0, walker.getNodeCount());
  EXPECT_EQ(std::vector<std::string>{"LOAD ROUTE:pack0/route/plain.png"}, cap.Texts());  // no START

  EXPECT_EQ(nullptr, walker.getCurrPixNode());
  EXPECT_EQ(nullptr, walker.getRoutePixNode(-1));
  EXPECT_EQ(vq::Vector3(), walker.moveLegalStep(7, 3.0f));
  EXPECT_EQ(0, walker.m_nIndex);
  EXPECT_EQ(0, walker.getRouteLastFrame());
  EXPECT_FALSE(walker.isNextStepsAllInBlack(vq::Vector3(), 1, true));
  EXPECT_EQ(nullptr, walker.checkMeetRouteEndReverse(5));
}

TEST_F(CSpriteRouteTest, WalkerOperations) {
  Save("twenty.png", Line(22, 10));  // nodes x = 19 .. 0
  CSpriteRoute walker(S("twenty.png"));
  ASSERT_EQ(20, walker.getNodeCount());
  const SpriteRouteTpl* route = walker.m_pRoute;
  EXPECT_EQ(route->node(0), walker.getRoutePixNode(-3));
  EXPECT_EQ(route->node(19), walker.getRoutePixNode(1000));
  EXPECT_EQ(route->node(1), walker.getNextPixNode());

  // A step goes one node on and answers the vector to the node after, cut to the longest step.
  walker.m_nIndex = 5;
  walker.m_fSpeedFactor = 10.0f;
  const vq::Vector3 step = walker.moveLegalStep(40, 3.0f);
  EXPECT_EQ(6, walker.m_nIndex);
  EXPECT_EQ(40, walker.getRouteLastFrame());
  const float dx = (route->node(7)->m_vPoint.x - route->node(6)->m_vPoint.x) * 10.0f;
  ASSERT_GT(std::fabs(dx), 3.0f);
  EXPECT_FLOAT_EQ(dx > 0 ? 3.0f : -3.0f, step.x);
  EXPECT_FLOAT_EQ(0.0f, step.y);
  walker.m_fSpeedFactor = 1.0f;

  // Past the last node the next node is the last one again: a zero step.
  walker.m_nIndex = 19;
  EXPECT_EQ(vq::Vector3(), walker.moveLegalStep(41, 3.0f));

  // At the end, turning round; the turn frames shift.
  walker.m_nIndex = 19;
  EXPECT_EQ(nullptr, walker.checkMeetRouteEndReverse(50));
  EXPECT_EQ(-1, walker.m_nDirection);
  EXPECT_EQ(50, walker.m_llLastTurnFrame);
  EXPECT_EQ(route->node(18), walker.checkMeetRouteEndReverse(51));
  walker.reverseDirection(52);
  EXPECT_EQ(50, walker.m_llPrevTurnFrame);
  EXPECT_EQ(52, walker.m_llLastTurnFrame);

  // Two turns within three frames put the walker back in the middle.
  walker.m_nIndex = 3;
  walker.setRouteLastFrame(52);
  walker.checkRoute(53);
  EXPECT_EQ(10, walker.m_nIndex);
  EXPECT_EQ(52, walker.m_llPrevTurnFrame);
  walker.m_nIndex = 3;
  walker.checkRoute(54);  // no new turn, stepped two frames ago
  EXPECT_EQ(3, walker.m_nIndex);
  walker.checkRoute(55);  // three frames without a step
  EXPECT_EQ(10, walker.m_nIndex);

  // Off an end, the walker jumps to the other end.
  walker.m_nDirection = 1;
  walker.m_nIndex = 19;
  EXPECT_EQ(nullptr, walker.checkMeetRouteEndSetTailToStart(60));
  EXPECT_EQ(0, walker.m_nIndex);
  walker.m_nDirection = -1;
  EXPECT_EQ(nullptr, walker.checkMeetRouteEndSetTailToStart(61));
  EXPECT_EQ(19, walker.m_nIndex);
  EXPECT_EQ(route->node(18), walker.checkMeetRouteEndSetTailToStart(62));
  EXPECT_EQ(19, walker.m_nIndex);

  // Look-ahead: nothing blocks without a map; targets at the ends are never tested.
  walker.m_nIndex = 5;
  walker.m_nDirection = 1;
  EXPECT_FALSE(walker.isNextStepsAllInBlack(vq::Vector3(100, 100, 0), 3, true));
  EXPECT_FALSE(walker.isNextStepsAllInBlack(vq::Vector3(100, 100, 0), 14, true));
}

TEST_F(CSpriteRouteTest, AMissingPictureIsTriedAgainLater) {
  engine::log::Capture cap;
  CSpriteRoute missing(S("later.png"));
  EXPECT_FALSE(missing.isValid());
  EXPECT_FALSE(SpriteRouteMgr::Instance()->has(S("later.png")));
  EXPECT_TRUE(cap.Has("LOAD ROUTE:pack0/route/later.png"));
  Save("later.png", Line(12, 8));
  CSpriteRoute found(S("later.png"));
  EXPECT_TRUE(found.isValid());
  EXPECT_EQ(10, found.getNodeCount());
}

TEST_F(CSpriteRouteTest, TracesAFileByItsPath) {
  Save("direct.png", Line(12, 8));
  SpriteRouteTpl route;
  engine::log::Capture cap;
  EXPECT_TRUE(route.initWithImageFile(S(package.file("pack0/route/direct.png").c_str())));
  EXPECT_TRUE(cap.Has("START:" + package.file("pack0/route/direct.png")));
  EXPECT_EQ(10, route.getCount());
  SpriteRouteTpl none;
  EXPECT_FALSE(none.initWithImageFile(S("pack0/route/none.png")));
  EXPECT_EQ(0, none.getCount());
}

}  // namespace
