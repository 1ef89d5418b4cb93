#pragma once
// The story-dialog screen, built in code over the battle: backs, three bitmap-font labels, Yes and
// No, a full-screen button that advances the dialog and three portrait holders. Its visibility
// decides whether the game singleton steps the dialog engine outside a battle.

#include "Classes/Screens/GLayer.h"

namespace engine {
class MenuItemImage;
}
namespace vq {
class CCMenuItemTextBtn;
class CCModel2d;
}  // namespace vq

// One portrait sprite; the screen never places it.
class CHeadModel {
 public:
  explicit CHeadModel(engine::Sprite* sprite) : m_pSprite(sprite) {}
  ~CHeadModel() { destroy(); }
  void destroy() {}
  void init() {}
  void clear() {}

  engine::Sprite* m_pSprite = nullptr;  // a child of the screen, not owned
  bool m_bVisible = false;
};

class NPCDialogLayer : public GLayer {
 public:
  ENGINE_CREATE_FUNC(NPCDialogLayer)
  // Registers event 32 and becomes sme.
  NPCDialogLayer();
  ~NPCDialogLayer() override;

  // The live layer, or null.
  static NPCDialogLayer* sme;

  // The base creation, then "NPCDialogLayer create"; the layer itself takes no touches.
  bool init() override;
  void update(float) override {}
  void ProcessEvent(gm::GameEvent&) override {}
  void OnLostConnection() override {}
  bool loadUIConf() override;
  void show() override {}
  void hide() override;

  void setNpcPanelVisiable(bool visible);
  void setSpcPanelVisiable(bool visible);
  void setNpcSpcFaceVisiable(bool visible);
  void setSelectBtnVisiable(bool visible);
  void hideAll();
  void hideDialogPanel();
  void clear();
  void showDialogBack() {}
  void setUIPosion() {}
  void UpdateUI() {}
  String getFaceFilename(const String&, int) { return String(); }

  // "addmodel": a model of "data/res/world2d/2dmodel/" at the centre, z 6, tagged.
  void addChildByDialogCommand(String command);
  // "delmodel": removes one model of the tag.
  void delChildByDialogCommand(String command);
  // "setmodel": new looks, action and opacity for the first model of the tag, re-centred.
  void setChildByDialogCommand(String command);

  void menuBackgroundCallback(engine::Ref* sender);
  void menuSelectCallback(engine::Ref* sender);
  void menuCloseCallback(engine::Ref* sender);

  engine::Sprite* m_pBackground = nullptr;
  engine::Sprite* m_pBackBlack = nullptr;
  engine::Sprite* m_pBackDim = nullptr;
  engine::Sprite* m_pBackPink = nullptr;
  engine::Sprite* m_pBackBlue = nullptr;
  engine::LabelBMFont* m_pWhisperLabel = nullptr;
  engine::LabelBMFont* m_pNpcLabel = nullptr;
  engine::LabelBMFont* m_pSpcLabel = nullptr;
  vq::CCMenuItemTextBtn* m_pYesButton = nullptr;
  vq::CCMenuItemTextBtn* m_pNoButton = nullptr;
  CHeadModel* m_pNpcPanel = nullptr;
  CHeadModel* m_pFace = nullptr;
  CHeadModel* m_pSpcPanel = nullptr;
  engine::MenuItemImage* m_pTouchButton = nullptr;
  engine::Size m_visibleSize;
  engine::Vec2 m_visibleOrigin;

 private:
  void _setHolderVisible(CHeadModel* holder, bool visible);
  // The first 2D model among the children with that tag, or null.
  vq::CCModel2d* _getModelByTag(int tag) const;
  // The model's looks, action (once), opacity, re-centred; nothing for null.
  void _applyModelFields(vq::CCModel2d* model, const gm::TArray<String, true, true, 8>& fields);
};
