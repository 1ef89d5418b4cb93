/*
 * Keeps pictures as RGBA pixels and tells registered listeners when a texture is destroyed. Both
 * factories go through updatePixels, which checks the size and raises the version. One listener
 * list serves all textures.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Never destroyed: canvases owned by statics (the director's) unregister during exit, in whatever
// order the statics go.
std::vector<std::pair<Texture2D::Listener, void*>>& Listeners() {
  static auto* listeners = new std::vector<std::pair<Texture2D::Listener, void*>>();
  return *listeners;
}
}  // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
  Texture2D* t = new Texture2D();
  if (!t->updatePixels(width, height, std::move(rgba))) {
    // The destructor runs here too, so listeners also hear of a texture that was refused.
    delete t;
    return nullptr;
  }
  t->autorelease();
  return t;
}

Texture2D* Texture2D::createWithImage(Image image) {
  const int width = image.getWidth(), height = image.getHeight();
  return createWithPixels(width, height, std::move(image.pixels()));
}

bool Texture2D::updatePixels(int width, int height, std::vector<uint8_t> rgba) {
  // Four bytes per pixel: 2 by 3 needs exactly 24. A refusal leaves the old picture and version in
  // place.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return false;
  m_image = Image(width, height, std::move(rgba));
  ++m_version;
  return true;
}

Texture2D::~Texture2D() {
  // Iterates over a copy, so a listener may add or remove entries during the loop.
  const auto listeners = Listeners();
  for (const auto& l : listeners) l.first(this, l.second);
}

void Texture2D::addDestroyListener(Listener listener, void* context) {
  Listeners().emplace_back(listener, context);
}

void Texture2D::removeDestroyListener(Listener listener, void* context) {
  auto& v = Listeners();
  v.erase(std::remove(v.begin(), v.end(), std::make_pair(listener, context)), v.end());
}

}  // namespace engine
