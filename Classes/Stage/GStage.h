#pragma once
// The base of the stage kinds: one playable level with its id, template record, engine centre,
// update count, one-shot effects, progress and score stars. Actors and screens reach the running
// stage through GStageMgr::m_pCurStage.

#include "Classes/Screens/GTouchStack.h"
#include "Classes/World/GameEffect.h"
#include "Ombrix/ombrix2d/gmObject.h"

class CSprite;
class CSpriteEngineCenter;
class CTemplateStage;

namespace engine {
class Node;
}

class GStage : public vq::NameBuffer {
 public:
  // A goal counts only after this many updates (one second).
  static constexpr long long kMinUpdatesToFinish = 31;

  GStage();
  // The engine centre (no longer the running one), the effect registry, then the list part.
  ~GStage() override;

  // --- virtual operations, in slot order ---

  // Empties the object list.
  void destroy() override;
  vq::Object* addElement(vq::Object* object) override { return vq::NameBuffer::addElement(object); }
  // Clicks no sprite took; true when the stage handled them.
  virtual bool on_singleclick(GTouchStack::GTouchData touch) { return false; }
  virtual bool on_doubleclick(GTouchStack::GTouchData touch) { return false; }
  virtual bool on_longtouchclick(GTouchStack::GTouchData touch) { return false; }
  virtual int getStageId() { return m_nStageId; }
  // Each kind makes its own centre on the first call and answers it afterwards; the stage deletes it.
  virtual CSpriteEngineCenter* getSpriteEngineCenter() = 0;
  // Right after the manager built the stage: id, template, engine centre (which becomes the running
  // one).
  virtual void on_init();
  // At the end of the map load: the score-star count, the camera, the start progress.
  virtual void on_start();
  virtual void on_end() {}
  virtual void on_pause() {}
  virtual void on_resume() {}
  // Once per frame after on_start: counts the update.
  virtual void update(float dt);
  // At least 31 updates and the progress at 1.0.
  virtual bool isStageFinished();
  virtual float getStageProcess() { return m_fStageProcess; }
  // Every sprite birth and destruction while this stage runs.
  virtual void OnSpriteBorn(CSprite* sprite) {}
  // Counts destroyed score stars.
  virtual void OnSpriteDestroy(CSprite* sprite);

  // --- plain operations ---

  // The node stages, sprites and effects draw on: the battle host layer; null (and an assertion
  // line) without one.
  static engine::Node* getShowLayer();
  void _SetStageProcess(float process) { m_fStageProcess = process; }
  // Main menu, battle layer paused. Nothing in the game calls it.
  void _BackToMain();

  // --- fields, in order ---

  CSpriteEngineCenter* m_pSpriteEngineCenter = nullptr;
  CTemplateStage* m_pStageTemplate = nullptr;  // the manager's record; null when the id has none
  int m_nStageId = 0;
  long long m_llUpdateCount = 0;
  GameEffect m_GameEffect;
  float m_fStageProcess = 0.0f;  // 0 .. 1
  int m_nScoreStarTotal = 1;     // B_nNum over the score-star lines, from on_start
  int m_nScoreStarGone = 0;
};
