/*
 * Maps path or key strings to textures and holds one reference to each until it is removed or
 * replaced. Returned pointers are borrowed, so a caller that needs one beyond that must retain it.
 * Keys are compared as written: two spellings of one file load two textures.
 */
#include "engine/render/TextureCache.h"

#include <utility>

#include "engine/log/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
  static TextureCache cache;
  return &cache;
}

TextureCache::~TextureCache() {
  // Textures outlive the cache at exit only through leaks elsewhere; drop our references anyway.
  removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = m_textures.find(path);
  if (it != m_textures.end()) return it->second;
  Image image;
  // Failures are not remembered, so a later request tries the file again.
  if (!image.initWithImageFile(path)) {
    log::EngineLog("TextureCache: cannot load texture %s", path.c_str());
    return nullptr;
  }
  Texture2D* texture = Texture2D::createWithImage(std::move(image));
  if (!texture) return nullptr;
  texture->setPath(path);
  texture->retain();
  m_textures[path] = texture;
  return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& path) const {
  auto it = m_textures.find(path);
  return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
  if (!texture) return;
  // Retain comes before release in case the key already holds this same texture.
  texture->retain();
  auto it = m_textures.find(key);
  if (it != m_textures.end()) it->second->release();
  m_textures[key] = texture;
}

void TextureCache::removeTextureForKey(const std::string& path) {
  auto it = m_textures.find(path);
  if (it == m_textures.end()) return;
  Texture2D* t = it->second;
  // Erased before the release, so the map never holds a pointer to a destroyed texture.
  m_textures.erase(it);
  t->release();
}

void TextureCache::removeAllTextures() {
  std::map<std::string, Texture2D*> all;
  all.swap(m_textures);
  for (auto& e : all) e.second->release();
}

}  // namespace engine
