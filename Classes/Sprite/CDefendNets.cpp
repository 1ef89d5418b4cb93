/*
 * Holds caught fish on fixed sites around the hero and carries them along as it moves. The shared
 * state is m_arrCatched, one fish pointer or null per site. After a catch or a release,
 * _updateNets works out the visible links and the free sites again, and _updateCatchedFishStatus
 * picks the fish that may attack. createNets has to come first, since it supplies the owner and
 * the site offsets that update places everything by. The fish are not owned, so a listener empties
 * their sites when they go away.
 */
#include "Classes/Sprite/CDefendNets.h"

#include <algorithm>

#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/World/CFactory.h"
#include "Ombrix/ombrix2d/gmLinkActiveBuffer.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/log/Log.h"

const char* const CDefendNets::kNetModelFile = "data/res/world2d/2dmodel/player/player_net.2dm";
const char* const CDefendNets::kEditModelFile = "data/res/world2d/2dmodel/player/player_editstate.2dm";

namespace {

const float kOtherRadius = 50.0f;
const float kWideRadiusExtra = 20.0f;
const float kCloseRadiusExtra = 15.0f;

// Covers both a finished death and one still counting down. catchFish and _releaseLostFish share
// this test, so a fish that one refuses is also one that the other throws out.
bool IsLost(const CSprite* fish) {
  return fish->m_nStatus == STATUS_DIE || fish->isDieFraming();
}

// Directions 1 to 4 lie right of the hero.
int FacingOfDirection(int direction) {
  return direction >= 1 && direction <= 4 ? 1 : -1;
}

}  // namespace

CDefendNets::CDefendNets() {
  std::fill(m_arrNetLinks, m_arrNetLinks + kSites, nullptr);
  std::fill(m_arrCatched, m_arrCatched + kSites, nullptr);
  CSprite::AddGoneListener(&m_fishWatch);
}

// The hero engine's nets go at process exit, when the engine is half torn down: the models are left
// to the process (the game's end releases them through the hero engine's destroy).
CDefendNets::~CDefendNets() {}

void CDefendNets::createNets() {
  createNets(TSingleton<CSPCEngine>::Instance()->m_pSpc);
}

void CDefendNets::createNets(CSprite* hero) {
  // The owner is set before the models load because _loadModel reads its position.
  m_pOwner = hero;
  if (!hero) return;
  // A second call drops the earlier models first; otherwise their retained references would leak.
  releaseModels();
  m_pNetModel = _loadModel(kNetModelFile, "onlynet");
  m_pEditModel = _loadModel(kEditModelFile, "editclose");

  hero->setScale(kModelScale);
  if (m_pNetModel) m_pNetModel->setModelScale(kModelScale, kModelScale);

  // Names in the model count from 1 and the arrays from 0, so "net1" and "fp1" fill index 0.
  for (int n = 1; m_pNetModel && n <= kSites; ++n) {
    const String link = String::Format("net%d", n);
    vq::CCModel2dSprite* sprite = m_pNetModel->getModel2dSpriteByLinkName(link);
    if (sprite) {
      // The override is switched on once here; from then on _updateNets only rewrites the value.
      sprite->m_bOverrideVisible = true;
      sprite->m_bOverrideValue = true;
    } else {
      LOGI("CDefendNets: %s has no link %s", kNetModelFile, link.c_str());
    }
    m_arrNetLinks[n - 1] = sprite;

    const String point = String::Format("fp%d", n);
    vq::LinkActiveBuffer* state = m_pNetModel->getLinkActiveBuffer(point);
    if (state) {
      // The offsets are read unscaled, so they are brought to the model's scale here: an fx of 100
      // becomes 60 at 0.6.
      m_arrSiteOffset[n - 1] = vq::Vector3(state->fx * kModelScale, state->fy * kModelScale, 0.0f);
    } else {
      LOGI("CDefendNets: %s has no link %s", kNetModelFile, point.c_str());
    }
  }
  // Must be set before the call below, which returns at once while it is false.
  m_bMade = true;
  _updateNets();
}

vq::CCModel2d* CDefendNets::_loadModel(const char* file, const char* looks) {
  vq::CCModel2d* model = vq::CCModel2d::createWithFile(file);
  if (!model || !model->getModel().isValid()) {
    // The autoreleased node goes with the pool.
    LOGI("CDefendNets: model %s not loaded", file);
    return nullptr;
  }
  // Keeps the autoreleased model alive; releaseModels gives this reference back.
  model->retain();
  model->setPosition(m_pOwner->m_vPos);
  model->change_looks(looks);
  return model;
}

void CDefendNets::releaseModels() {
  for (vq::CCModel2d** model : {&m_pNetModel, &m_pEditModel}) {
    if (!*model) continue;
    (*model)->removeFromParentAndCleanup(true);
    (*model)->release();
    *model = nullptr;
  }
  // The link sprites came from the net model, so their pointers must not outlive it.
  std::fill(m_arrNetLinks, m_arrNetLinks + kSites, nullptr);
}

// Splits each quadrant in two by comparing |dx| with |dy|. For dx 30, dy 10 only the first rule
// applies, and 30 <= 10 fails, giving 2. Straight up (0, 50) passes the first rule as 1, then the
// second turns it into 0. A point exactly on the hero meets all four rules and ends as 6.
int CDefendNets::DirectionOf(const vq::Vector3& heroPos, const vq::Vector3& point) {
  const float dx = point.x - heroPos.x;
  const float dy = point.y - heroPos.y;
  // On the borders between quadrants the later rule wins.
  int direction = 6;
  if (dx >= 0 && dy >= 0) direction = dx <= dy ? 1 : 2;
  if (dx <= 0 && dy >= 0) direction = dy <= -dx ? 7 : 0;
  if (dx >= 0 && dy <= 0) direction = dx <= -dy ? 4 : 3;
  if (dx <= 0 && dy <= 0) direction = dx <= dy ? 6 : 5;
  return direction;
}

int CDefendNets::getAvailableNetSite(vq::Vector3 point) const {
  const CSprite* hero = CFactory::spc;
  if (!hero) return -1;
  const int direction = DirectionOf(hero->m_vPos, point);
  // Tries the direction from the inside out: direction 3 looks at sites 3, 11 and 19.
  for (int ring = 0; ring < kRings; ++ring) {
    const int site = ring * kDirections + direction;
    if (!m_arrCatched[site]) return site;
  }
  return -1;
}

bool CDefendNets::catchFish(CSprite* fish, int) {
  // Done before the search so that a site still held by a dying fish counts as free for this
  // catch.
  _releaseLostFish();
  if (!fish) return false;
  if (!fish->canBeCaughtByNet()) {
    LOGI("CDefendNets: sprite %lld cannot be caught", fish->m_llId);
    return false;
  }
  if (IsLost(fish)) return false;
  const int site = getAvailableNetSite(fish->m_vPos);
  if (site < 0) return false;

  for (int i = 0; i < kSites; ++i) {
    for (int j = i + 1; j < kSites; ++j) {
      if (m_arrCatched[i] && m_arrCatched[i] == m_arrCatched[j])
        LOGI("ERROR! CATCHED A SAME FISH THAT HAVE CATCHED.");
    }
  }

  // The site is filled before the two updates below, as both read m_arrCatched.
  m_arrCatched[site] = fish;
  fish->setCatchedByNet(true);
  // Site 11 is direction 3 (11 % 8), so that fish is turned with 1; site 14 is direction 6 and
  // gives -1.
  fish->setFaceDirection(static_cast<float>(FacingOfDirection(site % kDirections)));
  _updateNets();
  _updateCatchedFishStatus();
  return true;
}

bool CDefendNets::uncatchFish(CSprite* fish) {
  if (!fish) return false;
  // A dying fish loses its site here, so asking for it afterwards finds nothing and answers false.
  _releaseLostFish();
  int found = -1;
  for (int i = 0; i < kSites && found < 0; ++i) {
    if (m_arrCatched[i] == fish) found = i;
  }
  if (found < 0) return false;

  // Fish leave a direction from the outside in.
  const int direction = found % kDirections;
  // The fish that leaves need not be the one asked for. With sites 3 and 11 held and 19 free, a
  // request for the fish on 3 frees the one on 11, and the answer is still true.
  int leave = found;
  for (int ring = kRings - 1; ring >= 0; --ring) {
    const int site = ring * kDirections + direction;
    if (m_arrCatched[site]) {
      leave = site;
      break;
    }
  }
  CSprite* leaving = m_arrCatched[leave];
  m_arrCatched[leave] = nullptr;
  leaving->setUnCatchedByNet();
  _updateNets();
  _updateCatchedFishStatus();
  return true;
}

// Scans from the highest site down, so the first fish met lies in the outermost ring: site 17
// gives 17 / 8 = 2. Empty nets answer 0, the same as when only the inner ring is occupied.
int CDefendNets::_outermostRing() const {
  for (int site = kSites - 1; site >= 0; --site) {
    if (m_arrCatched[site]) return site / kDirections;
  }
  return 0;
}

float CDefendNets::getCatchRadius(int kind) {
  _releaseLostFish();
  const float ring = static_cast<float>(_outermostRing());
  // With the default base of 50 this runs from 70 (ring 0) to 72 (ring 2); the close radius below
  // runs from 25 to 27.
  if (kind == 0) return m_fRadiusBase0 + kWideRadiusExtra + ring;
  if (kind == 1) return m_fRadiusBase1 + kCloseRadiusExtra + ring;
  return kOtherRadius;
}

int CDefendNets::getCatchedFishNum() {
  _releaseLostFish();
  return static_cast<int>(
      std::count_if(m_arrCatched, m_arrCatched + kSites, [](CSprite* f) { return f != nullptr; }));
}

bool CDefendNets::isNetsFull() {
  return getCatchedFishNum() == kSites;
}

void CDefendNets::setEditState(bool on) {
  m_bEditState = on;
  if (m_pEditModel) m_pEditModel->change_looks(on ? "edit" : "editclose");
}

void CDefendNets::clear() {
  // Emptied before _updateNets, which then hides the links and, while there is an owner, offers
  // the eight inner sites again.
  std::fill(m_arrCatched, m_arrCatched + kSites, nullptr);
  _updateNets();
  setEditState(false);
}

void CDefendNets::_updateNets() {
  if (!m_bMade) return;
  for (int k = 0; k < kSites; ++k) {
    if (!m_arrNetLinks[k]) continue;
    // The last site of a ring joins its first: 7 wraps to 0 and 15 to 8.
    const int next = k % kDirections == kDirections - 1 ? k - (kDirections - 1) : k + 1;
    // A link shows only while both sites it joins hold a fish.
    m_arrNetLinks[k]->m_bOverrideValue = m_arrCatched[k] && m_arrCatched[next];
  }

  // A ring is offered only where the ring inside it holds a fish.
  m_arrFreeSites.clear();
  if (!m_pOwner) return;
  const vq::Vector3& hero = m_pOwner->m_vPos;
  for (int j = 0; j < kSites; ++j) {
    // Site 11 is listed only while it is empty and site 3 is held; the inner ring has no such
    // condition.
    if (m_arrCatched[j] || (j >= kDirections && !m_arrCatched[j - kDirections])) continue;
    // The site index travels in z, and update reads it back to find the offset.
    m_arrFreeSites.push_back(
        vq::Vector3(hero.x + m_arrSiteOffset[j].x, hero.y + m_arrSiteOffset[j].y, static_cast<float>(j)));
  }
}

void CDefendNets::_updateCatchedFishStatus() {
  for (int d = 0; d < kDirections; ++d) {
    // Only the outermost fish of a direction attacks.
    bool outerFound = false;
    for (int ring = kRings - 1; ring >= 0; --ring) {
      CSprite* fish = m_arrCatched[ring * kDirections + d];
      if (!fish) continue;
      // Inner fish are told false explicitly, so one that was outermost loses its permission once
      // another is caught outside it.
      fish->setAttackWhenCatched(!outerFound);
      outerFound = true;
    }
  }
}

bool CDefendNets::_releaseLostFish() {
  bool released = false;
  for (int site = 0; site < kSites; ++site) {
    CSprite* fish = m_arrCatched[site];
    if (!fish || !IsLost(fish)) continue;
    m_arrCatched[site] = nullptr;
    fish->setUnCatchedByNet();
    released = true;
  }
  // Recomputed once after the loop, however many fish left. Outer fish do not move inward, so a
  // gap can remain until a new catch fills it.
  if (released) {
    _updateNets();
    _updateCatchedFishStatus();
  }
  return released;
}

void CDefendNets::FishWatch::OnSpriteGone(CSprite* sprite) {
  m_pOwner->_onSpriteGone(sprite);
}

// The departing sprite is only compared by address and never called, unlike in _releaseLostFish.
// If it is the hero, the free list empties and update stops placing things until createNets gives
// a new owner.
void CDefendNets::_onSpriteGone(CSprite* sprite) {
  bool changed = false;
  if (sprite == m_pOwner) {
    m_pOwner = nullptr;
    changed = true;
  }
  bool released = false;
  for (int site = 0; site < kSites; ++site) {
    if (m_arrCatched[site] != sprite) continue;
    m_arrCatched[site] = nullptr;
    released = true;
  }
  if (changed || released) _updateNets();
  if (released) _updateCatchedFishStatus();
}

void CDefendNets::update(float) {
  _releaseLostFish();
  if (!m_pOwner) return;
  const vq::Vector3& hero = m_pOwner->m_vPos;
  int lowestZ = m_pOwner->m_pModel ? m_pOwner->m_pModel->getZOrder() : 0;
  // lowestZ means something only once this is true; without a hero model, the first fish that has
  // a model sets it.
  bool anyZ = m_pOwner->m_pModel != nullptr;
  for (int site = 0; site < kSites; ++site) {
    CSprite* fish = m_arrCatched[site];
    if (!fish) continue;
    fish->set_coord(hero.x + m_arrSiteOffset[site].x, hero.y + m_arrSiteOffset[site].y);
    if (fish->m_pModel) {
      lowestZ = anyZ ? std::min(lowestZ, fish->m_pModel->getZOrder()) : fish->m_pModel->getZOrder();
      anyZ = true;
    }
  }
  for (vq::CCModel2d* model : {m_pNetModel, m_pEditModel}) {
    if (model) model->setPosition(hero);
  }
  // Depth changes only while the hero stands. With the hero at 100 and fish at 95 and 90, the net
  // goes to 89 and the marker to 88.
  if (m_pOwner->m_nStatus == STATUS_STAND && anyZ) {
    // Just under the hero and its fish: the net, then the edit marker.
    if (m_pNetModel && m_pNetModel->getParent())
      m_pNetModel->getParent()->reorderChild(m_pNetModel, lowestZ - 1);
    if (m_pEditModel && m_pEditModel->getParent())
      m_pEditModel->getParent()->reorderChild(m_pEditModel, lowestZ - 2);
  }
  // Only positions follow the hero here; which sites are listed changes in _updateNets alone.
  for (vq::Vector3& entry : m_arrFreeSites) {
    const int site = static_cast<int>(entry.z);
    entry.x = hero.x + m_arrSiteOffset[site].x;
    entry.y = hero.y + m_arrSiteOffset[site].y;
  }
}
