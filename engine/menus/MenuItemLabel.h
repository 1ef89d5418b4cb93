#pragma once
// A menu item showing a label (any node with a colour: bitmap-font or TrueType text). Pressed, it
// grows by the press scale; disabled, the label takes the disabled colour and gets its own colour
// back, from the backup, when enabled again.

#include "engine/menus/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
 public:
  static constexpr float kPressScale = 1.2f;

  static MenuItemLabel* create(Node* label, Ref* target, MenuHandler selector);
  static MenuItemLabel* create(Node* label, std::function<void(Ref*)> callback);

  // The new label replaces the old one (removed with cleanup), anchored at its corner; the item
  // takes the label's size.
  virtual void setLabel(Node* label);
  virtual Node* getLabel() const { return m_label; }

  void setDisabledColor(const Color3B& color) { m_disabledColor = color; }
  const Color3B& getDisabledColor() const { return m_disabledColor; }
  void setColorBackup(const Color3B& color) { m_colorBackup = color; }
  const Color3B& getColorBackup() const { return m_colorBackup; }
  // The scale the item returns to after a press.
  void setOriginalScale(float scale) { m_originalScale = scale; }
  float getOriginalScale() const { return m_originalScale; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemLabel() = default;
  // Target and selector, scale 1, white backup, disabled colour (126, 126, 126), then the label.
  bool initWithLabel(Node* label, Ref* target, MenuHandler selector);

 private:
  Node* m_label = nullptr;  // a child, so kept alive by the tree
  Color3B m_colorBackup = Color3B::white();
  Color3B m_disabledColor = Color3B(126, 126, 126);
  float m_originalScale = 1.0f;
};

}  // namespace engine
