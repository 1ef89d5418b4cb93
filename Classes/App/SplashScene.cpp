/*
 * Builds a scene around one new splash layer; if no layer is made, the scene is still returned,
 * empty.
 */
#include "Classes/App/SplashScene.h"

#include "Classes/App/GScene.h"
#include "Classes/Screens/SplashLayer.h"
#include "engine/log/Log.h"

engine::Scene* SplashScene::scene() {
  engine::Scene* made = engine::Scene::create();
  if (!made) return nullptr;
  if (SplashLayer* splash = GScene::MakeLayer<SplashLayer>()) made->addChild(splash, 0);
  LOGI("SplashScene create");
  return made;
}
