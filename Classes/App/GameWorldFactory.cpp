#include "Classes/App/GameWorldFactory.h"

#include "Classes/App/GKCenter.h"
#include "engine/log/Log.h"

namespace {

// Stands in for the game's own world until it exists: the settings, the event table and the
// start-up advertisement, so the launch, the frames and the Java calls all run for real.
class StartupWorld : public gm::GameWorld {
 public:
  static const int kEventCount = 42;

  bool Initialize(int argc, char** argv) override {
    if (!gm::GameWorld::Initialize(argc, argv)) return false;
    GetSetting().LoadSetting("pack0/config.xml");
    _SetupEventSystem(kEventCount);
    return true;
  }
  void applicationDidFinishLaunching() override {
    LOGI("game world launched");
    MyGKCenter::ShowFullAd_Charboost();
    GetSetting().SaveChanged();
  }
  void applicationDidEnterBackground() override { GetSetting().SaveChanged(); }
};

}  // namespace

gm::GameWorld* CreateGameWorld() {
  return new StartupWorld();
}
