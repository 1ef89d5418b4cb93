#include "engine/render/Canvas.h"

namespace engine {

void Canvas::drawQuad(const Texture2D* texture, const CanvasVertex quad[4], BlendMode blend) {
  static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
  drawTriangles(texture, quad, 4, kIndices, 6, blend);
}

bool Canvas::saveScreenshot(const std::string& path) {
  Image frame;
  return readPixels(frame) && frame.saveToPNG(path);
}

}  // namespace engine
