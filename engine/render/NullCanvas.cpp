/*
 * Takes the place of a renderer by counting triangle lists and, while recording, copying them.
 * beginFrame restarts the counts and endFrame publishes them as the last frame's.
 */
#include "engine/render/NullCanvas.h"

#include "engine/log/Log.h"

namespace engine {

void NullCanvas::beginFrame(const Color4B&) {
  startCounting();
  // With recording off the old list stays readable through later frames.
  if (m_recording) m_list.clear();
}

void NullCanvas::endFrame() {
  finishCounting();
  ++m_frames;
}

void NullCanvas::drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) {
  // What the SDL canvas would not draw is not counted as drawn here either.
  if (const char* why = refusalOf(texture, vertices, vertexCount, indices, indexCount)) {
    if (!m_refusalLogged) {
      m_refusalLogged = true;
      log::EngineLog("NullCanvas: a draw of %d triangles was refused: %s", indexCount / 3, why);
    }
    return;
  }
  countDraw(indexCount / 3);
  if (!m_recording) return;
  DrawItem item{texture, blend, {}};
  item.vertices.reserve(indexCount);
  // Resolves the indices into copies, so the item does not depend on the caller's arrays: a quad's
  // 4 corners become 6 vertices.
  for (int i = 0; i < indexCount; ++i) item.vertices.push_back(vertices[indices[i]]);
  m_list.push_back(std::move(item));
}

}  // namespace engine
