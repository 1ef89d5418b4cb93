#pragma once
// A textured rectangle node. Its content size is the frame's untrimmed size; the trimmed picture
// sits inside it at the frame's offset.

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/Canvas.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
 public:
  // A texture-less sprite: a container that draws nothing itself.
  static Sprite* create();
  // From an image file through the texture cache; null and a log line when it cannot be loaded.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // From the sprite-frame cache; null and the line "Invalid spriteFrameName: <name>" when missing.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);
  bool initWithFile(const std::string& file);

  Texture2D* getTexture() const { return m_texture; }
  void setTexture(Texture2D* texture);
  // The region of the texture drawn, in texture pixels; content size follows it.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }

  void setDisplayFrame(SpriteFrame* frame);
  void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
  // True when the sprite shows exactly that frame's texture and rectangle.
  bool isFrameDisplayed(SpriteFrame* frame) const;
  // A new frame of what the sprite shows now (autoreleased).
  SpriteFrame* displayFrame() const;

  // Mirror the picture, not the children.
  void setFlipX(bool flip) { m_flipX = flip; }
  void setFlipY(bool flip) { m_flipY = flip; }
  bool isFlipX() const { return m_flipX; }
  bool isFlipY() const { return m_flipY; }

  void setBlendMode(BlendMode mode) { m_blend = mode; }
  BlendMode getBlendMode() const { return m_blend; }

  void draw(Canvas* canvas, const AffineTransform& transform) override;

 protected:
  Texture2D* m_texture = nullptr;
  Rect m_rect;
  bool m_rectRotated = false;
  // Where the trimmed rectangle starts inside the content (bottom-left, points).
  Vec2 m_offsetPosition;
  Vec2 m_unflippedOffset;
  bool m_flipX = false;
  bool m_flipY = false;
  BlendMode m_blend = BlendMode::kNormal;
};

}  // namespace engine
