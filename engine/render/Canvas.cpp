/*
 * Reduces the convenience draws to calls of the subclass's drawTriangles and offers the check that
 * a triangle list can be put through first. A screenshot goes the other way, from the subclass's
 * readPixels through an Image into a PNG.
 */
#include "engine/render/Canvas.h"

namespace engine {

const char* Canvas::refusalOf(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
  // The checks SDL_RenderGeometry makes before it draws anything.
  if (indexCount % 3 != 0) return "an index count that is not whole triangles";
  if (texture) {
    // Looks at each vertex, whether an index uses it or not, so one stray corner refuses the whole
    // list.
    for (int i = 0; i < vertexCount; ++i) {
      const Vec2& uv = vertices[i].texCoord;
      if (uv.x < 0.0f || uv.y < 0.0f || uv.x > 1.0f || uv.y > 1.0f) return "a texel outside the texture";
    }
  }
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) return "an index past the vertices";
  }
  return nullptr;
}

void Canvas::drawQuad(const Texture2D* texture, const CanvasVertex quad[4], BlendMode blend) {
  static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, quad, 4, kIndices, 6, blend);
}

void Canvas::drawAbutting(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                          const int* indices, int indexCount, BlendMode blend) {
  // drawTriangles has no parameter for this, so the member carries it, and only for the length of
  // one call.
  m_abutting = true;
  drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
  m_abutting = false;
}

bool Canvas::saveScreenshot(const std::string& path) {
  Image frame;
  return readPixels(frame) && frame.saveToPNG(path);
}

}  // namespace engine
