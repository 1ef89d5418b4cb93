/*
 * Ties the engine's director to the game world. Launch installs the delegate as the director's
 * loop handler, builds the world and gives it to the application object; from then on a frame goes
 * from the director through myLoop to the world's Tick. The background and foreground hooks stop
 * or restart frames and music before the world is told. The world is reached through a HasInstance
 * check, because it can be absent at each of these points.
 */
#include "Classes/App/AppDelegate.h"

#include "Classes/App/GameWorldFactory.h"
#include "core/gmApplication.h"
#include "core/gmGameWorld.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

void CCLoopHander::myLoop() {
  if (!gm::GameWorld::HasInstance()) return;
  gm::GameWorld::Instance()->Tick();
}

AppDelegate* AppDelegate::ms_pInstance = nullptr;

AppDelegate::AppDelegate() {
  ms_pInstance = this;
}

AppDelegate::~AppDelegate() {
  engine::Director* director = engine::Director::getInstance();
  // Unhooks itself only while still installed: a newer delegate may have taken the place, and
  // clearing that one would stop its ticks. Left installed, this one would be called after its
  // destruction.
  if (director->getLoopHandler() == this) director->setLoopHandler(nullptr);
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

bool AppDelegate::run() {
  return applicationDidFinishLaunching();
}

bool AppDelegate::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  director->setLoopHandler(this);
  // The director owns its view; the frame size was set by the renderer's first initialisation.
  director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::kFixedHeight);
  engine::FileUtils::getInstance()->setSearchPaths({"iphone"});
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);

  // A second launch in the same process keeps the existing world and just passes it the launch
  // hook again.
  if (!gm::GameWorld::HasInstance()) {
    gm::Application* app = gm::Application::Instance();
    gm::GameWorld* world = CreateGameWorld();
    if (app) {
      app->Initialize(0, nullptr, world, kWorldWidth, kWorldHeight);
    } else {
      // Without an application object nobody would own the world.
      engine::log::AssertFailed("no application object", __FILE__, __func__, __LINE__);
      delete world;
      return true;
    }
  }
  if (gm::GameWorld::HasInstance()) gm::GameWorld::Instance()->applicationDidFinishLaunching();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  engine::SimpleAudio::getInstance()->pauseBackgroundMusic();
  if (gm::GameWorld::HasInstance()) gm::GameWorld::Instance()->applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::SimpleAudio::getInstance()->resumeBackgroundMusic();
  if (gm::GameWorld::HasInstance()) gm::GameWorld::Instance()->applicationWillEnterForeground();
}
