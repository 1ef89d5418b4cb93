#pragma once
// The hero engine: the hero's life outside the hero sprite. It makes and places the hero for every
// stage, counts the lives, remembers a failed life, steps the hero with eight skill cool-downs and
// the skills that follow it, pays the hero for the monsters it kills, holds the catching nets and
// keeps the map point of the last tap as a move target.

#include <cstddef>  // gmArray.h uses size_t

#include "Classes/Sprite/CDefendNets.h"
#include "Classes/Sprite/CSprite.h"
#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmArray.h"
#include "core/gmSingleton.h"

class CSprite;

namespace gm {
struct GameEvent;
}
namespace vq {
class CSkill;
}

// Ids of the hero's skills and items in the skill table and the progress.
enum SkillID {
  SKILL_ID_FIRST = 601,      // slots 0 to 6 are the skills 601 to 607
  SKILL_ID_HEAL_ITEM = 608,  // slot 7; its level field counts the items
};

struct SkillColdDown {
  float m_fElapsed = 0.0f;  // ms
  float m_fTotal = 0.0f;    // ms; ready once elapsed reaches it
};

class CSPCEngine final : public TSingleton<CSPCEngine> {
 public:
  static constexpr int kSkillSlots = 8;
  static constexpr float kColdDownTotal = 3000.0f;  // ms
  static const char* const kSkillSoundFormat;       // "data/res/sound/sample/skill_%d.wav"
  static const char* const kLevelUpSkill;           // "LevelUp"

  CSPCEngine();
  ~CSPCEngine();
  CSPCEngine(const CSPCEngine&) = delete;
  CSPCEngine& operator=(const CSPCEngine&) = delete;

  // The engine listens to no event.
  virtual void ProcessEvent(gm::GameEvent&) {}
  virtual void OnLostConnection() {}

  // Game start: save slot 1, the eight cool-down slots, no hero, full player stats.
  void init();
  // Game end: clear(), the nets' models released, the hero forgotten.
  void destroy();
  // The hero. With a battle host layer it is made on the first call and placed at the first hero
  // line (kind 4, subkind 0, else subkind 5), born there and hidden; without one, the hero held.
  CSprite* createSPC();
  // A new life: one life spent, not failed, full player stats, cool-down totals reset (elapsed
  // times kept), createSPC().
  void OnReBorn();
  // Map change: the hero's carried object and buffers, the nets, the tap target, and the tracking
  // skills ended and forgotten.
  void clear();
  // One battle frame: the cool-downs, the tracking skills moved to the hero, the hero's logic frame,
  // then the nets' frame, which keeps their sites, held fish and models around the hero.
  void update(float dt);
  // True while a hero exists.
  bool isValid() const { return m_pSpc != nullptr; }
  // The hero died, or finished dying (only with a hero).
  void OnDie();
  void OnDieEnd();
  // The failure flag once no lives are left, else false.
  bool isFailed() const;
  // Pays the experience and money of a monster the hero killed, at the monster's level; at most one
  // level per kill. Answers the experience paid; 0 for a sprite without a property block or template.
  int OnMonterDie(CSprite* monster);
  // A tap's map point becomes the pending move target, mirrored through the hero while it is inked.
  void OnMoveToMapPoint(vq::Vector3 point);
  // A skill button: when its slot is ready, the hero's skill hook (which queues it while the hero
  // is busy); 608 heals from the item stock.
  void touchDownSkill(int skillId);
  void touchDownAttack(int);
  // Plays the skill of slot index on the hero and restarts the slot.
  void activeSkill(int index);
  // Births the hero at the last skill position.
  void ResetPosition();
  // The hero's draw answer; 0 without a hero.
  int draw(float);

  static int GetSkillCDIndexBySkillID(int id) { return id - SKILL_ID_FIRST; }
  // Slot queries: false or 0 for an index without a slot.
  bool IsSkillColdDown(int index) const;
  // elapsed / total within 0..1.
  float GetSkillColdDownProcess(int index) const;
  int GetSkillColdDownTime(int index) const;
  void ResetSkillColdDownProcess(int index);

  int m_nSaveSlot = 1;
  bool m_bFailed = false;
  gm::TArray<SkillColdDown*, true, true, 8> m_arrColdDown;  // owned; index = skill id - 601
  gm::TArray<vq::CSkill*, true, true, 8> m_arrTrackSkills;  // the skill manager's skills
  CSprite* m_pSpc = nullptr;                                // the factory's hero
  // Forgets the hero when it goes away behind the engine's back (a factory teardown deletes it).
  class HeroGone : public CSpriteGoneListener {
   public:
    explicit HeroGone(CSPCEngine* engine) : m_pEngine(engine) {}
    void OnSpriteGone(CSprite* sprite) override;

   private:
    CSPCEngine* m_pEngine;
  };
  HeroGone m_heroGone{this};
  int m_nLives = 0;
  CDefendNets m_nets;
  vq::Vector3 m_vLastSkillPos;
  vq::Vector3 m_vMoveTarget;  // z 1 while a tap target is pending

 private:
  SkillColdDown* _slot(int index) const;
  void _resetColdDownTotals();
  void _freeColdDowns();
  // Drops tracking skills that the skill manager has already ended.
  void _forgetEndedTrackSkills();
  void _heal();
};
