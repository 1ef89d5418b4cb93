#pragma once
// Draws a part of a texture as one quad of a node.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Canvas.h"

namespace engine {

// rect: the quad in the node's space (y up); texRect: the source in texture pixels (y down).
void DrawTextureQuad(Canvas* canvas, const Texture2D* texture, const AffineTransform& transform,
                     const Rect& rect, const Rect& texRect, const Color4B& color);

}  // namespace engine
