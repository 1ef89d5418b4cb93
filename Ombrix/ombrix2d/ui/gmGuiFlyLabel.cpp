/*
 * Wraps a bitmap-font label in a sprite that can be placed and sized as one widget. The setters
 * store their value and then call _resetSize, which passes the stored title to the label.
 */
#include "Ombrix/ombrix2d/ui/gmGuiFlyLabel.h"

#include "engine/text/LabelBMFont.h"

namespace vq {

CCGuiFlyLabel* CCGuiFlyLabel::create(const char* text, const char* font, const engine::Color3B& color,
                                     int width) {
  CCGuiFlyLabel* holder = new CCGuiFlyLabel();
  holder->init();
  holder->autorelease();
  holder->_init();
  holder->m_pLabel = engine::LabelBMFont::create(text, font, static_cast<float>(width));
  // The holder is returned even when no label could be made, so the other methods test m_pLabel
  // before using it.
  if (holder->m_pLabel) {
    holder->m_pLabel->setColor(color);
    holder->addChild(holder->m_pLabel);
  }
  return holder;
}

void CCGuiFlyLabel::_init() {
  m_fWidth = 50.0f;
  m_fHeight = 5.0f;
}

void CCGuiFlyLabel::setWidth(float width) {
  m_fWidth = width;
  _resetSize();
}

void CCGuiFlyLabel::setHeight(float height) {
  m_fHeight = height;
  _resetSize();
}

void CCGuiFlyLabel::setTitle(const gm::TStringBase<char>& title) {
  m_title = title;
  _resetSize();
}

void CCGuiFlyLabel::setTitleVisiable(bool visible) {
  if (m_pLabel) m_pLabel->setVisible(visible);
}

void CCGuiFlyLabel::_resetSize() {
  setAnchorPoint(engine::Vec2(m_fWidth / 2, m_fHeight / 2));
  if (m_pLabel) m_pLabel->setString(m_title.c_str());
}

}  // namespace vq
