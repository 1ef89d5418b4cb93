#pragma once
// Skill effects ("buffers"): a library skill bound to a sprite, played at its position, that applies
// its damage rectangle once when the skill's time reaches the template's check time. The engine plays
// effects no sprite owns, keeps reusable (persistent) ones cached by name, and clears a layer.

#include <map>

#include "Classes/Sprite/CObject.h"
#include "core/gmFastList.h"
#include "core/gmGameEventHandler.h"
#include "core/gmSingleton.h"

namespace engine {
class Node;
}
namespace vq {
class CSkill;
}
class CSprite;
class CSpriteGoneListener;
class CTemplateSpriteBuffer;

class CSpriteBuffer : public CObject {
 public:
  typedef gm::TStringBase<char> String;

  // A persistent effect gets a persistent skill at (0, 0) on the layer; otherwise a skill at the
  // master's position, and only when there is a master. The skill is never kept past its time.
  CSpriteBuffer(engine::Node* layer, CSprite* master, const String& skillName, bool persistent);
  // The same with the template's skill; nothing is made for a null template.
  CSpriteBuffer(engine::Node* layer, CSprite* master, CTemplateSpriteBuffer* tpl, bool persistent);
  ~CSpriteBuffer() override {}
  CSpriteBuffer(const CSpriteBuffer&) = delete;
  CSpriteBuffer& operator=(const CSpriteBuffer&) = delete;
  // Nothing: the skill belongs to the skill manager (see destroyAndForceDelSkill).
  void destroy() override {}

  void setVisiable(bool b);
  // The skill's playing flag; false without a skill.
  bool isVisiable();
  // A persistent skill starts over, hidden, at (0, 0), and may check again.
  void ResetData();
  // Binds to a non-null master: its position and facing.
  void setSpriteMaster(CSprite* master);
  void setFaceDirection(int dir);
  bool isResultChecked() const { return m_bResultChecked; }
  // 1 when the effect is done (no skill, no template, or the check has run), else 0; runs the check
  // once the skill's elapsed time reaches the template's check time.
  int update(float dt);
  // Applies the rectangle of the template's fire type.
  void CheckResult();
  // Hurts what lies strictly inside the rectangle (relative to the master) by the master's camp.
  void AttackRectange(vq::Rectangle rect);
  // destroy(), then the skill is taken off its layer and deleted.
  void destroyAndForceDelSkill();
  // The skill, or null once the skill manager has ended a non-persistent one.
  vq::CSkill* getSkill();

  vq::CSkill* m_pSkill = nullptr;
  CTemplateSpriteBuffer* m_pTemplate = nullptr;  // null for effects made from a skill name
  CSprite* m_pMaster = nullptr;
  engine::Node* m_pLayer = nullptr;
  bool m_bResultChecked = false;

 private:
  void _make(engine::Node* layer, CSprite* master, const String& skillName, bool persistent);

  long long m_llSkillId = 0;  // tells the skill apart from a later one at the same address
};

class CSpriteBufferEngine : public TSingleton<CSpriteBufferEngine>, public gm::GameEventHandler {
 public:
  typedef gm::TStringBase<char> String;

  CSpriteBufferEngine();
  // Frees the cache and the list; the skills are the skill manager's.
  ~CSpriteBufferEngine() override;

  // The engine listens to no event.
  void ProcessEvent(gm::GameEvent&) override {}
  virtual void OnLostConnection() {}

  void init() {}
  // Steps every playing effect and retires those whose check has run.
  void update(float dt);
  // Plays the template's effect on the sprite; 0 when an argument is null or no skill was made.
  int PlaySkill(engine::Node* layer, CSprite* sprite, CTemplateSpriteBuffer* tpl, bool persistent);
  // The same by skill name (such an effect never hurts anything).
  int PlaySkill(engine::Node* layer, CSprite* sprite, const String& skillName, bool persistent);
  // A skill that follows the hero at an offset; 1 when a new skill was added, 0 otherwise.
  int PlaySPCTrackSkill(const String& skillName, float dx, float dy, bool kept, bool persistent);
  // Cached, hidden effects of the hero's skills (the game does not call it).
  void loadStaticSkillEffect();
  // Removes every effect drawn on the node.
  void clearLayer(engine::Node* node);
  // clearLayer of the battle host layer, then the playing list is emptied.
  void clear();
  // Game end: empties the playing list; the effects are left alone.
  void destroy();
  // A sprite is going away: no effect may keep it as its master.
  void onSpriteGone(CSprite* sprite);

  std::map<String, CSpriteBuffer*> m_mapStaticEffect;  // persistent effects, reused
  gm::TFastList<CSpriteBuffer*, 20> m_lstPlaying;

 private:
  int _play(const String& key, engine::Node* layer, CSprite* sprite, CTemplateSpriteBuffer* tpl,
            const String& skillName, bool persistent);
  bool _isCached(const CSpriteBuffer* effect) const;
  bool _isPlaying(const CSpriteBuffer* effect) const;
  // Off the playing list; deleted unless cached.
  void _retire(CSpriteBuffer* effect);
  // Drops the skills the skill manager has ended from the hero engine's tracking list.
  void _forgetEndedTrackSkills();

  CSpriteGoneListener* m_pGoneHook;  // owned; calls onSpriteGone
};
