#pragma once
// The battle host layer: the bottom layer of the battle scene and the parent of the stage's world
// (the map node, its background and every actor's nodes). Each battle frame it steps the hero
// engine, checks for failure, steps the running engine centre and the skill effects, follows the
// hero with the camera and refreshes the heads-up display; in the dialog mode only the dialog runs.

#include "Classes/Screens/GLayer.h"
#include "Ombrix/ombrix2d/gmObject.h"

class BattleLayer : public GLayer {
 public:
  // Where the map engine puts the map node and its background image on this layer.
  static constexpr int kMapZOrder = 3;
  static constexpr int kMapTag = -333;
  static constexpr int kBackgroundZOrder = 0;
  // How far the background image lags behind the camera towards the map's edges (pixels).
  static constexpr float kParallaxX = 80.0f;
  static constexpr float kParallaxY = 182.0f;
  // The touch priority of the layer; it swallows what reaches it.
  static constexpr int kTouchPriority = 0;

  // The view onto the map: the camera looks straight down from its eye onto its centre, both at the
  // map point shown at the visible area's bottom-left corner.
  struct Camera {
    vq::Vector3 m_vEye = vq::Vector3(0.0f, 0.0f, 1.0f);
    vq::Vector3 m_vCenter;
  };

  ENGINE_CREATE_FUNC(BattleLayer)
  // Registers events 30, 32, 33 and 41 and becomes sme.
  BattleLayer();
  // Forgets sme when it is this layer.
  ~BattleLayer() override;

  // The live layer, or null.
  static BattleLayer* sme;

  // Touch on (priority 0, swallowing), the camera, then "BattleLayer create".
  bool init() override;
  // One battle frame; the game singleton calls it with 33 while the game runs.
  void update(float dt) override;
  // Event 30 resumes, event 32 pauses; 33 and 41 are ignored.
  void ProcessEvent(gm::GameEvent& event) override;
  // The layer has no widgets.
  bool loadUIConf() override { return true; }
  // The game pauses and the joystick stops.
  void pause() override;
  // Touch on, the heads-up display refreshed, the joystick and touch layer back, the game resumes.
  void resume() override;
  // The game pauses.
  void dispose() override;

  // Puts the camera at a map point (a negative coordinate: half the visible size), no further right
  // or up than the map allows, and moves the background with it.
  void setCameraToMapPosition(vq::Vector3& point);
  // Screen point -> map point and back, through the camera.
  vq::Vector3 ScreenPoint2MapPoint(const vq::Vector3& point) const;
  vq::Vector3 MapPoint2ScreenPoint(const vq::Vector3& point) const;

  // Every touch that reaches the layer ends here, paused or not; clicks on the world are the touch
  // layer's, which sees each touch first.
  bool onTouchBegan(engine::Touch*) override { return true; }

  // A skill button's press, for the hero engine (no button calls it).
  void _OnTouchSkill(int skillId);
  void updateNewModel2dGuiReference() {}
  // Moves the camera by (dx, dy).
  void _MoveCamera(float dx, float dy);
  // Takes every model node off the layer, and the ones the model registry still lists out of it.
  void clearAllModel2dGuiReference();

  Camera* m_pCamera = nullptr;  // the layer's own camera once created
  // The map point at the bottom-left corner of the visible area.
  vq::Vector3 m_vCameraPos;

 private:
  // Camera to the hero, kept inside the map.
  void _updateCamera();
  void _CheckCamera(float& x, float& y) const;
  void _MoveCameraTo(float x, float y);
  // Places the view: the layer moves the other way, so the camera's point lands on the corner.
  void _applyCamera();
  // The background image moves more slowly than the map.
  void _MoveMapBottonSprite();

  Camera m_camera;
};
