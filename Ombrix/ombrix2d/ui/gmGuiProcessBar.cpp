/*
 * Builds a bar from two image strips and a text label, then lays them out again after each change
 * of size, value or title. The setters only store their value; _resetSize does all the drawing
 * work from the stored fields. Visibility and opacity go straight to the parts and need no new
 * layout.
 */
#include "Ombrix/ombrix2d/ui/gmGuiProcessBar.h"

#include "engine/text/LabelTTF.h"

namespace vq {

namespace {
// Lifts the fill and the title above the background, which is added with the default order.
const int kFrontZ = 2;
const float kTitleGap = 5.0f;
}  // namespace

CCGuiProcessBar* CCGuiProcessBar::create(const char* fill, const char* background) {
  CCGuiProcessBar* bar = new CCGuiProcessBar();
  bar->init();
  bar->autorelease();
  bar->_init();
  bar->m_pBackground = engine::Sprite::create(background);
  if (bar->m_pBackground) {
    bar->m_pBackground->setOpacity(200);
    bar->addChild(bar->m_pBackground);
  }
  bar->m_pFill = engine::Sprite::create(fill);
  if (bar->m_pFill) {
    bar->m_pFill->setOpacity(180);
    bar->addChild(bar->m_pFill, kFrontZ);
  }
  bar->m_pTitleLabel = engine::LabelTTF::create("title", "Arial", 16);
  if (bar->m_pTitleLabel) {
    bar->m_pTitleLabel->setColor(engine::Color3B(0, 0, 0));
    bar->addChild(bar->m_pTitleLabel, kFrontZ);
  }
  bar->setOpacity(170);
  // Applies the default size and value, and replaces the label's starting text with m_title.
  bar->_resetSize();
  return bar;
}

void CCGuiProcessBar::_init() {
  m_iValue = 0;
  m_fWidth = 50.0f;
  m_fHeight = 5.0f;
}

void CCGuiProcessBar::setWidth(float width) {
  m_fWidth = width;
  _resetSize();
}

void CCGuiProcessBar::setHeight(float height) {
  m_fHeight = height;
  _resetSize();
}

void CCGuiProcessBar::setValue(int value) {
  m_iValue = value;
  _resetSize();
}

void CCGuiProcessBar::setTitle(const gm::TStringBase<char>& title) {
  m_title = title;
  _resetSize();
}

void CCGuiProcessBar::setTitleVisiable(bool visible) {
  if (m_pTitleLabel) m_pTitleLabel->setVisible(visible);
}

void CCGuiProcessBar::setProcessBarVisiable(bool visible) {
  if (m_pBackground) m_pBackground->setVisible(visible);
  if (m_pFill) m_pFill->setVisible(visible);
}

void CCGuiProcessBar::setTitleOpacity(unsigned char opacity) {
  if (m_pTitleLabel) m_pTitleLabel->setOpacity(opacity);
}

void CCGuiProcessBar::setProcessBarOpacity(unsigned char opacity) {
  // Both strips get the same opacity, replacing the separate values set in create.
  if (m_pBackground) m_pBackground->setOpacity(opacity);
  if (m_pFill) m_pFill->setOpacity(opacity);
}

void CCGuiProcessBar::_resetSize() {
  setAnchorPoint(engine::Vec2(m_fWidth * 0.5f, m_fHeight * 0.5f));
  // Clamps only what is drawn: after setValue(150) the bar looks full while getValue still returns
  // 150.
  int value = m_iValue < 0 ? 0 : (m_iValue > 100 ? 100 : m_iValue);
  float fillWidth = static_cast<float>(m_fWidth * 0.01 * value);
  if (m_pBackground) m_pBackground->setTextureRect(engine::Rect(0, 0, m_fWidth, m_fHeight));
  if (m_pFill) {
    m_pFill->setTextureRect(engine::Rect(0, 0, fillWidth, m_fHeight));
    // Both strips keep the centred anchor, so the fill moves left to share the left edge.
    m_pFill->setPositionX((fillWidth - m_fWidth) * 0.5f);
  }
  if (m_pTitleLabel) {
    m_pTitleLabel->setString(m_title.c_str());
    m_pTitleLabel->setPositionY(m_fHeight + kTitleGap + m_pTitleLabel->getContentSize().height / 2);
  }
}

}  // namespace vq
