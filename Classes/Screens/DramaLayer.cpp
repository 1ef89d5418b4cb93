/*
 * Builds a layer that stretches one picture over the visible area and keeps a static pointer to
 * the layer built last.
 */
#include "Classes/Screens/DramaLayer.h"

#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

DramaLayer* DramaLayer::sme = nullptr;
const char* const DramaLayer::kImage = "data/res/img/region/back_white.png";

DramaLayer::DramaLayer() {
  sme = this;
}

DramaLayer::~DramaLayer() {
  // A newer layer may have taken sme already, so an older one going away must not clear it.
  if (sme == this) sme = nullptr;
}

bool DramaLayer::loadUIConf() {
  engine::Sprite* sprite = engine::Sprite::create(kImage);
  if (!sprite) return true;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  const engine::Texture2D* texture = sprite->getTexture();
  // The pixel sizes are divisors below; without a usable texture the sprite stays centred but
  // unscaled.
  if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
    sprite->setScale(visible.width / texture->getPixelsWide(), visible.height / texture->getPixelsHigh());
  }
  addChild(sprite);
  return true;
}

void DramaLayer::hide() {
  setVisible(false);
}

void DramaLayer::menuCloseCallback(engine::Ref*, engine::ui::TouchEventType) {
  engine::Director::getInstance()->end();
}
