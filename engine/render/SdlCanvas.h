#pragma once
// The SDL_Renderer canvas: every triangle list goes through SDL_RenderGeometry, so any affine
// transform draws right. Works on a window or, headless, on a software-rendered surface.

#include <map>
#include <memory>

#include "engine/render/Canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlCanvas : public Canvas {
 public:
  // Draws into the window with a renderer of its own (software when `software`). Null on failure.
  static std::unique_ptr<SdlCanvas> createForWindow(SDL_Window* window, bool software);
  // A surface of that size with SDL's software renderer: no display needed. Null on failure.
  static std::unique_ptr<SdlCanvas> createOffscreen(int width, int height);
  ~SdlCanvas() override;

  void beginFrame(const Color4B& clear) override;
  void endFrame() override;
  void drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                     const int* indices, int indexCount, BlendMode blend) override;
  bool readPixels(Image& out) override;
  int getPixelWidth() const override;
  int getPixelHeight() const override;
  void resetGraphics() override;

  SDL_Renderer* getRenderer() const { return m_renderer; }
  // A window canvas reads each finished frame back (slow) only while this is on; the offscreen
  // canvas always has its pixels.
  void setKeepFrames(bool on) { m_keepFrames = on; }

 private:
  struct Upload {
    SDL_Texture* texture;
    unsigned int version;
  };
  SdlCanvas() = default;
  static std::unique_ptr<SdlCanvas> adopt(SDL_Renderer* renderer, SDL_Surface* surface);
  SDL_Texture* uploadFor(const Texture2D* texture);
  static void onTextureDestroyed(const Texture2D* texture, void* self);

  SDL_Surface* m_surface = nullptr;  // offscreen target, owned
  SDL_Renderer* m_renderer = nullptr;
  std::map<const Texture2D*, Upload> m_uploads;
  Image m_lastFrame;
  bool m_haveFrame = false;
  bool m_keepFrames = false;
  bool m_refusalLogged = false;  // a refused draw is logged once per canvas
  bool m_software = false;       // SDL's software renderer
};

}  // namespace engine
