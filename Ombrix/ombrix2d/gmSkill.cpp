/*
 * Turns lines of the skill file into templates, and templates into running skills whose models
 * appear on a layer at set times. CSkillMgr::add looks a template up by name, builds one entry per
 * template node and puts the skill in m_activeSkillLst, which the manager's other methods walk.
 * Each tick the manager first ends the skills whose time is up, then steps the rest, and
 * CheckNextNode shows the nodes that are due. Models come from the registry in COmbrix and go back
 * to it when their node is deleted. The templates must be loaded before add and must outlive the
 * skills, which only borrow them.
 */
#include "Ombrix/ombrix2d/gmSkill.h"

#include <cmath>

#include "Ombrix/ombrix2d/gmModel2d.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "core/gmFile.h"
#include "core/gmStringParas.h"
#include "engine/log/Log.h"

namespace vq {

// One list serves every CSkillMgr, since the class has no data of its own. The list owns its
// skills: whoever removes one must also delete it.
gm::TFastList<CSkill*, 20> m_activeSkillLst;

const char* const CSkillTplMgr::kSkillFile = "pack0/config/skill.tpl";

namespace {

// The tag and twelve values; load reads up to index 12, so a shorter line cannot be used.
const int kSkillFields = 13;

CCModel2dMgr& Registry() {
  return TSingleton<COmbrix>::Instance()->m_modelMgr;
}

// x scale = |x scale| * facing, y untouched.
void FaceModel(CCModel2d* model, int facing) {
  // Taking the absolute value first makes repeated calls harmless: a scale of -2 with facing 1
  // becomes 2, and with facing -1 stays -2.
  model->setScaleX(std::fabs(model->getScaleX()) * static_cast<float>(facing));
}

}  // namespace

// --- templates ---

CSkillTplMgr::~CSkillTplMgr() {
  for (auto& entry : m_skills) delete entry.second;
  m_skills.clear();
}

CSkillTpl* CSkillTplMgr::find(const String& name) const {
  auto found = m_skills.find(name);
  return found == m_skills.end() ? nullptr : found->second;
}

// Builds one node per accepted line and groups the nodes by skill name, so the lines of one skill
// need not be adjacent. Loading the same file again would append its nodes a second time.
void CSkillTplMgr::load(const String& file) {
  gm::FileReader* reader = Object::OpenFullPath(file);
  if (!reader) return;
  for (;;) {
    String line = reader->ReadLineEx();
    // A blank line ends the reading just as the end mark does, so nothing after it is loaded.
    if (line.empty() || line == "FILE_END") break;
    if (line.beginsWith("#")) continue;
    const gm::StringParas::StringArray& fields = gm::StringParas::ParasLinkDataParam(line, ":");
    if (fields.count() == 0 || fields[0] != "SKL") continue;
    if (fields.count() < kSkillFields) {
      LOGI("skill line with %d of %d fields skipped : %s", fields.count(), kSkillFields, line.c_str());
      continue;
    }
    CSkillNodeTpl* node = new CSkillNodeTpl();
    node->m_skillName = fields[1];
    node->m_iStart = gm::StringParas::String2Int32(fields[2]);
    node->m_iLayer = gm::StringParas::String2Int32(fields[3]);
    node->m_iLoopLimit = gm::StringParas::String2Int32(fields[4]);
    node->m_iOffsetX = gm::StringParas::String2Int32(fields[5]);
    node->m_iOffsetY = gm::StringParas::String2Int32(fields[6]);
    node->m_modelFile = fields[7];
    node->m_iEnd = gm::StringParas::String2Int32(fields[8]);
    node->m_looks = fields[9];
    node->m_action = fields[10];
    node->m_fParameter = static_cast<float>(gm::StringParas::String2Int32(fields[11]));
    node->m_bFollowFacing = gm::StringParas::String2Bool(fields[12]);
    // The map lookup inserts a null pointer for a new name; the reference lets the next line fill
    // that same slot.
    CSkillTpl*& skill = m_skills[node->m_skillName];
    if (!skill) skill = new CSkillTpl(node->m_skillName);
    skill->addElement(node);
  }
  delete reader;
}

// --- nodes ---

CSkillNode::CSkillNode(engine::Node* layer, CSkill* skill, CSkillNodeTpl* tpl)
    : m_pModel(nullptr), m_pSkill(skill), m_pTpl(tpl), m_pLayer(layer) {
  // The registry can return no model. The node then stays as an empty holder, which is why the
  // other methods test m_pModel.
  m_pModel = Registry().add(layer, tpl->m_modelFile);
  if (!m_pModel) return;
  m_pModel->set_layer(tpl->m_iLayer);
  m_pModel->setLoopAmountLimit(tpl->m_iLoopLimit);
  // Position and facing are read from the skill, so the skill's own position must be set before
  // its nodes are made.
  setPos(skill);
  setFaceDirection();
  m_pModel->change_looks(tpl->m_looks);
  m_pModel->play_action(tpl->m_action, tpl->m_fParameter, nullptr, nullptr, 1, true);
}

// With no skill set, setFaceDirection has no effect on such a node.
CSkillNode::CSkillNode(engine::Node* layer, CCModel2d* model, CSkillNodeTpl* tpl)
    : m_pModel(model), m_pSkill(nullptr), m_pTpl(tpl), m_pLayer(layer) {}

CSkillNode::~CSkillNode() {
  if (m_pModel) Registry().del(m_pLayer, m_pModel->getId());
}

// Adds the template's offset to the skill's position: a skill at (100, 50) with offset (10, -5)
// puts the model at (110, 45). The result goes both to m_pos and to the model's drawn position.
void CSkillNode::setPos(CSkill* skill) {
  if (!m_pModel || !skill) return;
  float x = skill->m_skillPos.x + static_cast<float>(m_pTpl->m_iOffsetX);
  float y = skill->m_skillPos.y + static_cast<float>(m_pTpl->m_iOffsetY);
  m_pModel->m_pos = Pos(x, y, 0.0f);
  m_pModel->setPosition(x, y, 0.0f);
}

void CSkillNode::setFaceDirection() {
  if (m_pModel && m_pSkill && m_pTpl->m_bFollowFacing) FaceModel(m_pModel, m_pSkill->m_iFacing);
}

// --- skills ---

CSkill::CSkill(engine::Node* layer, bool persistent)
    : m_bPersistent(persistent),
      m_bPlaying(true),
      m_bKept(false),
      m_fElapsed(0.0f),
      m_fDuration(0.0f),
      m_pTpl(nullptr),
      m_pFirstEntry(nullptr),
      m_pLayer(layer),
      m_iFacing(1) {}

CSkill::~CSkill() {
  CSkill::destroy();
}

void CSkill::destroy() {
  // The running list only borrows nodes owned by the entries, so it is emptied before they are
  // deleted. With all lists left empty, the later call from the destructor finds nothing to do.
  m_running.clear();
  for (Entry* entry : m_entries) {
    delete entry->node;
    delete entry;
  }
  m_entries.clear();
  m_pFirstEntry = nullptr;
}

// The position is stored as well as applied, because nodes not made yet read it when they are
// created.
void CSkill::setPos(float x, float y) {
  m_skillPos = Pos(x, y, 0.0f);
  for (Entry* entry : m_entries) {
    if (entry->node) entry->node->setPos(this);
  }
}

void CSkill::setFaceDirection(float x) {
  m_iFacing = x < 0 ? -1 : 1;
  // Every made node turns, whether its template follows the facing or not.
  for (Entry* entry : m_entries) {
    if (entry->node && entry->node->m_pModel) FaceModel(entry->node->m_pModel, m_iFacing);
  }
}

// Hiding also stops new nodes from starting. A skill that is not persistent still ages while
// hidden and ends on time; a persistent one stands still.
void CSkill::setVisiable(bool b) {
  m_bPlaying = b;
  for (CSkillNode* node : m_running) {
    if (node->m_pModel) node->m_pModel->setVisible(b);
  }
}

// Keeps the nodes already made and only hides them, so a restart reuses their models. m_bKept is
// left as it was.
void CSkill::clear() {
  m_bPlaying = true;
  m_fElapsed = 0.0f;
  m_fDuration = 0.0f;
  m_running.clear();
  for (Entry* entry : m_entries) {
    entry->started = false;
    if (entry->node && entry->node->m_pModel) entry->node->m_pModel->setVisible(false);
  }
  // The duration is the largest end, so ends of 300 and 800 give 800. If no end is above 0 it
  // stays 0, and an unkept skill is ended or hidden at the manager's next update before any node
  // is shown.
  for (int i = 0; m_pTpl && i < m_pTpl->getCount(); ++i) {
    float end = static_cast<float>(m_pTpl->getNode(i)->m_iEnd);
    if (end > m_fDuration) m_fDuration = end;
  }
}

void CSkill::update(float dt) {
  m_fElapsed += dt;
  if (m_bPlaying && m_pFirstEntry) CheckNextNode();
}

void CSkill::CheckNextNode() {
  // Scans every entry, so nodes need not be sorted by start time. With ticks of 150, a node
  // starting at 200 is passed over at 150 and shown at 300.
  for (Entry* entry : m_entries) {
    if (entry->started || static_cast<float>(entry->tpl->m_iStart) > m_fElapsed) continue;
    if (!entry->node) entry->node = new CSkillNode(m_pLayer, this, entry->tpl);
    m_running.push_back(entry->node);
    entry->started = true;
    if (entry->node->m_pModel) entry->node->m_pModel->setVisible(true);
  }
}

// --- the manager ---

CSkill* CSkillMgr::add(engine::Node* layer, const String& name, float x, float y, bool persistent) {
  CSkillTpl* tpl = TSingleton<CSkillTplMgr>::Instance()->find(name);
  if (!tpl) return nullptr;
  CSkill* skill = new CSkill(layer, persistent);
  skill->setPos(x, y);
  // The template must be set before clear below, which takes the duration from it.
  skill->m_pTpl = tpl;
  for (int i = 0; i < tpl->getCount(); ++i) {
    CSkill::Entry* entry = new CSkill::Entry{tpl->getNode(i), nullptr, false};
    // A persistent skill makes all its nodes now, hidden by clear until due; the others make each
    // node when its start time comes.
    if (persistent) entry->node = new CSkillNode(layer, skill, entry->tpl);
    skill->m_entries.push_back(entry);
  }
  skill->m_pFirstEntry = skill->m_entries.empty() ? nullptr : skill->m_entries.front();
  skill->clear();
  m_activeSkillLst.push_back(skill);
  return skill;
}

void CSkillMgr::update(float dt) {
  if (m_activeSkillLst.empty()) return;
  // Ending comes before stepping, so a skill outlives its duration until the next call: with
  // duration 500 and ticks of 200 it reaches 600 in the third update and is removed in the fourth.
  // Pointers to it that came from add are then dead.
  for (auto it = m_activeSkillLst.begin(); it != m_activeSkillLst.end();) {
    CSkill* skill = *it;
    if (skill->m_bKept || skill->m_fElapsed < skill->m_fDuration) {
      ++it;
    } else if (skill->m_bPersistent) {
      // A finished persistent skill stays listed but hidden, and the loop below no longer steps
      // it. Calling clear starts it again.
      skill->setVisiable(false);
      ++it;
    } else {
      it = m_activeSkillLst.erase(it);
      skill->destroy();
      delete skill;
    }
  }
  for (CSkill* skill : m_activeSkillLst) {
    if (!skill->m_bPersistent || skill->m_bPlaying) skill->update(dt);
  }
}

void CSkillMgr::del(CSkill* skill) {
  for (auto it = m_activeSkillLst.begin(); it != m_activeSkillLst.end(); ++it) {
    if (*it != skill) continue;
    m_activeSkillLst.erase(it);
    skill->clear();
    skill->destroy();
    delete skill;
    // Returns at once, as the erased iterator must not be advanced.
    return;
  }
}

void CSkillMgr::delLayer(engine::Node* layer) {
  for (auto it = m_activeSkillLst.begin(); it != m_activeSkillLst.end();) {
    CSkill* skill = *it;
    if (skill->m_pLayer != layer) {
      ++it;
      continue;
    }
    // Deleting the nodes hands this layer to the registry, so call delLayer while the layer still
    // exists.
    skill->destroy();
    it = m_activeSkillLst.erase(it);
    delete skill;
  }
}

void CSkillMgr::destroy() {
  for (CSkill* skill : m_activeSkillLst) {
    skill->destroy();
    delete skill;
  }
  m_activeSkillLst.clear();
}

}  // namespace vq
