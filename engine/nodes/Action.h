#pragma once
// The base of every action and the manager that steps them. The concrete actions live in
// engine/actions; nodes only need to start, stop, pause and find them.

#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Called when the action starts on a node.
  virtual void startWithTarget(Node* target);
  // Called when the action ends or is stopped; the target is forgotten.
  virtual void stop();
  // Called once per frame while it runs.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;

  Node* getTarget() const { return m_target; }
  // The node the action was started on, kept after stop (for the one that asked).
  Node* getOriginalTarget() const { return m_originalTarget; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  Action() = default;
  Node* m_target = nullptr;
  Node* m_originalTarget = nullptr;
  int m_tag = kInvalidTag;
};

// Steps the running actions of every node. The director schedules it before anything else each
// frame.
class ActionManager {
 public:
  static ActionManager* getInstance();

  // Retains the action and starts it on the target (paused when `paused`).
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  Action* getActionByTag(int tag, Node* target) const;
  size_t numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  // One frame of every action; finished ones are stopped and released.
  void update(float dt);
  void removeAllActions();

 private:
  struct Running {
    Action* action;
    Node* target;
    bool removed;
  };
  ActionManager() = default;
  void compact();

  std::vector<Running> m_running;
  std::vector<Node*> m_pausedTargets;
  bool m_updating = false;
};

}  // namespace engine
