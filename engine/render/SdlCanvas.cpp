#include "engine/render/SdlCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The software renderer also cuts each corner's texel (u times the size) to a whole one, and
// k / size * size can come out a hair under k: the corner would read the texel before its own,
// a line of the neighbour in the picture. Lift such a u just onto k; it stays within 0..1.
float WholeTexel(float u, int size) {
  const double at = double(u) * size, whole = std::round(at);
  if (at >= whole || whole - at > 1e-3) return u;
  while (double(u) * size < whole && u < 1.0f) u = std::nextafter(u, 2.0f);
  return std::min(u, 1.0f);
}

}  // namespace

std::unique_ptr<SdlCanvas> SdlCanvas::createForWindow(SDL_Window* window, bool software) {
  if (!window) return nullptr;
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!r && !software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    log::EngineLog("SdlCanvas: no renderer: %s", SDL_GetError());
    return nullptr;
  }
  return adopt(r, nullptr);
}

std::unique_ptr<SdlCanvas> SdlCanvas::createOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::EngineLog("SdlCanvas: no surface: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    log::EngineLog("SdlCanvas: no software renderer: %s", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return adopt(r, s);
}

std::unique_ptr<SdlCanvas> SdlCanvas::adopt(SDL_Renderer* renderer, SDL_Surface* surface) {
  std::unique_ptr<SdlCanvas> c(new SdlCanvas());
  c->m_surface = surface;
  c->m_renderer = renderer;
  SDL_RendererInfo info;
  c->m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  Texture2D::addDestroyListener(&SdlCanvas::onTextureDestroyed, c.get());
  return c;
}

SdlCanvas::~SdlCanvas() {
  Texture2D::removeDestroyListener(&SdlCanvas::onTextureDestroyed, this);
  resetGraphics();
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
}

void SdlCanvas::onTextureDestroyed(const Texture2D* texture, void* self) {
  SdlCanvas* c = static_cast<SdlCanvas*>(self);
  auto it = c->m_uploads.find(texture);
  if (it == c->m_uploads.end()) return;
  SDL_DestroyTexture(it->second.texture);
  c->m_uploads.erase(it);
}

void SdlCanvas::resetGraphics() {
  for (auto& u : m_uploads) SDL_DestroyTexture(u.second.texture);
  m_uploads.clear();
}

int SdlCanvas::getPixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  return w;
}

int SdlCanvas::getPixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  return h;
}

SDL_Texture* SdlCanvas::uploadFor(const Texture2D* texture) {
  auto it = m_uploads.find(texture);
  if (it != m_uploads.end() && it->second.version == texture->getVersion()) return it->second.texture;
  const Image& img = texture->getImage();
  if (img.empty()) return nullptr;
  SDL_Texture* t = nullptr;
  if (it != m_uploads.end()) {
    int w = 0, h = 0;
    SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
    if (w == img.getWidth() && h == img.getHeight())
      t = it->second.texture;
    else
      SDL_DestroyTexture(it->second.texture);
  }
  if (!t) {
    t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.getWidth(),
                          img.getHeight());
    if (!t) {
      if (it != m_uploads.end()) m_uploads.erase(it);
      return nullptr;
    }
  }
  SDL_UpdateTexture(t, nullptr, img.getPixels().data(), img.getWidth() * 4);
  SDL_SetTextureScaleMode(t, texture->isAntiAliased() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  m_uploads[texture] = Upload{t, texture->getVersion()};
  return t;
}

void SdlCanvas::beginFrame(const Color4B& clear) {
  startCounting();
  SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(m_renderer);
}

void SdlCanvas::drawTriangles(const Texture2D* texture, const CanvasVertex* vertices, int vertexCount,
                              const int* indices, int indexCount, BlendMode blend) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  SDL_Texture* t = texture ? uploadFor(texture) : nullptr;
  if (texture && !t) return;
  static thread_local std::vector<SDL_Vertex> out;
  out.resize(size_t(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    Vec2 p = m_view.apply(vertices[i].position);
    if (m_software && m_abutting) {
      // The software renderer draws a quad that is a plain rectangle from its origin and its size,
      // each cut to whole pixels apart: a rect loses up to a pixel on its right and bottom, and a
      // line opens between neighbours. Corners on whole pixels make both cuts exact, so a rect
      // ends where its neighbour starts.
      p.x = std::floor(p.x);
      p.y = std::floor(p.y);
    }
    out[i].position = SDL_FPoint{p.x, p.y};
    out[i].color =
        SDL_Color{vertices[i].color.r, vertices[i].color.g, vertices[i].color.b, vertices[i].color.a};
    out[i].tex_coord = SDL_FPoint{vertices[i].texCoord.x, vertices[i].texCoord.y};
    if (m_software && texture) {
      out[i].tex_coord.x = WholeTexel(out[i].tex_coord.x, texture->getPixelsWide());
      out[i].tex_coord.y = WholeTexel(out[i].tex_coord.y, texture->getPixelsHigh());
    }
  }
  const SDL_BlendMode mode = blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (t)
    SDL_SetTextureBlendMode(t, mode);
  else
    SDL_SetRenderDrawBlendMode(m_renderer, mode);
  if (SDL_RenderGeometry(m_renderer, t, out.data(), vertexCount, indices, indexCount) != 0) {
    // SDL drops the whole list for one bad vertex; say so once instead of drawing nothing silently.
    if (!m_refusalLogged) {
      m_refusalLogged = true;
      log::EngineLog("SdlCanvas: a draw of %d triangles was refused: %s", indexCount / 3, SDL_GetError());
    }
    return;
  }
  countDraw(indexCount / 3);
}

void SdlCanvas::endFrame() {
  finishCounting();
  if (m_surface) {
    m_haveFrame = true;
    return;
  }
  if (m_keepFrames) {
    const int w = getPixelWidth(), h = getPixelHeight();
    Image frame(w, h);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.pixels().data(), w * 4) ==
        0) {
      m_lastFrame = std::move(frame);
      m_haveFrame = true;
    }
  }
  SDL_RenderPresent(m_renderer);
}

bool SdlCanvas::readPixels(Image& out) {
  if (!m_haveFrame) return false;
  if (!m_surface) {
    out = m_lastFrame;
    return !out.empty();
  }
  SDL_RenderFlush(m_renderer);
  out = Image(m_surface->w, m_surface->h);
  SDL_LockSurface(m_surface);
  for (int y = 0; y < m_surface->h; ++y)
    std::memcpy(out.pixels().data() + size_t(y) * m_surface->w * 4,
                static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * m_surface->pitch,
                size_t(m_surface->w) * 4);
  SDL_UnlockSurface(m_surface);
  return true;
}

}  // namespace engine
