/*
 * Builds batch nodes around one texture, loaded through TextureCache or passed in. Both create
 * paths end in initWithTexture, which refuses a null texture, so a failed load yields no node. The
 * node keeps a reference to its texture until another replaces it or the destructor clears it.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, unsigned int capacity) {
  Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
  if (!texture) return nullptr;
  return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
  SpriteBatchNode* b = new SpriteBatchNode();
  if (!b->initWithTexture(texture, capacity)) {
    // Not autoreleased yet, so a node that failed to initialise must be deleted here.
    delete b;
    return nullptr;
  }
  b->autorelease();
  return b;
}

SpriteBatchNode::SpriteBatchNode() {}

SpriteBatchNode::~SpriteBatchNode() {
  RefClear(m_texture);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
  if (!texture) return false;
  RefAssign(m_texture, texture);
  // A capacity of 0 becomes 29; 50 stays 50.
  m_capacity = capacity ? capacity : kDefaultCapacity;
  m_children.reserve(m_capacity);
  return true;
}

bool SpriteBatchNode::initWithFile(const std::string& imageFile, unsigned int capacity) {
  return initWithTexture(TextureCache::getInstance()->addImage(imageFile), capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
  RefAssign(m_texture, texture);
}

const Texture2D* SpriteBatchNode::getBatchTexture() const {
  return m_texture;
}

}  // namespace engine
