/*
 * Runs actions frame by frame from one shared list, in the order they were added. addAction()
 * retains an action and starts it; update() steps it until isDone(), then stops it. Removal first
 * marks an entry, and compact() later drops marked entries and releases their actions. m_updating
 * postpones that while update() walks the list, so its indexes hold.
 */
#include "engine/nodes/Action.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

void Action::startWithTarget(Node* target) {
  m_target = target;
  m_originalTarget = target;
}

void Action::stop() {
  m_target = nullptr;
}

// Never freed, like the scheduler: nodes released by statics at exit still stop their actions here.
ActionManager* ActionManager::getInstance() {
  static ActionManager* manager = new ActionManager();
  return manager;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->retain();
  // Pausing applies to the node, so its other actions halt too; passing false does not resume a
  // node already paused.
  if (paused) pauseTarget(target);
  m_running.push_back(Running{action, target, false});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  for (Running& r : m_running) {
    if (r.action == action && !r.removed) {
      r.removed = true;
      r.action->stop();
    }
  }
  // During update() the entry stays, marked, until the final compact(); erasing here would shift
  // the positions being walked.
  if (!m_updating) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  for (Running& r : m_running) {
    if (!r.removed && r.target == target && r.action->getTag() == tag) {
      r.removed = true;
      r.action->stop();
      break;
    }
  }
  if (!m_updating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  for (Running& r : m_running) {
    if (!r.removed && r.target == target) {
      r.removed = true;
      r.action->stop();
    }
  }
  // The list holds bare addresses: a stale one would leave a later node at the same address
  // paused.
  m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                        m_pausedTargets.end());
  if (!m_updating) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  for (const Running& r : m_running)
    if (!r.removed && r.target == target && r.action->getTag() == tag) return r.action;
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  return std::count_if(m_running.begin(), m_running.end(),
                       [&](const Running& r) { return !r.removed && r.target == target; });
}

void ActionManager::pauseTarget(Node* target) {
  // Listed at most once, so one resume undoes any number of pauses.
  if (!isTargetPaused(target)) m_pausedTargets.push_back(target);
}

void ActionManager::resumeTarget(Node* target) {
  m_pausedTargets.erase(std::remove(m_pausedTargets.begin(), m_pausedTargets.end(), target),
                        m_pausedTargets.end());
}

bool ActionManager::isTargetPaused(Node* target) const {
  return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) != m_pausedTargets.end();
}

void ActionManager::update(float dt) {
  if (m_updating) return;
  m_updating = true;
  // Actions added while stepping join at the end and run from the next frame.
  const size_t count = m_running.size();
  // Index access, since a step that adds actions may reallocate the vector. With 3 running and one
  // added, count stays 3.
  for (size_t i = 0; i < count; ++i) {
    if (m_running[i].removed || isTargetPaused(m_running[i].target)) continue;
    Action* action = m_running[i].action;
    action->retain();
    action->step(dt);
    // The step may have stopped it (or everything on the node) already.
    if (!m_running[i].removed && action->isDone()) {
      m_running[i].removed = true;
      action->stop();
    }
    action->release();
  }
  m_updating = false;
  compact();
}

void ActionManager::compact() {
  // Releasing may destroy an action and re-enter the manager, so collect first and release once
  // the list is whole again. The stable partition keeps survivors in order.
  std::vector<Action*> finished;
  auto keep =
      std::stable_partition(m_running.begin(), m_running.end(), [](const Running& r) { return !r.removed; });
  for (auto it = keep; it != m_running.end(); ++it) finished.push_back(it->action);
  m_running.erase(keep, m_running.end());
  for (Action* a : finished) a->release();
}

void ActionManager::removeAllActions() {
  for (Running& r : m_running) {
    if (!r.removed) {
      r.removed = true;
      r.action->stop();
    }
  }
  m_pausedTargets.clear();
  if (!m_updating) compact();
}

}  // namespace engine
