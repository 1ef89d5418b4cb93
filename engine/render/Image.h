#pragma once
// Decoded pixels: straight (not premultiplied) RGBA, 8 bits each, rows top to bottom.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Image {
 public:
  Image() = default;
  Image(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height * 4, 0) {}
  // Takes the rows as they are, without clearing a buffer first; the caller sees that there are
  // width * height * 4 bytes of them.
  Image(int width, int height, std::vector<uint8_t> rgba)
      : m_width(width), m_height(height), m_pixels(std::move(rgba)) {}

  // Loads a PNG (or another format SDL_image knows). Relative names go through the file utilities'
  // search. False, with the image emptied and one log line, when it cannot be read.
  bool initWithImageFile(const std::string& path);
  // Decodes PNG bytes held in memory.
  bool initWithImageData(const unsigned char* data, size_t size);
  // Writes a PNG; false on failure.
  bool saveToPNG(const std::string& path) const;

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  bool empty() const { return m_pixels.empty(); }
  const std::vector<uint8_t>& getPixels() const { return m_pixels; }
  std::vector<uint8_t>& pixels() { return m_pixels; }
  // Pixel (x, y) from the top-left corner; zero outside.
  uint32_t getPixelRGBA(int x, int y) const;
  const uint8_t* pixelAt(int x, int y) const { return &m_pixels[(size_t(y) * m_width + x) * 4]; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_pixels;
};

}  // namespace engine
