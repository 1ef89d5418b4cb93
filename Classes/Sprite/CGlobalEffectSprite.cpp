/*
 * Shows a frame-by-frame effect on a layer, either in place or following a master sprite.
 * setSpriteResource builds the node and the animation from a sequence file, and play then hangs
 * the node on the layer and runs it, so they must be called in that order. Each logic_frame copies
 * the master's position and advances the countdowns. Death uses the bullets' shared helpers and
 * finishes in on_die_end, which hands the effect to the factory for deletion. The node, the
 * animation and the running action are retained here and given back together in _releaseNode.
 */
#include "Classes/Sprite/CGlobalEffectSprite.h"

#include <string>
#include <vector>

#include "Classes/Sprite/CBulletSprite.h"
#include "Classes/World/CFactory.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Ombrix/ombrix2d/gmAnimateSprite.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

const char* const CGlobalEffectSprite::kEffectFolder = "data/res/world2d/sprite/";

namespace {

const float kAnchorCentre = 0.5f;
const int kBornPeriod = 1;
const int kDiePeriod = 5;
const int kStatePeriod = 30;  // move, skill state and attack

std::string FrameName(const gm::TStringBase<char>& clip) {
  return std::string(clip.c_str()) + ".png";
}

}  // namespace

CGlobalEffectSprite::CGlobalEffectSprite(long long id, int kind, int subkind, int extra,
                                         CEntityProperty* property)
    : CSprite(id, kind, subkind, extra, property) {
  m_frameBorn.m_iPeriod = kBornPeriod;
  m_frameDie.m_iPeriod = kDiePeriod;
  m_frameMove.m_iPeriod = kStatePeriod;
  m_frameCoolDown.m_iPeriod = kStatePeriod;
  m_frameAttack.m_iPeriod = kStatePeriod;
  m_fBoxWidth = 0.0f;
  m_fBoxHeight = 0.0f;
  m_nCamp = SIDE_OTHER;
}

// Deleted without destroy() (the factory's teardown): the node still goes.
CGlobalEffectSprite::~CGlobalEffectSprite() {
  // Takes the listener off the list; it is a member of this object, so a leftover entry would
  // dangle.
  SetMasterSprite(nullptr);
  _releaseNode();
}

engine::Sprite* CGlobalEffectSprite::getNode() const {
  return m_pNode;
}

int CGlobalEffectSprite::getNodeTag() const {
  return CTemplateGather::keyOf(m_llId);
}

void CGlobalEffectSprite::setSpriteResource(engine::Node* layer, const String& file) {
  // Drops what an earlier file built, so the resource can be changed. The early returns below then
  // leave no node, and play does nothing.
  _releaseNode();
  m_pShowLayer = layer;
  // A bare name such as "shengji.sp2" becomes "data/res/world2d/sprite/shengji.sp2"; a path
  // already starting with "data/" is kept.
  m_strFile = file.beginsWith("data/") ? file : String(kEffectFolder) + file;

  vq::CAnimateSpriteMgr* sequences = TSingleton<vq::CAnimateSpriteMgr>::Instance();
  // A sequence already known to the manager is reused; otherwise it is added and looked up again,
  // and a second miss ends the setup.
  m_pSequence = sequences->find(m_strFile);
  if (!m_pSequence) {
    sequences->add(m_strFile);
    m_pSequence = sequences->find(m_strFile);
  }
  if (!m_pSequence) return;
  // The sheet is loaded before any frame is asked for, because the frames below are found by name.
  vq::CCModel2d::stPlstLoadInfo* sheet =
      vq::CCModel2d::LoadSpriteFrameCache_FromTXG(m_pSequence->m_textureFile);
  if (!sheet || !sheet->texture || m_pSequence->m_frames.empty()) return;

  // A missing first frame is reported by the link sprite's own assertion.
  m_pNode = vq::CCModel2dSprite::createWithSpriteFrameName(FrameName(m_pSequence->m_frames[0]).c_str());
  if (!m_pNode) return;
  // This reference keeps the node alive while it has no parent, as before the first play.
  m_pNode->retain();
  m_pNode->setAnchorPoint(engine::Vec2(kAnchorCentre, kAnchorCentre));
  m_pNode->setPosition(m_vPos.x, m_vPos.y);
  m_pNode->setTag(getNodeTag());

  // A frame the sheet lacks is left out; the animation ends on its last frame.
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  std::vector<engine::SpriteFrame*> frames;
  for (int i = 0; i < m_pSequence->m_frames.count(); ++i) {
    engine::SpriteFrame* frame = cache->spriteFrameByName(FrameName(m_pSequence->m_frames[i]));
    if (frame) frames.push_back(frame);
  }
  // The animation itself runs once; looping is added in play.
  m_pAnimation = engine::Animation::createWithSpriteFrames(frames, m_pSequence->m_fFrameDelay, 1);
  if (m_pAnimation) m_pAnimation->retain();
}

void CGlobalEffectSprite::SetMasterSprite(CSprite* master) {
  // An effect cannot follow itself; passing it as its own master clears the master instead.
  m_pMasterSprite = master == this ? nullptr : master;
  if (m_pMasterSprite) {
    CSprite::AddGoneListener(&m_masterWatch);
  } else {
    CSprite::RemoveGoneListener(&m_masterWatch);
  }
}

void CGlobalEffectSprite::MasterWatch::OnSpriteGone(CSprite* sprite) {
  // Drops the pointer before it can dangle; the effect then stays where it was last placed.
  if (sprite == m_pOwner->m_pMasterSprite) m_pOwner->SetMasterSprite(nullptr);
}

void CGlobalEffectSprite::set_coord(const vq::Vector3& point) {
  CSprite::set_coord(point);
  // The node is separate from the base's model, so the position has to be handed to it as well.
  if (m_pNode) m_pNode->setPosition(point.x, point.y);
}

void CGlobalEffectSprite::setScale(float scale) {
  // Reaches only an existing node: a scale set before setSpriteResource is not remembered.
  if (m_pNode) m_pNode->setScale(scale);
}

void CGlobalEffectSprite::Move(int dx) {
  // From x 100, a dx of -5 gives 95. While a master is followed, the next logic_frame overwrites
  // this.
  set_coord(vq::Vector3(m_vPos.x + static_cast<float>(dx), m_vPos.y, m_vPos.z));
}

void CGlobalEffectSprite::play() {
  if (!m_pNode || !m_pSequence || !m_pAnimation) return;
  // The tag tells whether the node already hangs on this layer. If not, it leaves its old parent
  // first, since a node can have only one.
  if (m_pShowLayer && !m_pShowLayer->getChildByTag(getNodeTag())) {
    m_pNode->removeFromParentAndCleanup(true);
    m_pShowLayer->addChild(m_pNode, getNodeTag(), getNodeTag());
  }
  // The previous run is stopped and its reference given back, so a repeated play starts over
  // instead of running two actions at once.
  if (m_pAnimate) {
    m_pNode->stopAction(m_pAnimate);
    m_pAnimate->release();
    m_pAnimate = nullptr;
  }
  // Ten frames at 0.1 seconds take one second between the two fades. Nothing in the sequence
  // removes the node; it stays on the layer, faded out, until _releaseNode.
  if (m_pSequence->m_bPlayOnce) {
    m_pAnimate =
        engine::Sequence::create(engine::FadeIn::create(kFadeTime), engine::Animate::create(m_pAnimation),
                                 engine::FadeOut::create(kFadeTime));
  } else {
    m_pAnimate = engine::RepeatForever::create(engine::Animate::create(m_pAnimation));
  }
  m_pAnimate->retain();
  m_pNode->runAction(m_pAnimate);
}

int CGlobalEffectSprite::logic_frame() {
  CSprite::logic_frame();
  if (m_pMasterSprite) {
    // A master that is still dying is let go as well, so the effect does not follow it through its
    // death countdown.
    if (m_pMasterSprite->m_nStatus == STATUS_DIE || m_pMasterSprite->isDieFraming()) {
      SetMasterSprite(nullptr);
    } else {
      set_coord(m_pMasterSprite->m_vPos);
    }
  }
  m_frameBorn.tick();
  // The effect may be gone after this.
  if (CBulletSprite::StepDeath(this)) return 0;
  // Reached only if the effect still exists, as these countdowns are its members.
  for (vq::DFrame* countdown : {&m_frameMove, &m_frameAttack, &m_frameHurt}) countdown->tick();
  return 1;
}

int CGlobalEffectSprite::on_born(int a, int b, float x, float y) {
  CSprite::on_born(a, b, x, y);
  if (m_pModel) {
    m_pModel->play_action("action", 1.0f, nullptr, nullptr, 1, true);
    m_pModel->change_looks("looks");
  }
  setFaceDirection(static_cast<float>(m_nFaceDirection));
  set_status(STATUS_BORN);
  m_frameBorn.start();
  return 1;
}

int CGlobalEffectSprite::on_die() {
  // Only begins the death; StepDeath in logic_frame carries it on.
  return CBulletSprite::BeginDeath(this);
}

int CGlobalEffectSprite::on_die_logic() {
  // Only a model fades, and an effect has none.
  if (m_pModel) m_pModel->setColor(1.0f, 1.0f, 1.0f, m_frameDie.fraction());
  return 1;
}

int CGlobalEffectSprite::on_die_end() {
  // Leaves the engine's list before the deletion, which would otherwise leave a dead pointer
  // there. No member may be touched after del.
  CSpriteEngineCenter::globaleffect.removeElement(this);
  TSingleton<CFactory>::Instance()->del(this);
  return 1;
}

int CGlobalEffectSprite::on_ai() {
  // The first hit starts the effect's death.
  if (CBulletSprite::HitFirstSpriteInReach(this)) on_die();
  return 1;
}

int CGlobalEffectSprite::on_b2begincontact(Contact) {
  return 0;
}

int CGlobalEffectSprite::on_b2endcontact(Contact) {
  return 0;
}

void CGlobalEffectSprite::destroy() {
  CSprite::destroy();
  // The destructor repeats these two steps; with the pointers already null, that second pass finds
  // nothing to release.
  SetMasterSprite(nullptr);
  _releaseNode();
}

void CGlobalEffectSprite::_releaseNode() {
  if (m_pNode) {
    // Actions stop and the node leaves its parent before the references are given back.
    m_pNode->stopAllActions();
    m_pNode->removeFromParentAndCleanup(true);
    m_pNode->release();
    m_pNode = nullptr;
  }
  if (m_pAnimate) {
    m_pAnimate->release();
    m_pAnimate = nullptr;
  }
  if (m_pAnimation) {
    m_pAnimation->release();
    m_pAnimation = nullptr;
  }
  // Only forgotten, not released: the sequence belongs to the manager and was never retained here.
  m_pSequence = nullptr;
}
