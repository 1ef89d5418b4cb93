#pragma once
// Route and mask pictures written by the tests themselves: a white (or clear) canvas with a few
// pixels set, saved as an 8-bit RGBA or RGB PNG into a package folder's "pack0/route/".

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/World/CSpriteMask.h"
#include "Classes/World/CSpriteRoute.h"
#include "engine/storage/FileUtils.h"
#include "support/TestSupport.h"

namespace routetest {

struct Picture {
  Picture(int w, int h, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255, uint8_t a = 255)
      : width(w), height(h), pixels(size_t(w) * h * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4)
      pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b, pixels[i + 3] = a;
  }
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

inline void PutU32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(char((v >> s) & 0xFF));
}

inline void Chunk(std::string& out, const char* kind, const std::string& data) {
  PutU32(out, uint32_t(data.size()));
  const std::string body = std::string(kind, 4) + data;
  out += body;
  PutU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// rgb: a three-channel PNG without alpha (the alpha bytes are dropped).
inline bool WritePng(const std::string& path, const Picture& pic, bool rgb = false) {
  const int channels = rgb ? 3 : 4;
  std::string raw;
  for (int y = 0; y < pic.height; ++y) {
    raw.push_back('\0');
    for (int x = 0; x < pic.width; ++x)
      raw.append(reinterpret_cast<const char*>(&pic.pixels[(size_t(y) * pic.width + x) * 4]),
                 size_t(channels));
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
           uLong(raw.size()));
  packed.resize(size);
  std::string header;
  PutU32(header, uint32_t(pic.width));
  PutU32(header, uint32_t(pic.height));
  header += std::string{8, char(rgb ? 2 : 6), 0, 0, 0};
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return testsupport::WriteFile(path, png);
}

// A package folder for the pictures; both caches are emptied after each test.
class RouteFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setPackageRoot(package.path());
  }
  void TearDown() override {
    SpriteRouteMgr::Instance()->destroy();
    SpriteMaskMgr::Instance()->destroy();
    engine::FileUtils::getInstance()->reset();
  }
  void Save(const std::string& name, const Picture& pic, bool rgb = false) {
    ASSERT_TRUE(WritePng(package.file("pack0/route/" + name), pic, rgb));
  }
  testsupport::TempDir package;
};

}  // namespace routetest
