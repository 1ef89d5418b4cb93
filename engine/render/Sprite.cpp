/*
 * Sets up a node that shows one region of a texture and draws it as a single quad. The create
 * functions lead through MakeSprite to an init method, which sets the texture and then its
 * rectangle. setTextureRect keeps the region, its rotation, the content size and the trim offset
 * in step, and setDisplayFrame adds the frame's own offset on top. draw works out corners and
 * texels from these on each call, so a change needs no rebuilding.
 */
#include "engine/render/Sprite.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
// Runs init on a new sprite and returns null if it fails. autorelease comes only after success,
// which is why a failed sprite can simply be deleted here.
template <class Init>
Sprite* MakeSprite(Init init) {
  Sprite* s = new Sprite();
  if (!init(s)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}
}  // namespace

Sprite* Sprite::create() {
  return MakeSprite([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
  return MakeSprite([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Texture2D* t = TextureCache::getInstance()->addImage(file);
  return t ? createWithTexture(t, rect) : nullptr;
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return MakeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  return MakeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return MakeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return MakeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
  RefClear(m_texture);
}

bool Sprite::init() {
  setTexture(nullptr);
  setTextureRect(Rect());
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) return false;
  return initWithTexture(texture,
                         Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!texture) return false;
  setTexture(texture);
  // Passing the region's own size as the untrimmed size means no trim, so the offset comes out as
  // zero.
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  setDisplayFrame(frame);
  // A frame that brings no texture makes the init fail, so the create functions return null for
  // it.
  return m_texture != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) {
    log::EngineLog("Invalid spriteFrameName: %s", name.c_str());
    return false;
  }
  return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& file) {
  Texture2D* t = TextureCache::getInstance()->addImage(file);
  if (!t) {
    log::EngineLog("Sprite: cannot create from %s", file.c_str());
    return false;
  }
  return initWithTexture(t);
}

void Sprite::setTexture(Texture2D* texture) {
  RefAssign(m_texture, texture);
}

void Sprite::setTextureRect(const Rect& rect) {
  setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rect = rect;
  m_rectRotated = rotated;
  setContentSize(untrimmedSize);
  // Forgets the previous frame's offset; setDisplayFrame has to store its own after this call, not
  // before.
  m_unflippedOffset = Vec2();
  // Centres the region in the content: 60 wide within 100 leaves 20 on the left.
  m_offsetPosition =
      Vec2((untrimmedSize.width - rect.size.width) / 2, (untrimmedSize.height - rect.size.height) / 2);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  setTexture(frame->getTexture());
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  // Kept apart from the computed position so that displayFrame can hand back the frame's own
  // offset. With the 20 from centring and an offset of 5, the position is 25 while this stays 5.
  m_unflippedOffset = frame->getOffset();
  m_offsetPosition = m_offsetPosition + frame->getOffset();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  // Rotation and offset are not compared, so two frames over the same region of one texture count
  // as the same.
  return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

SpriteFrame* Sprite::displayFrame() const {
  return SpriteFrame::create(m_texture, m_rect, m_rectRotated, m_unflippedOffset, m_contentSize);
}

void Sprite::draw(Canvas* canvas, const AffineTransform& transform) {
  // A parent's batch texture wins over the sprite's own, and m_rect is then measured against that
  // texture's size.
  const Texture2D* texture =
      getParent() && getParent()->getBatchTexture() ? getParent()->getBatchTexture() : m_texture;
  if (!canvas || !texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
  const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  if (tw <= 0 || th <= 0) return;

  // The trimmed picture inside the content; a mirrored sprite mirrors its offset too.
  Vec2 at = m_offsetPosition;
  // Measures the gap from the other side: content 100 wide with a 60 wide picture at 10 puts the
  // mirrored one at 100 - 10 - 60 = 30.
  if (m_flipX) at.x = m_contentSize.width - at.x - m_rect.size.width;
  if (m_flipY) at.y = m_contentSize.height - at.y - m_rect.size.height;
  const float x0 = at.x, y0 = at.y, x1 = at.x + m_rect.size.width, y1 = at.y + m_rect.size.height;

  // Corners bottom-left, bottom-right, top-left, top-right and their texels.
  Vec2 uv[4];
  const float left = m_rect.origin.x / tw, top = m_rect.origin.y / th;
  if (!m_rectRotated) {
    const float right = (m_rect.origin.x + m_rect.size.width) / tw;
    const float bottom = (m_rect.origin.y + m_rect.size.height) / th;
    // Positions run y up but texels run down from the top row, so the bottom corners take the
    // larger v.
    uv[0] = {left, bottom}, uv[1] = {right, bottom}, uv[2] = {left, top}, uv[3] = {right, top};
  } else {
    // Stored turned a quarter clockwise: the picture's top edge is the region's right edge.
    const float right = (m_rect.origin.x + m_rect.size.height) / tw;
    const float bottom = (m_rect.origin.y + m_rect.size.width) / th;
    // m_rect.size is that of the upright picture, so width and height trade places in the texture.
    // A 30 by 40 picture at (10, 20) covers x 10 to 50 and y 20 to 50; its top-left corner reads
    // texel (50, 20) and its bottom-left (10, 20).
    uv[0] = {left, top}, uv[1] = {left, bottom}, uv[2] = {right, top}, uv[3] = {right, bottom};
  }
  // Mirroring trades texels between corners and leaves the positions alone, so it works the same
  // for turned regions.
  if (m_flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
  if (m_flipY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);

  const Color4B color(m_displayedColor, m_displayedOpacity);
  // The corners leave here in design coordinates; mapping them to pixels is left to the canvas.
  const CanvasVertex quad[4] = {{transform.apply({x0, y0}), uv[0], color},
                                {transform.apply({x1, y0}), uv[1], color},
                                {transform.apply({x0, y1}), uv[2], color},
                                {transform.apply({x1, y1}), uv[3], color}};
  canvas->drawQuad(texture, quad, m_blend);
}

}  // namespace engine
