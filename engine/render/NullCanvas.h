#pragma once
// A canvas without pixels for tests and benchmarks: it counts draw calls and can keep a display
// list of what a frame drew. A list the SDL canvas would refuse is neither counted nor kept, and
// the first such refusal is logged.

#include <vector>

#include "engine/render/Canvas.h"

namespace engine {

class NullCanvas : public Canvas {
 public:
  struct DrawItem {
    const Texture2D* texture;
    BlendMode blend;
    std::vector<CanvasVertex> vertices;  // after indexing: three per triangle
  };

  NullCanvas(int pixelWidth = 1280, int pixelHeight = 720) : m_width(pixelWidth), m_height(pixelHeight) {}

  void beginFrame(const Color4B& clear) override;
  void endFrame() override;
  void drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendMode blend) override;
  int getPixelWidth() const override { return m_width; }
  int getPixelHeight() const override { return m_height; }

  // Recording off by default; the list holds the current (or, after endFrame, the last) frame.
  void setRecording(bool on) { m_recording = on; }
  const std::vector<DrawItem>& getDisplayList() const { return m_list; }
  int getFramesDrawn() const { return m_frames; }

 private:
  int m_width;
  int m_height;
  bool m_recording = false;
  int m_frames = 0;
  bool m_refusalLogged = false;  // a refused draw is logged once per canvas
  std::vector<DrawItem> m_list;
};

}  // namespace engine
