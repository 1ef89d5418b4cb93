#pragma once
// A node that draws its sprite children from one texture. The capacity is a hint for storage.

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
 public:
  static constexpr unsigned int kDefaultCapacity = 29;

  // Autoreleased; null (and a log line) when the image cannot be loaded.
  static SpriteBatchNode* create(const std::string& imageFile, unsigned int capacity = kDefaultCapacity);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = kDefaultCapacity);

  SpriteBatchNode();
  ~SpriteBatchNode() override;
  // Binds (or rebinds) the texture every child is drawn with.
  bool initWithTexture(Texture2D* texture, unsigned int capacity);
  bool initWithFile(const std::string& imageFile, unsigned int capacity);

  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);
  unsigned int getCapacity() const { return m_capacity; }

  const Texture2D* getBatchTexture() const override;

 protected:
  Texture2D* m_texture = nullptr;
  unsigned int m_capacity = kDefaultCapacity;
};

}  // namespace engine
