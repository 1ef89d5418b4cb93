#include "engine/render/NullCanvas.h"

namespace engine {

void NullCanvas::beginFrame(const Color4B&) {
  startCounting();
  if (m_recording) m_list.clear();
}

void NullCanvas::endFrame() {
  finishCounting();
  ++m_frames;
}

void NullCanvas::drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) {
  countDraw(indexCount / 3);
  if (!m_recording) return;
  DrawItem item{texture, blend, {}};
  item.vertices.reserve(indexCount);
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= 0 && indices[i] < vertexCount) item.vertices.push_back(vertices[indices[i]]);
  m_list.push_back(std::move(item));
}

}  // namespace engine
