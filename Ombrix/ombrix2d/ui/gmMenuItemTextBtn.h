#pragma once
// A menu button: bitmap-font text over an optional background picture centred behind it.

#include "engine/menus/MenuItemLabel.h"

namespace engine {
class Sprite;
}

namespace vq {

class CCMenuItemTextBtn : public engine::MenuItemLabel {
 public:
  // The text in the font, black and centred, over a sprite of the background image.
  static CCMenuItemTextBtn* create(const char* text, const char* background, const char* font,
                                   engine::Ref* target, engine::MenuHandler selector);
  static CCMenuItemTextBtn* create(engine::Node* label, engine::Sprite* background, engine::Ref* target,
                                   engine::MenuHandler selector);

  bool initWithLabel(engine::Node* label, engine::Sprite* background, engine::Ref* target,
                     engine::MenuHandler selector);
  engine::Node* getLabel() const override { return engine::MenuItemLabel::getLabel(); }
  engine::Sprite* getBackground() const { return m_pBackground; }

 private:
  CCMenuItemTextBtn() = default;

  engine::Sprite* m_pBackground = nullptr;  // a child, kept alive by the tree
};

}  // namespace vq
