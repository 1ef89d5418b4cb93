#pragma once
// Skills: timed bundles of models shown together at one place, read from "pack0/config/skill.tpl".
// Each node of a skill names a model, an action, a looks set, an offset and the times at which it is
// shown and by which the skill may end.

#include <map>

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmFastList.h"
#include "core/gmSingleton.h"

namespace engine {
class Node;
}

namespace vq {

class CCModel2d;
class CSkill;

// One line of the skill file.
class CSkillNodeTpl : public Object {
 public:
  String m_skillName;
  int m_iStart = 0;  // ms after the skill's start at which the node is shown
  int m_iLayer = 0;
  int m_iLoopLimit = 0;
  int m_iOffsetX = 0;
  int m_iOffsetY = 0;
  String m_modelFile;
  int m_iEnd = 0;  // the skill lasts until the largest end of its nodes
  String m_looks;
  String m_action;
  float m_fParameter = 0.0f;
  bool m_bFollowFacing = false;
};

// A skill's nodes in file order.
class CSkillTpl : public NameBuffer {
 public:
  using NameBuffer::NameBuffer;
  CSkillNodeTpl* getNode(int index) const { return static_cast<CSkillNodeTpl*>(getElement(index)); }
};

class CSkillTplMgr : public TSingleton<CSkillTplMgr> {
 public:
  static const char* const kSkillFile;

  ~CSkillTplMgr();
  // Appends the nodes of every skill line of the file; a missing file defines nothing.
  void load(const String& file);
  // A plain find; null for an unknown name.
  CSkillTpl* find(const String& name) const;

  std::map<String, CSkillTpl*> m_skills;
};

// One shown node of a running skill: its model on the skill's layer.
class CSkillNode : public Object2d {
 public:
  CSkillNode(engine::Node* layer, CSkill* skill, CSkillNodeTpl* tpl);
  // Wraps a model that is not registered; the game does not use it.
  CSkillNode(engine::Node* layer, CCModel2d* model, CSkillNodeTpl* tpl);
  ~CSkillNode() override;

  void setPos(CSkill* skill);
  void setFaceDirection();
  void resetData() {}

  CCModel2d* m_pModel;
  CSkill* m_pSkill;
  CSkillNodeTpl* m_pTpl;
  engine::Node* m_pLayer;
};

class CSkill : public Object2d {
 public:
  struct Entry {
    CSkillNodeTpl* tpl;
    CSkillNode* node;  // null until made
    bool started;
  };

  CSkill(engine::Node* layer, bool persistent);
  ~CSkill() override;
  // Deletes every node (taking its model off the layer) and every entry.
  void destroy() override;

  void setPos(float x, float y);
  void setPos(const Pos& p) { setPos(p.x, p.y); }
  void setFaceDirection(float x);
  void setVisiable(bool b);
  void resetData() { clear(); }
  // Restarts the skill: nothing shown, time 0.
  void clear();
  void update(float dt);
  // Starts the nodes whose time has come.
  void CheckNextNode();

  bool m_bPersistent;
  Pos m_skillPos;
  bool m_bPlaying;
  bool m_bKept;  // never ended by its duration
  float m_fElapsed;
  float m_fDuration;
  CSkillTpl* m_pTpl;
  Entry* m_pFirstEntry;
  engine::Node* m_pLayer;
  gm::TFastList<Entry*, 20> m_entries;
  gm::TFastList<CSkillNode*, 20> m_running;
  int m_iFacing;
};

class CSkillMgr {
 public:
  // A running skill on the layer, or null when no skill has that name.
  CSkill* add(engine::Node* layer, const String& name, float x, float y, bool persistent);
  // Ends the skills whose time is up and steps the others.
  void update(float dt);
  // Deletes a running skill; a skill no longer in the list is left alone.
  void del(CSkill* skill);
  void delLayer(engine::Node* layer);
  void destroy();
  void init() {}
};

// The running skills, in order of creation.
extern gm::TFastList<CSkill*, 20> m_activeSkillLst;

}  // namespace vq
