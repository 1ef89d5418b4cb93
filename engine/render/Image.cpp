/*
 * Decodes pictures through SDL_image into one tight RGBA buffer and writes such a buffer back as a
 * PNG. A load by name fetches the bytes from the file utilities and hands them to the memory
 * loader, which passes the decoded surface to TakeSurface. A load that fails at any stage leaves
 * the image with no size and no pixels.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
// Converts whatever SDL_image decoded into straight RGBA bytes. Decoded pictures are large (a
// screen's background is megabytes): a surface already in that order is copied once, and no
// buffer is cleared only to be overwritten.
bool TakeSurface(SDL_Surface* loaded, int& width, int& height, std::vector<uint8_t>& pixels) {
  // Takes over the surface and frees it on every path; the outputs are written only once an RGBA
  // surface is in hand.
  if (!loaded) return false;
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
  }
  width = rgba->w;
  height = rgba->h;
  const size_t row = size_t(width) * 4;
  SDL_LockSurface(rgba);
  const uint8_t* from = static_cast<const uint8_t*>(rgba->pixels);
  pixels.clear();
  // Surface rows may be padded. A width of 3 needs 12 bytes; with a pitch of 16 the rows are
  // copied singly, skipping 4 bytes each, because pixelAt counts on width * 4 per row.
  if (size_t(rgba->pitch) == row) {
    pixels.assign(from, from + row * size_t(height));
  } else {
    pixels.reserve(row * size_t(height));
    for (int y = 0; y < height; ++y, from += rgba->pitch) pixels.insert(pixels.end(), from, from + row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}
}  // namespace

bool Image::initWithImageData(const unsigned char* data, size_t size) {
  m_width = m_height = 0;
  m_pixels.clear();
  if (!data || size == 0) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return false;
  // The 1 has SDL_image close rw itself, even when decoding fails.
  if (!TakeSurface(IMG_Load_RW(rw, 1), m_width, m_height, m_pixels)) {
    m_width = m_height = 0;
    m_pixels.clear();
    return false;
  }
  return true;
}

bool Image::initWithImageFile(const std::string& path) {
  std::vector<unsigned char> bytes = FileUtils::getInstance()->getFileData(path);
  if (bytes.empty()) {
    log::EngineLog("Image: cannot open %s", path.c_str());
    m_width = m_height = 0;
    m_pixels.clear();
    return false;
  }
  if (!initWithImageData(bytes.data(), bytes.size())) {
    log::EngineLog("Image: cannot decode %s", path.c_str());
    return false;
  }
  return true;
}

bool Image::saveToPNG(const std::string& path) const {
  if (m_pixels.empty()) return false;
  // The surface borrows m_pixels instead of copying it, so freeing it leaves the buffer alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(m_pixels.data()), m_width,
                                                      m_height, 32, m_width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) log::EngineLog("Image: cannot write %s", path.c_str());
  return ok;
}

uint32_t Image::getPixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  const uint8_t* p = pixelAt(x, y);
  // Red goes in the top byte: bytes 0x11, 0x22, 0x33, 0xFF give 0x112233FF.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace engine
