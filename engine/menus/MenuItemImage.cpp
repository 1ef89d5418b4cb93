/*
 * Keeps up to three sprites as children and makes one of them visible according to the enabled and
 * selected flags. The create overloads load the files and lead to createWithSprites(), which
 * builds the item through initWithSprites(). After that, selected(), unselected() and setEnabled()
 * let the base class change its flag first and then call updateImages() to pick the picture again.
 */
#include "MenuItemImage.h"

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// An optional image: none for an empty name; a missing file is logged by the sprite and left out.
Sprite* OptionalImage(const std::string& file) {
  return file.empty() ? nullptr : Sprite::create(file);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Ref* target, MenuHandler selector) {
  return create(normalImage, selectedImage, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     std::function<void(Ref*)> callback) {
  MenuItemImage* item = create(normalImage, selectedImage, nullptr, nullptr);
  // Null when the normal image failed to load.
  if (item) item->setCallback(std::move(callback));
  return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, Ref* target, MenuHandler selector) {
  Sprite* normal = Sprite::create(normalImage);
  if (!normal) {
    engine::log::EngineLog("MenuItemImage: no normal image %s", normalImage.c_str());
    return nullptr;
  }
  return createWithSprites(normal, OptionalImage(selectedImage), OptionalImage(disabledImage), target,
                           selector);
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Ref* target, MenuHandler selector) {
  MenuItemImage* item = new MenuItemImage();
  if (!item->initWithSprites(normal, selected, disabled, target, selector)) {
    // Not autoreleased yet, so a failed item is deleted directly.
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Ref* target,
                                    MenuHandler selector) {
  GM_ASSERT_RETURN(normal != nullptr, "MenuItemImage needs a normal image", false);
  // Sets the enabled and selected flags that updateImages() reads below.
  initWithTarget(target, selector);
  m_normal = normal;
  m_selected = selected;
  m_disabled = disabled;
  for (Sprite* image : {m_normal, m_selected, m_disabled}) {
    if (!image) continue;
    // Anchor and position at zero line the images up at the item's corner. The touch area follows
    // the normal image: with a 100x40 normal and a 120x48 selected image it stays 100x40.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
    addChild(image);
  }
  setContentSize(m_normal->getContentSize());
  updateImages();
  return true;
}

void MenuItemImage::updateImages() {
  Sprite* shown = m_normal;
  // A disabled item without a disabled image falls back to the normal one, even while selected; so
  // does a pressed item without a selected image.
  if (!isEnabled() && m_disabled) shown = m_disabled;
  if (isEnabled() && isSelected() && m_selected) shown = m_selected;
  for (Sprite* image : {m_normal, m_selected, m_disabled}) {
    if (image) image->setVisible(image == shown);
  }
}

void MenuItemImage::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

}  // namespace engine
