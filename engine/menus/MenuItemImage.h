#pragma once
// A menu item drawn with images: the normal one, the selected one while pressed, the disabled one
// (when given) while disabled. The item takes the normal image's size.

#include <string>

#include "engine/menus/MenuItem.h"

namespace engine {

class Sprite;

class MenuItemImage : public MenuItem {
 public:
  // Images by file name; an empty selected or disabled name means none. Null with a log line when
  // the normal image cannot be loaded; a missing selected or disabled image is logged and left out.
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage, Ref* target,
                               MenuHandler selector);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               std::function<void(Ref*)> callback);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage, Ref* target, MenuHandler selector);
  // From sprites already made (the item adopts them as children).
  static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Ref* target,
                                          MenuHandler selector);

  Sprite* getNormalImage() const { return m_normal; }
  Sprite* getSelectedImage() const { return m_selected; }
  Sprite* getDisabledImage() const { return m_disabled; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemImage() = default;
  bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Ref* target, MenuHandler selector);

 private:
  // Shows the one image that fits the item's state.
  void updateImages();

  Sprite* m_normal = nullptr;  // children, kept alive by the tree
  Sprite* m_selected = nullptr;
  Sprite* m_disabled = nullptr;
};

}  // namespace engine
