/*
 * Plays one animated model from a cached template. load() builds the model's own link states and
 * tracks, and play_action() records what to play and how long a loop lasts. Each update() then
 * rebuilds the pose: states are cleared, bound tracks write to their links, the other links take
 * their resting offsets, and rotation and scale run down the tree from the root. The loop clock
 * moves last, and once its count reaches a set limit, update() leaves the pose alone.
 */
#include "Ombrix/ombrix2d/gmModel2dLogic.h"

#include "engine/log/Log.h"

namespace vq {

namespace {
// Tracks never advance by more than this per update, whatever the frame time.
const float kMaxTrackStep = 30.0f;
}  // namespace

Model2dBuffer::Model2dBuffer(CModel2dTpl* tpl) : m_pTemplate(tpl), m_pRoot(nullptr) {
  init();
}

Model2dBuffer::~Model2dBuffer() {
  m_tracks.clear();
  m_links.clear();
}

void Model2dBuffer::init() {
  if (!m_pTemplate) return;
  for (auto& entry : m_pTemplate->m_tracks) m_tracks[entry.first] = new TrackActiveBuffer(entry.second);
  LinkBuffer* root = m_pTemplate->m_pRootLink;
  if (root) {
    addLinkBuffer(root, nullptr);
    m_pRoot = findLink(root->m_name);
  }
}

// Builds the states depth first, each one hung under its parent before its own children follow. A
// name already in use yields null, and its whole subtree is left out.
LinkActiveBuffer* Model2dBuffer::addLinkBuffer(LinkBuffer* link, LinkActiveBuffer* parent) {
  LinkActiveBuffer* state = _addLinkBuffer(link);
  if (!state) return nullptr;
  if (parent) parent->addElement(state);
  for (int i = 0; i < link->getCount(); ++i)
    addLinkBuffer(static_cast<LinkBuffer*>(link->getElement(i)), state);
  return state;
}

LinkActiveBuffer* Model2dBuffer::_addLinkBuffer(LinkBuffer* link) {
  if (m_links.count(link->m_name)) return nullptr;
  LinkActiveBuffer* state = new LinkActiveBuffer(link);
  m_links[link->m_name] = state;
  return state;
}

LinkActiveBuffer* Model2dBuffer::findLink(const String& name) const {
  auto it = m_links.find(name);
  return it == m_links.end() ? nullptr : it->second;
}

TrackActiveBuffer* Model2dBuffer::findTrack(const String& name) const {
  auto it = m_tracks.find(name);
  return it == m_tracks.end() ? nullptr : it->second;
}

void Model2dBuffer::destroy() {
  for (auto& entry : m_tracks) {
    entry.second->destroy();
    delete entry.second;
  }
  m_tracks.clear();
  // m_links points at the states that the root owns, so they are released through the root and the
  // map is only cleared.
  if (m_pRoot) {
    m_pRoot->destroy();
    delete m_pRoot;
    m_pRoot = nullptr;
  }
  m_links.clear();
  m_pTemplate = nullptr;
}

CModel2d::CModel2d() : m_pTemplate(nullptr), m_pBuffers(nullptr), m_pListener(nullptr) {}

// Delegating to the default constructor nulls the pointers before load() calls destroy(), which
// tests m_pBuffers.
CModel2d::CModel2d(const String& file) : CModel2d() {
  load(file);
}

CModel2d::~CModel2d() {
  CModel2d::destroy();
}

void CModel2d::init() {
  m_pTemplate = nullptr;
  m_pBuffers = nullptr;
}

// Frees only the buffers, so it may be repeated; the template belongs to the cache and stays.
void CModel2d::destroy() {
  if (!m_pBuffers) return;
  m_pBuffers->destroy();
  delete m_pBuffers;
  m_pBuffers = nullptr;
}

void CModel2d::load(const String& file) {
  destroy();
  m_fileName = file;
  CModel2dTplMgr* cache = TSingleton<CModel2dTplMgr>::Instance();
  cache->add(file);
  m_pTemplate = cache->get(file);
  // Without a root link there is nothing to animate: the model stays inert.
  if (!m_pTemplate || !m_pTemplate->m_pRootLink) {
    LOGI("model %s has no link, nothing will be shown", file.c_str());
    return;
  }
  m_pBuffers = new Model2dBuffer(m_pTemplate);
}

// Records the action before checking that it can be played, so a false return for an unknown name
// has still replaced the previous action; an empty name changes nothing.
bool CModel2d::play_action(const String& name, float parameter, Object* first, Object* second, int loopType,
                           bool flag) {
  if (name.empty()) return false;
  Obj2dAction& action = m_action;
  action.reset();
  action.m_name = name;
  action.m_fParameter = parameter;
  action.m_pFirst = first;
  action.m_pSecond = second;
  action.m_iLoopType = loopType;
  action.m_bFlag = flag;
  action.m_iPlaying = 1;
  if (!isValid() || !m_pBuffers->m_pRoot) return false;
  m_pBuffers->m_pRoot->ClearData(nullptr);

  auto found = m_pTemplate->m_actions.find(name);
  if (found == m_pTemplate->m_actions.end()) return false;
  ActionBuffer* actionTpl = found->second;
  // The loop lasts as long as the longest bound track: tracks of 400 and 900 ms give 900. With no
  // track found the length stays 0.
  for (int i = 0; i < actionTpl->getCount(); ++i) {
    ModelBuffer* binding = static_cast<ModelBuffer*>(actionTpl->getElement(i));
    TrackActiveBuffer* track = m_pBuffers->findTrack(binding->m_bindTrack);
    if (!track) continue;
    float length = static_cast<float>(track->m_pStepper->getNtrackMaxTime());
    if (length > action.m_fLength) action.m_fLength = length;
  }
  return true;
}

void CModel2d::change_looks(const String& name) {
  if (!isValid() || !m_pBuffers->m_pRoot) return;
  auto found = m_pTemplate->m_looks.find(name);
  if (found == m_pTemplate->m_looks.end()) return;
  // Everything is shown first, then the entries apply in order. Hiding covers a whole subtree but
  // showing sets a single link, so for a hand under an arm, "arm hidden, hand visible" leaves the
  // hand's flag true, while the reverse order ends with both false.
  SetLooksToLinkNode(m_pBuffers->m_pRoot, true);
  LooksBuffer* looks = found->second;
  for (int i = 0; i < looks->getCount(); ++i) {
    UnitBuffer* unit = static_cast<UnitBuffer*>(looks->getElement(i));
    LinkActiveBuffer* state = m_pBuffers->findLink(unit->m_name);
    if (!state) continue;
    if (unit->m_bVisible) {
      state->bvisiable = true;
    } else {
      SetLooksToLinkNode(state, false);
    }
  }
}

void CModel2d::SetLooksToLinkNode(LinkActiveBuffer* state, bool visible) {
  if (!state) return;
  state->bvisiable = visible;
  for (int i = 0; i < state->getCount(); ++i) SetLooksToLinkNode(state->getChild(i), visible);
}

void CModel2d::update(float dt) {
  if (!isValid() || !m_pBuffers->m_pRoot) return;
  if (m_action.m_iPlaying != 1) return;
  // Frozen at the loop limit: the last pose stays.
  if (m_iLoopAmountLimit >= 1 && m_iLoopAmount >= m_iLoopAmountLimit) return;
  // The later steps add to fRot and multiply the scales, so they need fresh states, or the values
  // would build up from frame to frame.
  ClearAllLinkData();
  if (!UpdateActionTrack(dt)) return;
  LinkActiveBuffer* root = m_pBuffers->m_pRoot;
  root->fRot += static_cast<float>(m_iRot);
  RotateLink(root);
  ScaleLink(root);
  LoopEndCheck(dt);
}

int CModel2d::ClearAllLinkData() {
  if (m_pBuffers && m_pBuffers->m_pRoot) m_pBuffers->m_pRoot->ClearData(nullptr);
  return 1;
}

bool CModel2d::UpdateActionTrack(float dt) {
  if (!isValid()) return false;
  auto found = m_pTemplate->m_actions.find(m_action.m_name);
  if (found == m_pTemplate->m_actions.end()) return false;
  // A dt of 33 moves the tracks by 30, while LoopEndCheck() counts the full 33.
  float step = dt <= kMaxTrackStep ? dt : kMaxTrackStep;
  ActionBuffer* action = found->second;
  m_driven.resize(0);
  for (int i = 0; i < action->getCount(); ++i) {
    ModelBuffer* binding = static_cast<ModelBuffer*>(action->getElement(i));
    TrackActiveBuffer* track = m_pBuffers->findTrack(binding->m_bindTrack);
    // A link whose track is missing or empty is not listed as driven, so it gets its resting
    // offsets below.
    if (!track || !track->hasFrames()) continue;
    m_driven.push_back(binding->m_name);
    track->Update(m_pBuffers, binding->m_name, step);
  }
  UpdateNoneTrackLink(m_driven);
  return true;
}

void CModel2d::UpdateNoneTrackLink(const gm::TArray<String, true, true, 8>& driven) {
  if (!m_pBuffers) return;
  for (auto& entry : m_pBuffers->m_links) {
    if (entry.first.empty() || driven.contains(entry.first)) continue;
    LinkActiveBuffer* state = entry.second;
    const LinkBuffer* link = state->m_pTemplate;
    Color color;
    LinkActiveBuffer offsets(static_cast<float>(link->m_iRot), link->m_fx, link->m_fy, 1.0f, 1.0f, &color);
    state->CombineSubtree(&offsets);
  }
}

void CModel2d::RotateLink(LinkActiveBuffer* state) {
  for (int i = 0; i < state->getCount(); ++i) {
    LinkActiveBuffer* child = state->getChild(i);
    if (child->fdeltaRot != 0.0f) child->DoRot(child);
    RotateLink(child);
  }
}

// Works top down below state, which keeps its own position and scale. Each child's distance from
// its parent is taken unscaled, multiplied, and added to the parent's scaled position if it has
// one: an unscaled parent at 10 with scale 2, a child at 14 and a model scale of 1.5 give 10 + 4 *
// 2 * 1.5 = 22.
void CModel2d::ScaleLink(LinkActiveBuffer* state) {
  float mx = m_scale.x;
  float my = m_scale.y;
  for (int i = 0; i < state->getCount(); ++i) {
    LinkActiveBuffer* parent = state->getChild(i);
    if (mx != 1.0f || my != 1.0f || parent->fscalex != 1.0f || parent->fscaley != 1.0f) {
      float baseX = parent->bscaled ? parent->fx_scaled : parent->fx;
      float baseY = parent->bscaled ? parent->fy_scaled : parent->fy;
      for (int k = 0; k < parent->getCount(); ++k) {
        LinkActiveBuffer* child = parent->getChild(k);
        child->fx_scaled = baseX + (child->fx - parent->fx) * parent->fscalex * mx;
        child->fy_scaled = baseY + (child->fy - parent->fy) * parent->fscaley * my;
        child->bscaled = true;
      }
    }
    // Done only after the children are placed: folding the model scale in earlier would apply it
    // twice to their distances.
    parent->fscalex *= mx;
    parent->fscaley *= my;
    ScaleLink(parent);
  }
}

// At length 100 and dt 33 the clock reads 33, 66, 99, 132, so the fourth call ends the loop. The
// clock restarts at 0 without carrying the 32 over, and one call counts at most one loop.
void CModel2d::LoopEndCheck(float dt) {
  if (m_action.m_iPlaying != 1) return;
  m_action.m_fElapsed += dt;
  if (m_action.m_fElapsed <= m_action.m_fLength) return;
  ++m_action.m_iLoops;
  m_action.m_fElapsed = 0.0f;
  if (m_action.m_iLoopType == 1) ListenerPerLoopEndCall();
  if (m_action.m_iLoopType == 0 && m_action.m_iLoops == 1) ListenerFirstLoopEndCall();
  m_iLoopAmount = m_action.m_iLoops;
}

// Writes to the template link, which all models loaded from the same file share, so the change
// reaches them too.
void CModel2d::setLinkBufferStaticFilename(const String& link, const String& file) {
  LinkActiveBuffer* state = getLinkActiveBuffer(link);
  if (state && state->m_pTemplate && state->m_pTemplate->m_fileName != file)
    state->m_pTemplate->m_fileName = file;
}

void CModel2d::draw(float) {
  if (m_bHidden || !m_pBuffers) return;
}

void CModel2d::debug_printdata(const String& what) {
  if (what == "look" || what == "action" || what == "track") return;
  if (!m_pBuffers) return;
  for (auto& entry : m_pBuffers->m_links) entry.second->print_debug_info();
}

}  // namespace vq
