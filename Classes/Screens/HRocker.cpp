#include "Classes/Screens/HRocker.h"

HRocker* HRocker::sme = nullptr;

HRocker::HRocker() {
  sme = this;
}

HRocker::~HRocker() {
  if (sme == this) sme = nullptr;
}

bool HRocker::init() {
  if (!engine::Layer::init()) return false;
  m_pBackground = engine::Node::create();
  m_pThumb = engine::Node::create();
  if (!m_pBackground || !m_pThumb) return false;
  addChild(m_pBackground, 0);
  addChild(m_pThumb, 1);
  return true;
}

void HRocker::stopRocker() {
  if (m_pThumb) m_pThumb->setVisible(false);
  if (m_pBackground) m_pBackground->setVisible(false);
  setTouchEnabled(false);
  m_bStarted = false;
}

void HRocker::startRocker(bool swallow) {
  if (m_pThumb) m_pThumb->setVisible(true);
  if (m_pBackground) m_pBackground->setVisible(true);
  registerSingleTouch(kTouchPriority, swallow);
  m_bStarted = true;
}
