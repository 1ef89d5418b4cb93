#pragma once
// Where frames are drawn. Everything reaches it as textured triangles in design coordinates
// (y up); the canvas maps them to its pixels with the view transform the director sets.

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

enum class BlendMode {
  kNormal,    // straight alpha over what is there
  kAdditive,  // source times its alpha added (glows, sparks)
};

struct CanvasVertex {
  Vec2 position;  // design coordinates
  Vec2 texCoord;  // 0..1 over the whole texture, v down from the top row
  Color4B color;  // multiplies the texel
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Starts a frame by clearing to the colour.
  virtual void beginFrame(const Color4B& clear) = 0;
  // Ends the frame (a window shows it).
  virtual void endFrame() = 0;

  // Indexed triangles; a null texture draws flat colour. Index count a multiple of 3.
  virtual void drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend) = 0;
  // Why SDL would refuse the whole list (an index count that is not whole triangles, a texel
  // outside the texture, an index past the vertices), else null. The null canvas refuses the same.
  static const char* refusalOf(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                               const int* indices, int indexCount);
  // A quad given as bottom-left, bottom-right, top-left, top-right: two triangles.
  void drawQuad(const Texture2D* texture, const CanvasVertex quad[4], BlendMode blend);
  // Triangles of quads that meet edge to edge (a tile layer): the canvas keeps every shared edge
  // closed, putting the corners on whole pixels where its renderer would part neighbours.
  void drawAbutting(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                    const int* indices, int indexCount, BlendMode blend);

  // The pixels of the last finished frame, top row first. False when this canvas keeps none.
  virtual bool readPixels(Image& out) { return false; }
  // Saves the last frame as a PNG; false when there is no frame or the file cannot be written.
  bool saveScreenshot(const std::string& path);

  // Design coordinates to canvas pixels (y down); the director sets it from the view.
  void setViewTransform(const AffineTransform& t) { m_view = t; }
  const AffineTransform& getViewTransform() const { return m_view; }
  // Size of the canvas in pixels.
  virtual int getPixelWidth() const = 0;
  virtual int getPixelHeight() const = 0;

  // Drops whatever was uploaded (the graphics context was lost); textures upload again on use.
  virtual void resetGraphics() {}

  // Triangle calls since beginFrame, and in the last finished frame.
  int getDrawCallsThisFrame() const { return m_drawCalls; }
  int getDrawCallsLastFrame() const { return m_lastDrawCalls; }
  // The triangles those calls carried.
  int getTrianglesLastFrame() const { return m_lastTriangles; }

 protected:
  void countDraw(int triangles) {
    ++m_drawCalls;
    m_triangles += triangles;
  }
  void startCounting() { m_drawCalls = m_triangles = 0; }
  void finishCounting() {
    m_lastDrawCalls = m_drawCalls;
    m_lastTriangles = m_triangles;
  }
  AffineTransform m_view;
  bool m_abutting = false;  // the list being drawn came through drawAbutting
  int m_drawCalls = 0;
  int m_lastDrawCalls = 0;
  int m_triangles = 0;
  int m_lastTriangles = 0;
};

}  // namespace engine
