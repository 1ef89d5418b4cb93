#pragma once
// A picture inside a texture: its rectangle (in texture pixels), whether it is stored turned a
// quarter, and how it sat in its untrimmed source (offset of the trimmed centre, original size).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  // rect: the frame's pixels in the texture as drawn (a rotated frame occupies rect's height by
  // width there). Autoreleased.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  // The whole of a texture region, untrimmed.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect);
  ~SpriteFrame() override;

  Texture2D* getTexture() const { return m_texture; }
  const Rect& getRect() const { return m_rect; }
  bool isRotated() const { return m_rotated; }
  const Vec2& getOffset() const { return m_offset; }
  const Size& getOriginalSize() const { return m_originalSize; }

 private:
  SpriteFrame() = default;
  Texture2D* m_texture = nullptr;
  Rect m_rect;
  bool m_rotated = false;
  Vec2 m_offset;
  Size m_originalSize;
};

}  // namespace engine
