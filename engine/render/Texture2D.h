#pragma once
// A picture the canvases can draw: its RGBA pixels and size stay in memory (so headless runs and
// pixel readers know them); each canvas uploads it on first use and again after updatePixels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
 public:
  // From straight RGBA pixels (labels, particles and tile maps make theirs this way). Autoreleased;
  // null when the size or the pixel count is wrong.
  static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
  // Takes the image's pixels when it is handed over (std::move), else copies them.
  static Texture2D* createWithImage(Image image);
  ~Texture2D() override;

  int getPixelsWide() const { return m_image.getWidth(); }
  int getPixelsHigh() const { return m_image.getHeight(); }
  Size getContentSize() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
  const Image& getImage() const { return m_image; }
  // Replaces the pixels; canvases upload them again before the next draw.
  bool updatePixels(int width, int height, std::vector<uint8_t> rgba);
  // Grows each time the pixels change.
  unsigned int getVersion() const { return m_version; }
  // File it came from, when the texture cache loaded it.
  const std::string& getPath() const { return m_path; }
  void setPath(const std::string& path) { m_path = path; }
  // Smooth (linear) or pixelated (nearest) sampling; smooth by default.
  void setAntiAliased(bool on) { m_antiAliased = on; }
  bool isAntiAliased() const { return m_antiAliased; }

  // Canvases that keep uploads per texture are told when one goes.
  using Listener = void (*)(const Texture2D* texture, void* context);
  static void addDestroyListener(Listener listener, void* context);
  static void removeDestroyListener(Listener listener, void* context);

 private:
  Texture2D() = default;
  Image m_image;
  std::string m_path;
  unsigned int m_version = 1;
  bool m_antiAliased = true;
};

}  // namespace engine
