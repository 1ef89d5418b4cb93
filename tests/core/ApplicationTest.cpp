/*
 * Checks how an 800 x 480 design is laid out on screens of other sizes, and how an application
 * finds, adds and drops named resolutions. _SetupResolution fills in the view rectangle and the
 * scale factors of the definition it is given, following its policy. Choosing a resolution uses a
 * registered definition if there is one and otherwise lays the screen out with the common policy.
 */
#include <gtest/gtest.h>

#include "core/TestApp.h"
#include "core/gmApplication.h"

namespace {

using gm::sResolutionDefine;

// Fitting takes the smaller of the two ratios: 1280 / 800 is 1.6 and 720 / 480 is 1.5, so the view
// is 1200 x 720 with (1280 - 1200) / 2 = 40 left at each side. Centring keeps 800 x 480 and puts
// (1280 - 800) / 2 = 240 beside it. The unknown policy 7 is laid out like 3.
TEST(ApplicationTest, LayoutOfEachPolicy) {
  struct Case {
    int screenW, screenH, policy;
    int viewX, viewY, viewW, viewH;
    float designPerPixelX, designPerPixelY;
  } cases[] = {
      {1280, 720, 0, 40, 0, 1200, 720, 1 / 1.5f, 1 / 1.5f},        // wider screen: height decides
      {800, 800, 0, 0, 160, 800, 480, 1.0f, 1.0f},                 // taller screen: width decides
      {1280, 720, 2, 40, 0, 1200, 720, 1 / 1.5f, 1 / 1.5f},        // 2 fits like 0
      {1280, 720, 1, 0, 0, 1280, 720, 800 / 1280.f, 480 / 720.f},  // stretched
      {1280, 720, 3, 240, 120, 800, 480, 1.0f, 1.0f},              // centred, unscaled
      {1280, 720, 7, 240, 120, 800, 480, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    TestApp app(c.screenW, c.screenH);
    sResolutionDefine d;
    d.policy = c.policy;
    app._SetupResolution(d);
    SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " policy " << c.policy);
    EXPECT_EQ(c.viewX, d.viewX);
    EXPECT_EQ(c.viewY, d.viewY);
    EXPECT_EQ(c.viewW, d.viewWidth);
    EXPECT_EQ(c.viewH, d.viewHeight);
    EXPECT_FLOAT_EQ(c.designPerPixelX, d.designPerPixelX);
    EXPECT_FLOAT_EQ(c.designPerPixelY, d.designPerPixelY);
    EXPECT_FLOAT_EQ(1.0f, d.designPerPixelX * d.pixelPerDesignX);
    EXPECT_FLOAT_EQ(1.0f, d.designPerPixelY * d.pixelPerDesignY);
  }
}

// With no screen size to divide by, the scale stays at 1 and the view keeps the design width.
TEST(ApplicationTest, ZeroSizedScreenDoesNotDivideByZero) {
  TestApp app(0, 0);
  sResolutionDefine d;
  app._SetupResolution(d);
  EXPECT_EQ(800, d.viewWidth);
  EXPECT_FLOAT_EQ(1.0f, d.designPerPixelX);
}

TEST(ApplicationTest, RegistryAndCurrentResolution) {
  EXPECT_FALSE(gm::Application::HasInstance());
  {
    TestApp app(1280, 720);
    EXPECT_EQ(&app, gm::Application::Instance());
    sResolutionDefine current = app.GetCurrentResolution();
    EXPECT_EQ(800, current.width);
    EXPECT_EQ(480, current.height);
    // Before any resolution is chosen the view is not yet fitted to the screen; fitting would give
    // 40 here.
    EXPECT_EQ(0, current.viewX);

    app.RegisterResolution(1280, 720, gm::eResolutionPolicyStretch, "hd");
    app.RegisterResolution(1280, 720, gm::eResolutionPolicyFit, "again");  // kept as it was
    sResolutionDefine found;
    ASSERT_TRUE(app.FindResolutionDefine(1280, 720, found));
    EXPECT_STREQ("hd", found.name.c_str());
    // The full 1280 comes from the first entry's stretch; the refused second one would have fitted
    // to 1200.
    EXPECT_EQ(1280, found.viewWidth);
    EXPECT_FALSE(app.FindResolutionDefine(640, 480, found));

    app.SetCurrentResolution(1280, 720);
    EXPECT_STREQ("hd", app.GetCurrentResolution().name.c_str());

    // Unregistered: the screen laid out with the common policy.
    app.UnregisterResoution(1280, 720);
    EXPECT_FALSE(app.FindResolutionDefine(1280, 720, found));
    app.SetCommonResolutionPolicy(3);
    app.SetCurrentResolution(1280, 720);
    current = app.GetCurrentResolution();
    EXPECT_TRUE(current.name.empty());
    EXPECT_EQ(3, current.policy);
    EXPECT_EQ(240, current.viewX);
  }
  // The instance is registered only as long as the application object lives.
  EXPECT_FALSE(gm::Application::HasInstance());
}

}  // namespace
