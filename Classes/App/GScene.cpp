/*
 * Keeps a registry of scenes by type and carries out language changes in two steps.
 * OnChangeLanguage locks and marks a rebuild when a main or battle scene exists;
 * ApplyPendingChangeLanguage later reloads them and unlocks. The registry holds plain pointers
 * without references, so a scene removes itself on destruction.
 */
#include "Classes/App/GScene.h"

#include "Classes/App/BattleScene.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionScene.h"

GScene* GScene::m_Scenes[GScene::kSceneTypeCount] = {};
bool GScene::m_bLocked = false;
bool GScene::ms_bRebuildPending = false;

GScene::GScene() {}

GScene::~GScene() {
  for (GScene*& scene : m_Scenes) {
    if (scene == this) scene = nullptr;
  }
}

GScene* GScene::GetScene(EGSceneType type) {
  if (type < 0 || type >= kSceneTypeCount) return nullptr;
  return m_Scenes[type];
}

void GScene::setScene(EGSceneType type, GScene* scene) {
  if (type < 0 || type >= kSceneTypeCount) return;
  m_Scenes[type] = scene;
}

engine::Scene* GScene::getRunningScene() {
  return engine::Director::getInstance()->getRunningScene();
}

bool GScene::_IsShowing(const engine::Scene* scene) {
  engine::Scene* running = getRunningScene();
  if (running == scene) return true;
  // During a transition the director runs the transition itself, so its incoming scene counts as
  // showing.
  return running && running->isTransition() &&
         static_cast<engine::TransitionScene*>(running)->getInScene() == scene;
}

void GScene::_SetSceneType(EGSceneType type) {
  m_eSceneType = type;
  setScene(type, this);
}

// Either way the caller ends up with one reference: the parent's, taken over, or a new one.
void GScene::_DetachKeeping(engine::Node* node) {
  if (node->getParent())
    node->removeFromParentAndCleanup(true, false);
  else
    node->retain();
}

void GScene::OnChangeLanguage() {
  m_bLocked = true;
  if (GetScene(EGST_Main) || GetScene(EGST_Battle)) {
    ms_bRebuildPending = true;
    return;
  }
  m_bLocked = false;
}

void GScene::ApplyPendingChangeLanguage() {
  if (!ms_bRebuildPending) return;
  ms_bRebuildPending = false;
  GScene* main = GetScene(EGST_Main);
  GScene* battle = GetScene(EGST_Battle);
  // The running scene last: the overlays it shares with the other end up where they can be seen.
  GScene* first = main;
  GScene* last = battle;
  if (main && _IsShowing(main)) {
    first = battle;
    last = main;
  }
  if (first) first->ReloadScene();
  if (last) last->ReloadScene();
  m_bLocked = false;
}

void GScene::_ResetRegistry() {
  // Released while the registry is intact; the other scenes are merely forgotten below, not
  // released.
  BattleScene::_Release();
  for (GScene*& scene : m_Scenes) scene = nullptr;
  m_bLocked = false;
  ms_bRebuildPending = false;
}
