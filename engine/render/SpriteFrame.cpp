/*
 * Makes autoreleased frames that each hold a reference to their texture, so the texture lives at
 * least as long as a frame cut from it.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  SpriteFrame* f = new SpriteFrame();
  RefAssign(f->m_texture, texture);
  f->m_rect = rect;
  f->m_rotated = rotated;
  f->m_offset = offset;
  f->m_originalSize = originalSize;
  f->autorelease();
  return f;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
  // A 32 by 16 rect also gives an original size of 32 by 16.
  return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame::~SpriteFrame() {
  RefClear(m_texture);
}

}  // namespace engine
