/*
 * Checks how the delegate ties the application, the game world and the director together. A fake
 * application records how it was initialised, and a counting world shows which hooks and ticks
 * reach it. The world is found through one global instance, so each test depends on the one before
 * leaving none behind.
 */
#include <gtest/gtest.h>

#include "Classes/App/AppDelegate.h"
#include "core/gmApplication.h"
#include "core/gmGameWorld.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"

namespace {

struct CountingWorld : gm::GameWorld {
  int launches = 0;
  int ticks = 0;
  void applicationDidFinishLaunching() override { ++launches; }
  void Tick() override { ++ticks; }
};

// Owns the world it is handed, as the real application object does.
struct FakeApp : gm::Application {
  int initialises = 0;
  gm::GameWorld* world = nullptr;
  ~FakeApp() override { delete world; }
  bool Initialize(int, char**, gm::GameWorld* w, int width, int height) override {
    ++initialises;
    world = w;
    // Packs both sizes into one number to compare at once: 960 by 640 becomes 9600640.
    sizeSeen = width * 10000 + height;
    return w->Initialize(0, nullptr);
  }
  void Run() override {}
  void Destory() override {}
  void Exit() override {}
  bool IsExiting() override { return false; }
  void OpenURL(const gm::TStringBase<char>&) override {}
  int Width() override { return 0; }
  int Height() override { return 0; }
  int sizeSeen = 0;
};

TEST(AppDelegate, LaunchMakesTheWorldOnlyWhenThereIsNone) {
  FakeApp app;
  AppDelegate delegate;
  EXPECT_TRUE(delegate.run());
  ASSERT_TRUE(gm::GameWorld::HasInstance());
  EXPECT_EQ(app.initialises, 1);
  EXPECT_EQ(app.sizeSeen, 960 * 10000 + 640);
  EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"iphone"});
  engine::Director* director = engine::Director::getInstance();
  EXPECT_EQ(director->getLoopHandler(), &delegate);
  EXPECT_FALSE(director->isDisplayStats());
  // The launched world has to go before the counting one is made. Clearing the pointer keeps the
  // fake's destructor from deleting it a second time.
  delete app.world;
  app.world = nullptr;

  // A world already there: no second one, but its launch hook still runs.
  CountingWorld world;
  EXPECT_TRUE(delegate.applicationDidFinishLaunching());
  EXPECT_EQ(app.initialises, 1);
  EXPECT_EQ(world.launches, 1);

  delegate.myLoop();
  EXPECT_EQ(world.ticks, 1);
}

TEST(AppDelegate, BackgroundStopsTheFramesUntilTheForeground) {
  FakeApp app;
  CountingWorld world;
  AppDelegate delegate;
  // Running the delegate makes it the director's loop handler, which is how mainLoop comes to tick
  // the world.
  delegate.run();
  engine::Director* director = engine::Director::getInstance();
  delegate.applicationDidEnterBackground();
  director->mainLoop();
  director->mainLoop();
  EXPECT_EQ(world.ticks, 0);
  delegate.applicationWillEnterForeground();
  director->mainLoop();
  EXPECT_EQ(world.ticks, 1);
}

TEST(AppDelegate, TheLoopHookWithoutAWorldDoesNothing) {
  ASSERT_FALSE(gm::GameWorld::HasInstance());
  CCLoopHander hook;
  hook.myLoop();
}

}  // namespace
