/*
 * Assembles the battle screen from separate layers and keeps it alive through one retained static
 * pointer. scene() stacks the layers by z order, hides the result panel and then lets ReloadScene
 * attach the two overlays, so a later reload takes the same path. The message box is a guest here:
 * the destructor and _Release handle its reference apart from the other children.
 */
#include "Classes/App/BattleScene.h"

#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/GTouchManager.h"
#include "Classes/Screens/MessageBoxLayer.h"
#include "Classes/Screens/NPCDialogLayer.h"
#include "engine/log/Log.h"

BattleScene* BattleScene::ms_pScene = nullptr;

namespace {

const int kUnusedTag = 1;

template <class T>
T* AddLayer(engine::Node* parent, int zOrder, int tag) {
  T* layer = GScene::MakeLayer<T>();
  if (layer) parent->addChild(layer, zOrder, tag);
  return layer;
}

}  // namespace

BattleScene::BattleScene() {
  _SetSceneType(EGST_Battle);
}

BattleScene::~BattleScene() {
  // The message box belongs to the game, not to this scene: it keeps the reference we held.
  MessageBoxLayer* box = MessageBoxLayer::sme;
  if (box && box->getParent() == this) box->removeFromParentAndCleanup(true, false);
  if (ms_pScene == this) ms_pScene = nullptr;
}

BattleScene* BattleScene::scene() {
  if (ms_pScene) return ms_pScene;
  BattleScene* made = static_cast<BattleScene*>(engine::Scene::create(new BattleScene()));
  if (!made) return nullptr;
  made->retain();
  // Published before the layers are built, so a call to scene() made while they are being
  // constructed gets this object back instead of starting a second scene.
  ms_pScene = made;
  AddLayer<BattleLayer>(made, kBattleLayerZ, kLayerTag);
  AddLayer<GTouchManager>(made, kTouchLayerZ, kLayerTag);
  AddLayer<BattleUILayer>(made, kBattleUIZ, kLayerTag);
  if (BattleStageResultLayer* result = AddLayer<BattleStageResultLayer>(made, kResultPanelZ, kLayerTag))
    result->hide();
  made->ReloadScene();
  LOGI("BattleScene create");
  return made;
}

void BattleScene::_Release() {
  BattleScene* scene = ms_pScene;
  if (!scene) return;
  ms_pScene = nullptr;
  MessageBoxLayer* box = MessageBoxLayer::sme;
  // Noted before the release: the destructor detaches the box, after which its parent no longer
  // tells where it was.
  bool boxHere = box && box->getParent() == scene;
  scene->release();
  // A test's next run starts without the box the scene's destructor kept alive.
  if (boxHere && MessageBoxLayer::sme == box && !box->getParent()) box->release();
}

void BattleScene::ReloadScene() {
  removeChildByTag(kUnusedTag, true);
  if (BattleUILayer::sme) BattleUILayer::sme->UpdateUI();
  if (MessageBoxLayer* box = AttachOverlay<MessageBoxLayer>(this, kOverlayZ, kOverlayTag)) box->hide();
  if (NPCDialogLayer* dialog = AttachOverlay<NPCDialogLayer>(this, kOverlayZ, kOverlayTag)) dialog->hide();
}
