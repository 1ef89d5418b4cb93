// Writes the demo's sprite sheet: a few shapes drawn pixel by pixel (our own art), packed on one
// PNG page, with the property list that names each frame.
//   make_sheet <out-folder> <name>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1, and the colour is not multiplied by alpha; main does that weighting
// when it averages the samples.
struct Rgba {
  float r, g, b, a;
};

// Coverage of a shape at a pixel, 4x4 samples for soft edges.
using Shape = std::function<Rgba(float x, float y, float w, float h)>;

// A picture to draw: the shape is called with a point in the frame's own pixels and the frame's
// size, and x and y are its place on the page, set by the packing.
struct Frame {
  std::string name;
  int w, h;
  Shape shape;
  int x = 0, y = 0;
};

// dx and dy measure how far the point lies outside the box shrunk by the radius, and are 0 within
// it, so only corners are rounded. With w = 200 and radius 14, the point (2, 2) gives 12 and 12,
// and 288 > 196 is outside; (100, 2) gives 0 and 12, which is inside.
float RoundedBox(float x, float y, float w, float h, float radius) {
  float dx = std::max(std::max(radius - x, x - (w - radius)), 0.0f);
  float dy = std::max(std::max(radius - y, y - (h - radius)), 0.0f);
  return dx * dx + dy * dy <= radius * radius ? 1.0f : 0.0f;
}

Rgba Button(float x, float y, float w, float h, float shade) {
  float in = RoundedBox(x, y, w, h, 14);
  // The face is the same box moved in by 4 on each side; its radius of 10 is 14 - 4, which keeps
  // the border equally thick round the corners.
  float rim = RoundedBox(x - 4, y - 4, w - 8, h - 8, 10);
  float light = 1.0f - y / h * 0.5f;
  if (rim > 0) return {0.15f * shade, 0.55f * shade * light, 0.95f * shade * light, 1};
  return {0.9f * shade, 0.95f * shade, 1.0f * shade, in};
}

Rgba Gem(float x, float y, float w, float h) {
  float cx = w / 2, cy = h / 2;
  float d = std::fabs(x - cx) / cx + std::fabs(y - cy) / cy;  // a diamond
  if (d > 1) return {0, 0, 0, 0};
  float glow = 1.0f - d * 0.6f;
  return {0.2f * glow, 0.9f * glow, 0.5f * glow + 0.2f, 1};
}

Rgba Ship(float x, float y, float w, float h) {
  // An arrow pointing right with a tail notch.
  float u = x / w, v = std::fabs(y / h - 0.5f) * 2;
  // v is 0 on the middle line and 1 at the top and bottom edges, so the body narrows to a point at
  // u = 1. The notch cuts v below 0.35 at the tail and only below 0.15 at u = 0.2.
  bool body = v <= 1.0f - u && !(u < 0.25f && v < 0.35f - u);
  if (!body) return {0, 0, 0, 0};
  return {0.95f, 0.45f + 0.3f * u, 0.15f, 1};
}

Rgba Sun(float x, float y, float w, float h) {
  float dx = x - w / 2, dy = y - h / 2;
  float r = std::sqrt(dx * dx + dy * dy) / (w / 2);
  float a = std::atan2(dy, dx);
  // The edge swings between 0.52 and 0.92 of the half width, so the ray tips stay inside the
  // frame.
  float edge = 0.72f + 0.2f * std::cos(a * 8);  // eight rays
  if (r > edge) return {0, 0, 0, 0};
  return {1, 0.85f - 0.3f * r, 0.2f, 1};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sheet <out-folder> <name>\n");
    return 2;
  }
  std::string folder = argv[1], name = argv[2];
  std::vector<Frame> frames = {
      {"demo_button.png", 200, 64,
       [](float x, float y, float w, float h) { return Button(x, y, w, h, 1.0f); }},
      {"demo_button_pressed.png", 200, 64,
       [](float x, float y, float w, float h) { return Button(x, y, w, h, 0.6f); }},
      {"demo_ship.png", 128, 80, Ship},
      {"demo_sun.png", 96, 96, Sun},
      {"demo_gem.png", 48, 48, Gem},
  };
  const int pageW = 512, pageH = 256, pad = 2;
  int x = pad, y = pad, row = 0;
  for (Frame& f : frames) {
    // The two buttons bring x to 406, and the ship would need 406 + 128 + 2 = 536, so it starts a
    // second row at y = 2 + 64 + 2 = 68.
    if (x + f.w + pad > pageW) {
      x = pad;
      y += row + pad;
      row = 0;
    }
    f.x = x;
    f.y = y;
    x += f.w + pad;
    row = std::max(row, f.h);
  }
  // The page size is fixed, so a longer frame list has to be checked here before pixels are
  // written. The present frames end at 68 + 80 + 2 = 150 of 256.
  if (y + row + pad > pageH) {
    std::fprintf(stderr, "frames do not fit the page\n");
    return 1;
  }

  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(page, nullptr, 0);
  auto* px = static_cast<Uint8*>(page->pixels);
  for (const Frame& f : frames) {
    for (int j = 0; j < f.h; ++j)
      for (int i = 0; i < f.w; ++i) {
        Rgba sum = {0, 0, 0, 0};
        for (int s = 0; s < 16; ++s) {
          // Samples sit at the centres of a 4 by 4 grid in the pixel: s = 6 is column 2, row 1, at
          // offsets 0.625 and 0.375.
          Rgba c = f.shape(i + (s % 4 + 0.5f) / 4, j + (s / 4 + 0.5f) / 4, float(f.w), float(f.h));
          sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
        }
        Uint8* p = px + (f.y + j) * page->pitch + (f.x + i) * 4;
        // Straight alpha: colour is the coverage-weighted average.
        float a = sum.a / 16;
        // Dividing by the summed alpha keeps the black of transparent samples out of edge colours.
        // With 4 of 16 samples inside, the colour stays full and alpha is 255 * 0.25, rounded to
        // 64. A pixel with no coverage is written as 0 to avoid dividing by zero.
        p[0] = Uint8(sum.a > 0 ? std::lround(255 * sum.r / sum.a) : 0);
        p[1] = Uint8(sum.a > 0 ? std::lround(255 * sum.g / sum.a) : 0);
        p[2] = Uint8(sum.a > 0 ? std::lround(255 * sum.b / sum.a) : 0);
        p[3] = Uint8(std::lround(255 * a));
      }
  }
  std::string png = folder + "/" + name + ".png";
  if (IMG_SavePNG(page, png.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", png.c_str(), IMG_GetError());
    return 1;
  }

  std::string plist = folder + "/" + name + ".plist";
  FILE* out = std::fopen(plist.c_str(), "w");
  if (!out) return 1;
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "  <key>frames</key>\n  <dict>\n");
  for (const Frame& f : frames) {
    // Frames are stored untrimmed and upright, so the offset is zero and the source size equals
    // the size in the rect.
    std::fprintf(out,
                 "    <key>%s</key>\n    <dict>\n"
                 "      <key>rect</key><string>{{%d,%d},{%d,%d}}</string>\n"
                 "      <key>offset</key><string>{0,0}</string>\n"
                 "      <key>rotated</key><false/>\n"
                 "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n",
                 f.name.c_str(), f.x, f.y, f.w, f.h, f.w, f.h);
  }
  std::fprintf(out,
               "  </dict>\n  <key>metadata</key>\n  <dict>\n"
               "    <key>textureFileName</key><string>%s.png</string>\n"
               "    <key>size</key><string>{%d,%d}</string>\n  </dict>\n</dict>\n</plist>\n",
               name.c_str(), pageW, pageH);
  std::fclose(out);
  std::printf("wrote %s and %s\n", plist.c_str(), png.c_str());
  return 0;
}
