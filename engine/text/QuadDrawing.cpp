/*
 * Maps a pixel rectangle of a texture onto a rectangle in node space and hands the canvas four
 * corners already transformed.
 */
#include "QuadDrawing.h"

#include "engine/render/Texture2D.h"

namespace engine {

void DrawTextureQuad(Canvas* canvas, const Texture2D* texture, const AffineTransform& transform,
                     const Rect& rect, const Rect& texRect, const Color4B& color) {
  float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  // An empty texture would make the divisions below divide by zero.
  if (tw <= 0 || th <= 0) return;
  // Pixels become fractions: x 64 to 96 of a 256 wide texture gives 0.25 to 0.375.
  float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
  float v0 = texRect.getMinY() / th, v1 = texRect.getMaxY() / th;  // v0 is the top row
  CanvasVertex quad[4];
  // Lower corners take v1, since texture rows run downwards and node space upwards.
  quad[0] = {transform.apply(Vec2(rect.getMinX(), rect.getMinY())), Vec2(u0, v1), color};
  quad[1] = {transform.apply(Vec2(rect.getMaxX(), rect.getMinY())), Vec2(u1, v1), color};
  quad[2] = {transform.apply(Vec2(rect.getMinX(), rect.getMaxY())), Vec2(u0, v0), color};
  quad[3] = {transform.apply(Vec2(rect.getMaxX(), rect.getMaxY())), Vec2(u1, v0), color};
  canvas->drawQuad(texture, quad, BlendMode::kNormal);
}

}  // namespace engine
