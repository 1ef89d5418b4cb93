/*
 * Builds a screen of one sprite on top of the base layer's init() and publishes the newest
 * instance through sme. A picture that cannot be loaded is no failure: init() still returns true
 * and leaves the layer empty.
 */
#include "Classes/Screens/SplashLayer.h"

#include "engine/director/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

SplashLayer* SplashLayer::sme = nullptr;
const char* const SplashLayer::kImage = "data/res/img/Default-568h@2x.png";

SplashLayer::SplashLayer() {
  sme = this;
}

SplashLayer::~SplashLayer() {
  // A newer screen may have taken over sme already, so an older one destroyed late must leave it
  // alone.
  if (sme == this) sme = nullptr;
}

bool SplashLayer::init() {
  if (!GLayer::init()) return false;
  engine::Director* director = engine::Director::getInstance();
  const engine::Size size = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  engine::Sprite* picture = engine::Sprite::create(kImage);
  if (!picture || !picture->getTexture()) return true;
  const engine::Size texture = picture->getTexture()->getContentSize();
  // The scales below divide by these sizes, so a zero must not get through.
  if (texture.width <= 0 || texture.height <= 0) return true;
  picture->setPosition(engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
  // Both ways to the visible area, so a picture of another shape is stretched rather than cut.
  picture->setScaleX(size.width / texture.width);
  picture->setScaleY(size.height / texture.height);
  addChild(picture);
  return true;
}

void SplashLayer::menuCloseCallback(engine::ui::Widget*, engine::ui::TouchEventType) {
  engine::Director::getInstance()->end();
}
