#pragma once
// Textures by file: each file is loaded once and kept until removed.

#include <map>
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache* getInstance();

  // The texture of an image file (resolved through the file utilities), loaded on first request.
  // Null and one log line when the file is missing or cannot be decoded.
  Texture2D* addImage(const std::string& path);
  // The cached texture under that key, or null; never loads.
  Texture2D* textureForKey(const std::string& path) const;
  // Caches a texture made elsewhere under a key.
  void addTexture(const std::string& key, Texture2D* texture);
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  size_t size() const { return m_textures.size(); }

 private:
  TextureCache() = default;
  ~TextureCache();
  std::map<std::string, Texture2D*> m_textures;
};

}  // namespace engine
