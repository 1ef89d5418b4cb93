#pragma once
// The base of the main, loading and battle scenes: a registry of the latest scene of each kind, and
// the rebuild of the main and battle scenes when the language changes.

#include "engine/nodes/Scene.h"

namespace engine {
class Layer;
}

class GScene : public engine::Scene {
 public:
  enum EGSceneType {
    EGST_None = 0,  // not set yet
    EGST_Main = 2,
    EGST_Load = 3,
    EGST_Battle = 4,
  };
  static constexpr int kSceneTypeCount = 5;

  GScene();
  // Forgets itself in the registry.
  ~GScene() override;

  // The registered scene of that type; null for a type above 4.
  static GScene* GetScene(EGSceneType type);
  // A type above 4 is ignored.
  static void setScene(EGSceneType type, GScene* scene);
  EGSceneType GetSceneType() const { return m_eSceneType; }
  static engine::Scene* getRunningScene();

  // Rebuilds the registered main and battle scenes (the running one last) so that their texts
  // follow the language. The rebuild waits for the next world tick: a layer it frees may be running
  // the button callback that asked for it. Does nothing when neither scene exists.
  static void OnChangeLanguage();
  // True from a language change until its rebuild has run; the menus ignore touches meanwhile.
  static bool IsLocked() { return m_bLocked; }
  static bool IsRebuildPending() { return ms_bRebuildPending; }
  // The rebuild that OnChangeLanguage asked for, if any; the world runs it at the start of a tick.
  static void ApplyPendingChangeLanguage();

  // Rebuilds the scene's layers; nothing in the base.
  virtual void ReloadScene() {}
  virtual void MainMenuCallback(engine::Ref* sender) {}

  // Makes a screen layer: construct, run its set-up, autorelease; null (and freed) on failure.
  template <class T>
  static T* MakeLayer() {
    T* layer = new T();
    if (layer->init()) {
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }
  // Puts a singleton overlay into parent: the live one is moved (cleaned up, not released), else
  // a new one is made. Answers the overlay, or null when it could not be made.
  template <class T>
  static T* AttachOverlay(engine::Node* parent, int zOrder, int tag) {
    T* layer = T::sme;
    if (layer) {
      _DetachKeeping(layer);
    } else {
      layer = MakeLayer<T>();
      if (!layer) return nullptr;
      layer->retain();
    }
    parent->addChild(layer, zOrder, tag);
    layer->release();
    return layer;
  }

  // Registry and lock back to a fresh process; for tests.
  static void _ResetRegistry();

 protected:
  void _SetSceneType(EGSceneType type);
  // The director shows scene now, or is sliding it in.
  static bool _IsShowing(const engine::Scene* scene);
  // Removes node from its parent with cleanup; the caller then holds the parent's reference.
  static void _DetachKeeping(engine::Node* node);

  EGSceneType m_eSceneType = EGST_None;

  static GScene* m_Scenes[kSceneTypeCount];
  static bool m_bLocked;
  static bool ms_bRebuildPending;
};
