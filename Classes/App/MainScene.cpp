/*
 * Assembles the main-menu scene and can rebuild it in place. Each rebuild makes a new menu,
 * whereas the two overlays are singletons that AttachOverlay moves here from their present parent
 * or makes when there is none. The scene becomes the latest before its layers are built.
 */
#include "Classes/App/MainScene.h"

#include "Classes/Screens/MainLayer.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/StageLayer.h"
#include "engine/log/Log.h"

MainScene* MainScene::ms_pLatest = nullptr;

MainScene::MainScene() {
  _SetSceneType(EGST_Main);
}

MainScene::~MainScene() {
  if (ms_pLatest == this) ms_pLatest = nullptr;
}

MainScene* MainScene::scene() {
  MainScene* made = static_cast<MainScene*>(engine::Scene::create(new MainScene()));
  if (!made) return nullptr;
  ms_pLatest = made;
  made->ReloadScene();
  LOGI("MainScene create");
  return made;
}

void MainScene::ReloadScene() {
  removeChildByTag(kMainLayerTag, true);
  removeAllChildrenWithCleanup(true);
  if (MainLayer* menu = MakeLayer<MainLayer>()) addChild(menu, kMainLayerZ, kMainLayerTag);
  if (StageLayer* stages = AttachOverlay<StageLayer>(this, kStageLayerZ, kStageLayerTag)) {
    // The static flag decides, not the layer's state before the move.
    if (StageLayer::ms_bVisiable)
      stages->show();
    else
      stages->hide();
  }
  if (MessageBoxLayer* box = AttachOverlay<MessageBoxLayer>(this, kMessageBoxZ, kMessageBoxTag)) box->hide();
}
