/*
 * Ties a particle system to a stage object, which owns it. setLineData builds the node, hide and
 * show pass visibility on to its system, and _dropParticles frees it on teardown or before another
 * line is applied. m_pParticle stays null when there are no particles, so each use tests it first.
 */
#include "Classes/Sprite/CNPCSpriteEffect.h"

#include "Classes/World/CLineData.h"
#include "Classes/World/GameEffect.h"
#include "engine/particles/ParticleSystem.h"

const char* const CNPCSpriteEffect::kParticleSuffix = ".plist";

CNPCSpriteEffect::CNPCSpriteEffect(long long id, int kind, int subkind, int extra, CEntityProperty* property)
    : CNPCSpriteBasic(id, kind, subkind, extra, property) {}

CNPCSpriteEffect::~CNPCSpriteEffect() {
  _dropParticles();
}

void CNPCSpriteEffect::destroy() {
  CNPCSpriteBasic::destroy();
  _dropParticles();
}

void CNPCSpriteEffect::_dropParticles() {
  // Clearing the pointer at the end lets destroy and the destructor both call this without a
  // double delete.
  if (!m_pParticle) return;
  m_pParticle->destroy();
  delete m_pParticle;
  m_pParticle = nullptr;
}

void CNPCSpriteEffect::setLineData(CLineData* line) {
  if (!line) return;
  CNPCSpriteBasic::setLineData(line);
  // Dropped before the suffix test, so a new line without particles does not keep the old ones.
  _dropParticles();
  if (!line->Value0.endsWith(kParticleSuffix)) return;
  ParticlesEffectNode* node = new ParticlesEffectNode(line->Value0);
  if (!node->isValid()) {
    delete node;
    return;
  }
  node->play(getShowLayer());
  // At the line's point itself, not at the object (32 pixels further in).
  node->getSystem()->setPosition(static_cast<float>(line->x), static_cast<float>(line->y));
  node->getSystem()->setZOrder(line->ZOrderInBattleLayer);
  m_pParticle = node;
}

void CNPCSpriteEffect::hide() {
  CNPCSpriteBasic::hide();
  if (m_pParticle && m_pParticle->getSystem()) m_pParticle->getSystem()->setVisible(false);
}

void CNPCSpriteEffect::show() {
  CNPCSpriteBasic::show();
  if (m_pParticle && m_pParticle->getSystem()) m_pParticle->getSystem()->setVisible(true);
}

int CNPCSpriteEffect::on_born(int a, int b, float x, float y) {
  CNPCSpriteBasic::on_born(a, b, x, y);
  _bornAs("looks");
  m_vHomePos = m_vPos;
  return 1;
}

bool CNPCSpriteEffect::isActive() {
  return _isHeroWithin(m_vHomePos, m_fActiveRadius);
}
