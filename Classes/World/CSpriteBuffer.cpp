/*
 * Plays skill effects on sprites and turns each templated one into a single hit test. A play
 * request reuses a cached effect or makes one that asks the skill manager for a skill, then puts
 * it on the playing list. Each engine update steps that list; an effect whose skill has run long
 * enough tests a rectangle around its master, hurts what is inside, and is retired. The skill
 * manager owns the skills and may end them at any time, so effects look theirs up again before
 * use. The cache decides ownership: cached effects outlive retirement, others are deleted when
 * they leave the list.
 */
#include "Classes/World/CSpriteBuffer.h"

#include <algorithm>
#include <vector>

#include "Classes/Logic/SpriteEnum.h"
#include "Classes/Logic/TemplateSkill.h"
#include "Classes/Logic/pro/CEntityProperty.h"
#include "Classes/Logic/pro/CProModule.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/CSprite.h"
#include "Classes/World/CFactory.h"
#include "Ombrix/ombrix2d/gmOmbrix.h"
#include "Ombrix/ombrix2d/gmSkill.h"

namespace {

vq::CSkillMgr& SkillMgr() {
  return vq::COmbrix::Instance()->m_skillMgr;
}

// The skill manager ends skills on its own (a non-persistent one when its time is up, a layer's on
// delLayer): a skill counts only while it is still listed there under the same object id.
bool IsSkillAlive(const vq::CSkill* skill, long long id) {
  if (!skill) return false;
  for (vq::CSkill* running : vq::m_activeSkillLst) {
    // Only addresses are compared until a listed skill matches, so a pointer to an already freed
    // skill is never read through.
    if (running == skill) return running->getId() == id;
  }
  return false;
}

// The same by address alone, for skills whose id nobody kept.
bool IsSkillListed(const vq::CSkill* skill) {
  for (vq::CSkill* running : vq::m_activeSkillLst) {
    if (running == skill) return true;
  }
  return false;
}

// Whether the offset lies strictly inside the rectangle.
bool StrictlyInside(const vq::Rectangle& rect, float dx, float dy) {
  // Edges do not count: with x = -50 and width = 100, an offset of 49.9 is inside and 50 is not. A
  // rectangle of zero width or height contains nothing.
  return rect.x < dx && dx < rect.x + rect.width && rect.y < dy && dy < rect.y + rect.height;
}

const float kFireType1Half = 50.0f;  // fire type 1 always covers 50 pixels around the master

}  // namespace

// --- CSpriteBuffer ---

CSpriteBuffer::CSpriteBuffer(engine::Node* layer, CSprite* master, const String& skillName, bool persistent) {
  _make(layer, master, skillName, persistent);
}

CSpriteBuffer::CSpriteBuffer(engine::Node* layer, CSprite* master, CTemplateSpriteBuffer* tpl,
                             bool persistent) {
  if (!tpl) {
    m_pLayer = layer;
    return;
  }
  _make(layer, master, tpl->mSkillName, persistent);
  // The template is kept only when a skill was made, and without one update() reports done without
  // a hit test.
  if (m_pSkill) m_pTemplate = tpl;
}

void CSpriteBuffer::_make(engine::Node* layer, CSprite* master, const String& skillName, bool persistent) {
  m_pLayer = layer;
  if (persistent) {
    // A persistent effect gets no master here; _play binds one through setSpriteMaster each time
    // the effect is played.
    m_pSkill = SkillMgr().add(layer, skillName, 0.0f, 0.0f, true);
  } else if (master) {
    // The skill is created at whole coordinates, the fraction cut toward zero (10.7 becomes 10,
    // -3.5 becomes -3); setSpriteMaster below then moves it to the master's exact position.
    const float x = static_cast<float>(static_cast<int>(master->m_vPos.x));
    const float y = static_cast<float>(static_cast<int>(master->m_vPos.y));
    m_pSkill = SkillMgr().add(layer, skillName, x, y, false);
  }
  if (!m_pSkill) return;
  m_llSkillId = m_pSkill->getId();
  m_pSkill->m_bKept = false;
  if (!persistent) setSpriteMaster(master);
}

vq::CSkill* CSpriteBuffer::getSkill() {
  // Once the skill has ended the pointer is dropped for good, so methods here go through
  // getSkill() instead of reading m_pSkill directly.
  if (m_pSkill && !IsSkillAlive(m_pSkill, m_llSkillId)) m_pSkill = nullptr;
  return m_pSkill;
}

void CSpriteBuffer::setVisiable(bool b) {
  if (vq::CSkill* skill = getSkill()) skill->setVisiable(b);
}

bool CSpriteBuffer::isVisiable() {
  vq::CSkill* skill = getSkill();
  return skill && skill->m_bPlaying;
}

void CSpriteBuffer::ResetData() {
  vq::CSkill* skill = getSkill();
  // A non-persistent effect is left as it is, so _play can call this on new and cached effects
  // alike.
  if (!skill || !skill->m_bPersistent) return;
  skill->resetData();
  skill->setVisiable(false);
  skill->m_bKept = false;
  skill->setPos(0.0f, 0.0f);
  m_bResultChecked = false;
}

void CSpriteBuffer::setSpriteMaster(CSprite* master) {
  if (!master) return;
  m_pMaster = master;
  if (vq::CSkill* skill = getSkill()) {
    // The position is copied once per call; update() does not move the skill after the master.
    skill->setPos(master->m_vPos.x, master->m_vPos.y);
    skill->setFaceDirection(static_cast<float>(master->m_nFaceDirection));
  }
}

void CSpriteBuffer::setFaceDirection(int dir) {
  if (vq::CSkill* skill = getSkill()) skill->setFaceDirection(static_cast<float>(dir));
}

int CSpriteBuffer::update(float) {
  vq::CSkill* skill = getSkill();
  // If the skill ends before the check time, the effect counts as done and its hit test never
  // runs.
  if (!skill || !m_pTemplate || m_bResultChecked) return 1;
  if (skill->m_fElapsed < static_cast<float>(m_pTemplate->mResultCheckTime)) return 0;
  CheckResult();
  m_bResultChecked = true;
  return 1;
}

void CSpriteBuffer::CheckResult() {
  if (!m_pMaster || !m_pTemplate) return;
  const float hw = static_cast<float>(m_pTemplate->mAttackHalfWidth);
  const float hh = static_cast<float>(m_pTemplate->mAttackHalfHeight);
  vq::Rectangle rect;
  // With half sizes 80 and 40, types 2, 3 and 5 span x -80 to 80 and y -40 to 40. Type 4 keeps y
  // but spans x -80 to 0 when the master faces -1, otherwise 0 to 80; as edges are excluded, a
  // target at exactly the master's x is missed. An unlisted type hurts nobody, yet update() still
  // marks the check as done.
  switch (m_pTemplate->mFireType) {
    case 1:
      rect = {-kFireType1Half, -kFireType1Half, 2 * kFireType1Half, 2 * kFireType1Half};
      break;
    case 2:
    case 3:
    case 5:
      rect = {-hw, -hh, 2 * hw, 2 * hh};
      break;
    case 4:
      // In front of the master only.
      rect = m_pMaster->m_nFaceDirection == -1 ? vq::Rectangle{-hw, -hh, hw, 2 * hh}
                                               : vq::Rectangle{0.0f, -hh, hw, 2 * hh};
      break;
    default:
      return;
  }
  AttackRectange(rect);
}

void CSpriteBuffer::AttackRectange(vq::Rectangle rect) {
  CSPCEngine* heroEngine = TSingleton<CSPCEngine>::Instance();
  if (!m_pMaster || !heroEngine->isValid()) return;
  // The rectangle is centred on where the master stands at check time, not where the effect was
  // started.
  const vq::Vector3& at = m_pMaster->m_vPos;

  // A hero-side master hits each local ogre of another camp and passes the template along; an
  // enemy-side master can only hit the hero, without the template. Masters of other camps hurt
  // nobody.
  if (m_pMaster->m_nCamp == SIDE_HERO) {
    for (const auto& entry : CFactory::ms_localSpriteGather) {
      CSprite* sprite = static_cast<CSprite*>(entry.second);
      if (sprite->m_nType != TYPE_OGRE || sprite->m_nCamp == m_pMaster->m_nCamp) continue;
      if (StrictlyInside(rect, sprite->m_vPos.x - at.x, sprite->m_vPos.y - at.y)) {
        sprite->on_skill_hurt(m_pMaster, m_pTemplate);
      }
    }
  } else if (m_pMaster->m_nCamp == SIDE_ENEMY) {
    CSprite* hero = heroEngine->m_pSpc;
    if (StrictlyInside(rect, hero->m_vPos.x - at.x, hero->m_vPos.y - at.y)) hero->on_hurt(m_pMaster);
  }
}

void CSpriteBuffer::destroyAndForceDelSkill() {
  destroy();
  // Going through getSkill() means a skill the manager has already ended is not deleted again.
  if (vq::CSkill* skill = getSkill()) SkillMgr().del(skill);
  m_pSkill = nullptr;
}

// --- CSpriteBufferEngine ---

namespace {

class BufferGoneHook : public CSpriteGoneListener {
 public:
  explicit BufferGoneHook(CSpriteBufferEngine* engine) : m_pEngine(engine) {}
  void OnSpriteGone(CSprite* sprite) override { m_pEngine->onSpriteGone(sprite); }

 private:
  CSpriteBufferEngine* m_pEngine;
};

}  // namespace

CSpriteBufferEngine::CSpriteBufferEngine() : m_pGoneHook(new BufferGoneHook(this)) {
  CSprite::AddGoneListener(m_pGoneHook);
}

CSpriteBufferEngine::~CSpriteBufferEngine() {
  // Unregistered before it is freed, so a later sprite deletion cannot call a dead hook.
  CSprite::RemoveGoneListener(m_pGoneHook);
  delete m_pGoneHook;
  m_pGoneHook = nullptr;
  // The skills are the skill manager's; only the effect objects are freed here.
  for (CSpriteBuffer* effect : m_lstPlaying) {
    // Cached effects are skipped because the map loop below frees them; this test needs the map
    // still filled, so the list must go first.
    if (!_isCached(effect)) delete effect;
  }
  m_lstPlaying.clear();
  for (auto& entry : m_mapStaticEffect) delete entry.second;
  m_mapStaticEffect.clear();
}

bool CSpriteBufferEngine::_isCached(const CSpriteBuffer* effect) const {
  for (const auto& entry : m_mapStaticEffect) {
    if (entry.second == effect) return true;
  }
  return false;
}

bool CSpriteBufferEngine::_isPlaying(const CSpriteBuffer* effect) const {
  for (CSpriteBuffer* playing : m_lstPlaying) {
    if (playing == effect) return true;
  }
  return false;
}

void CSpriteBufferEngine::_retire(CSpriteBuffer* effect) {
  for (auto it = m_lstPlaying.begin(); it != m_lstPlaying.end(); ++it) {
    if (*it != effect) continue;
    // One entry per call: a cached effect replayed while still playing is listed twice, and each
    // entry is retired separately.
    m_lstPlaying.erase(it);
    break;
  }
  // A cached effect stays for reuse; any other goes, its skill left to the skill manager.
  if (!_isCached(effect)) {
    effect->destroy();
    delete effect;
  }
}

void CSpriteBufferEngine::update(float dt) {
  // A hit may reach code that plays or clears effects, so walk a copy and skip what left the list.
  std::vector<CSpriteBuffer*> playing;
  for (CSpriteBuffer* effect : m_lstPlaying) playing.push_back(effect);
  for (CSpriteBuffer* effect : playing) {
    // _isPlaying compares addresses only, so it can be asked about an effect already deleted. An
    // effect listed twice still hits once: the first pass sets its checked flag, and the second
    // just retires the other entry.
    if (!_isPlaying(effect)) continue;
    if (effect->update(dt) && _isPlaying(effect)) _retire(effect);
  }
}

int CSpriteBufferEngine::PlaySkill(engine::Node* layer, CSprite* sprite, CTemplateSpriteBuffer* tpl,
                                   bool persistent) {
  if (!layer || !sprite || !tpl) return 0;
  // The cache key is the icon, not the skill name. Both overloads share one map, so a skill name
  // equal to an icon finds the same effect.
  return _play(tpl->mBufferIcon, layer, sprite, tpl, tpl->mSkillName, persistent);
}

int CSpriteBufferEngine::PlaySkill(engine::Node* layer, CSprite* sprite, const String& skillName,
                                   bool persistent) {
  if (!layer || !sprite) return 0;
  // Without a template the effect is retired on the next update; its skill plays on under the
  // skill manager.
  return _play(skillName, layer, sprite, nullptr, skillName, persistent);
}

int CSpriteBufferEngine::_play(const String& key, engine::Node* layer, CSprite* sprite,
                               CTemplateSpriteBuffer* tpl, const String& skillName, bool persistent) {
  CSpriteBuffer* effect;
  auto cached = m_mapStaticEffect.find(key);
  if (cached != m_mapStaticEffect.end()) {
    effect = cached->second;
  } else {
    effect = tpl ? new CSpriteBuffer(layer, sprite, tpl, persistent)
                 : new CSpriteBuffer(layer, sprite, skillName, persistent);
    if (!effect->getSkill()) {
      delete effect;
      return 0;
    }
    if (persistent) {
      effect->setVisiable(false);
      m_mapStaticEffect[key] = effect;
    }
  }
  // The reset must come first: it hides a persistent skill and moves it to (0, 0), which the next
  // two calls undo for the new master.
  effect->ResetData();
  effect->setSpriteMaster(sprite);
  effect->setVisiable(true);
  m_lstPlaying.push_back(effect);
  return 1;
}

int CSpriteBufferEngine::PlaySPCTrackSkill(const String& skillName, float dx, float dy, bool kept,
                                           bool persistent) {
  CSPCEngine* heroEngine = TSingleton<CSPCEngine>::Instance();
  CSprite* hero = heroEngine->m_pSpc;
  if (!hero || !BattleLayer::sme) return 0;
  const float x = hero->m_vPos.x + dx;
  const float y = hero->m_vPos.y + dy;

  // Must run before the loop, which reads through each stored skill pointer.
  _forgetEndedTrackSkills();
  gm::TArray<vq::CSkill*, true, true, 8>& tracks = heroEngine->m_arrTrackSkills;
  for (int i = 0; i < tracks.count(); ++i) {
    vq::CSkill* skill = tracks[i];
    if (!skill->m_pTpl || !(skill->m_pTpl->m_name == skillName)) continue;
    // A skill of that name already tracked is restarted and moved instead of being added twice,
    // and the result is 0 although it plays.
    skill->resetData();
    skill->m_bKept = kept;
    skill->setPos(x, y);
    return 0;
  }

  vq::CSkill* skill = SkillMgr().add(BattleLayer::sme, skillName, hero->m_vPos.x, hero->m_vPos.y, persistent);
  if (!skill) return 0;
  skill->m_bKept = kept;
  skill->setPos(x, y);
  tracks.push_back(skill);
  return 1;
}

void CSpriteBufferEngine::loadStaticSkillEffect() {
  CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
  if (!hero || !BattleLayer::sme) return;
  std::vector<CPropertySkill*> skills;
  const auto& owned = TSingleton<CProModule>::Instance()->m_Property.m_Skills;
  for (int i = 0; i < owned.count(); ++i) skills.push_back(owned[i]);
  // When skills share an icon, the lowest id is cached: with ids 7 and 3, 3 comes first and 7 is
  // then skipped.
  std::stable_sort(skills.begin(), skills.end(), [](const CPropertySkill* a, const CPropertySkill* b) {
    return a->m_iSkillID < b->m_iSkillID;
  });
  for (CPropertySkill* entry : skills) {
    CTemplateSpriteBuffer* tpl = entry->m_pTemplate;
    if (!tpl || m_mapStaticEffect.count(tpl->mBufferIcon)) continue;
    CSpriteBuffer* effect = new CSpriteBuffer(BattleLayer::sme, hero, tpl, true);
    effect->setVisiable(false);
    m_mapStaticEffect[tpl->mBufferIcon] = effect;
  }
}

void CSpriteBufferEngine::clearLayer(engine::Node* node) {
  for (auto it = m_lstPlaying.begin(); it != m_lstPlaying.end();) {
    CSpriteBuffer* effect = *it;
    if (effect->m_pLayer != node) {
      ++it;
      continue;
    }
    it = m_lstPlaying.erase(it);
    // Cached effects only leave the list here; the loop below deletes them, after no list entry
    // points to them any more.
    if (!_isCached(effect)) {
      effect->destroy();
      delete effect;
    }
  }
  for (auto it = m_mapStaticEffect.begin(); it != m_mapStaticEffect.end();) {
    CSpriteBuffer* effect = it->second;
    if (effect->m_pLayer != node) {
      ++it;
      continue;
    }
    it = m_mapStaticEffect.erase(it);
    effect->destroy();
    delete effect;
  }
  SkillMgr().delLayer(node);
  // Has to follow delLayer, since the skills it ends are recognised by being gone from the
  // manager's list.
  _forgetEndedTrackSkills();
}

void CSpriteBufferEngine::_forgetEndedTrackSkills() {
  // The hero engine keeps the tracking skills it was given; the ones the skill manager has ended
  // since must not stay there.
  gm::TArray<vq::CSkill*, true, true, 8>& tracks = TSingleton<CSPCEngine>::Instance()->m_arrTrackSkills;
  // Walked backwards, so an erase can only move entries that were already checked.
  for (int i = tracks.count() - 1; i >= 0; --i) {
    if (!IsSkillListed(tracks[i])) tracks.eraseAt(i);
  }
}

void CSpriteBufferEngine::clear() {
  clearLayer(BattleLayer::sme);
  // Effects of other layers leave the list too; only the cache keeps effects alive.
  for (CSpriteBuffer* effect : m_lstPlaying) {
    // Cached effects on other layers merely stop being stepped and stay ready for the next play.
    if (_isCached(effect)) continue;
    effect->destroy();
    delete effect;
  }
  m_lstPlaying.clear();
}

void CSpriteBufferEngine::destroy() {
  m_lstPlaying.clear();
}

void CSpriteBufferEngine::onSpriteGone(CSprite* sprite) {
  for (auto it = m_lstPlaying.begin(); it != m_lstPlaying.end();) {
    CSpriteBuffer* effect = *it;
    if (effect->m_pMaster != sprite) {
      ++it;
      continue;
    }
    it = m_lstPlaying.erase(it);
    if (_isCached(effect)) continue;
    effect->destroy();
    delete effect;
  }
  // Covers cached effects whether or not they were playing; they stay cached without a master
  // until the next play binds one.
  for (auto& entry : m_mapStaticEffect) {
    if (entry.second->m_pMaster == sprite) entry.second->m_pMaster = nullptr;
  }
}
