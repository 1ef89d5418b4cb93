/*
 * Builds a scene around one loading screen and keeps a pointer to the newest such scene.
 */
#include "Classes/App/LoadScene.h"

#include "Classes/Screens/LoadLayer.h"
#include "engine/log/Log.h"

LoadScene* LoadScene::ms_pLatest = nullptr;

LoadScene::LoadScene() {
  _SetSceneType(EGST_Load);
}

LoadScene::~LoadScene() {
  // A newer scene may already hold the pointer, so an older one must not clear it.
  if (ms_pLatest == this) ms_pLatest = nullptr;
}

LoadScene* LoadScene::scene() {
  LoadScene* made = static_cast<LoadScene*>(engine::Scene::create(new LoadScene()));
  if (!made) return nullptr;
  ms_pLatest = made;
  made->ReloadScene();
  LOGI("LoadScene create");
  return made;
}

void LoadScene::ReloadScene() {
  removeAllChildrenWithCleanup(true);
  if (LoadLayer* screen = MakeLayer<LoadLayer>()) addChild(screen, 0);
}
