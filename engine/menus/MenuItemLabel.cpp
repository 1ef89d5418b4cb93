/*
 * Shows a press by scaling the whole item, and the disabled state by recolouring the label child.
 * selected() enlarges, unselected() and activate() restore m_originalScale, and these three do
 * nothing while the item is disabled. setEnabled() swaps colours through m_colorBackup.
 */
#include "MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, MenuHandler selector) {
  MenuItemLabel* item = new MenuItemLabel();
  item->initWithLabel(label, target, selector);
  item->autorelease();
  return item;
}

MenuItemLabel* MenuItemLabel::create(Node* label, std::function<void(Ref*)> callback) {
  MenuItemLabel* item = create(label, nullptr, nullptr);
  item->setCallback(std::move(callback));
  return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Ref* target, MenuHandler selector) {
  initWithTarget(target, selector);
  m_originalScale = 1.0f;
  m_colorBackup = Color3B::white();
  m_disabledColor = Color3B(126, 126, 126);
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label) {
  if (label == m_label) return;
  if (m_label) removeChild(m_label, true);
  m_label = label;
  // A null label leaves the item empty with its previous size.
  if (!label) return;
  addChild(label);
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(0, 0);
  setContentSize(label->getContentSize());
}

void MenuItemLabel::activate() {
  if (!isEnabled()) return;
  setScale(m_originalScale);
  MenuItem::activate();
}

void MenuItemLabel::selected() {
  if (!isEnabled()) return;
  MenuItem::selected();
  setScale(m_originalScale * kPressScale);
}

void MenuItemLabel::unselected() {
  if (!isEnabled()) return;
  MenuItem::unselected();
  setScale(m_originalScale);
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Acts on a change alone: disabling twice would otherwise back up the disabled colour and lose
  // the label's own. The base flag is set last because this test needs the old value.
  if (enabled != isEnabled() && m_label) {
    if (enabled) {
      m_label->setColor(m_colorBackup);
    } else {
      m_colorBackup = m_label->getColor();
      m_label->setColor(m_disabledColor);
    }
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace engine
