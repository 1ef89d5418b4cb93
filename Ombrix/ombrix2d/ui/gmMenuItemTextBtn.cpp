/*
 * Makes a menu item whose label sits in front of a picture. The text version of create builds the
 * label and sprite, then hands them to the node version, which runs initWithLabel to stack and
 * align them.
 */
#include "Ombrix/ombrix2d/ui/gmMenuItemTextBtn.h"

#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"

namespace vq {

namespace {
const float kLabelWidth = 32.0f;
const int kLabelZ = 1;

// Gives the anchor that centres the background on a label starting at the same origin. For widths
// 100 and 40 it is 0.3, so the background spans -30 to 70 around the label's centre at 20. A label
// larger than the background gives 0, lining up their starting edges.
float CentredAnchor(float background, float label) {
  if (background <= 0) return 0.0f;
  float anchor = (background - label) / background * 0.5f;
  return anchor < 0 ? 0.0f : anchor;
}
}  // namespace

CCMenuItemTextBtn* CCMenuItemTextBtn::create(const char* text, const char* background, const char* font,
                                             engine::Ref* target, engine::MenuHandler selector) {
  engine::LabelBMFont* label =
      engine::LabelBMFont::create(text, font, kLabelWidth, engine::TextAlignment::kCenter);
  if (label) label->setColor(engine::Color3B(0, 0, 0));
  return create(label, engine::Sprite::create(background), target, selector);
}

CCMenuItemTextBtn* CCMenuItemTextBtn::create(engine::Node* label, engine::Sprite* background,
                                             engine::Ref* target, engine::MenuHandler selector) {
  CCMenuItemTextBtn* item = new CCMenuItemTextBtn();
  item->initWithLabel(label, background, target, selector);
  item->autorelease();
  return item;
}

bool CCMenuItemTextBtn::initWithLabel(engine::Node* label, engine::Sprite* background, engine::Ref* target,
                                      engine::MenuHandler selector) {
  engine::MenuItemLabel::initWithLabel(label, target, selector);
  if (label) reorderChild(label, kLabelZ);
  // Passing the current background again changes nothing; a different one replaces the old child.
  if (background && background != m_pBackground) {
    if (m_pBackground) removeChild(m_pBackground, true);
    m_pBackground = background;
    addChild(background, 0);
    engine::Vec2 anchor;
    if (label) {
      const engine::Size& b = background->getContentSize();
      const engine::Size& l = label->getContentSize();
      anchor = engine::Vec2(CentredAnchor(b.width, l.width), CentredAnchor(b.height, l.height));
    }
    background->setAnchorPoint(anchor);
  }
  // Lets colour and opacity set on the item reach both the label and the background.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

}  // namespace vq
