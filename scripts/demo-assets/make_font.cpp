// Writes our bitmap font: the printable ASCII glyphs of Liberation Sans Bold rendered with SDL_ttf,
// packed onto one PNG page, with an AngelCode BMFont text file beside it.
//   make_font <out-folder> <name> <point-size>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
const int kPageWidth = 256;
// The empty gap kept at the page edges and between neighbouring glyphs, so that filtered sampling
// of one glyph doesn't pick up the next. The .fnt file reports it as the spacing.
const int kPadding = 1;

struct Glyph {
  int id;
  SDL_Surface* image;  // cropped, RGBA32, may be null for blank glyphs
  int xoffset, yoffset, advance;
  int x = 0, y = 0;
};

// Crops a glyph surface to its inked pixels; returns the offsets of the crop.
SDL_Surface* Crop(SDL_Surface* src, int* left, int* top) {
  // RGBA32 fixes the byte order, so alpha is byte 3 of each pixel, which the scan below relies on.
  // The source surface stays the caller's to free.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  // The box starts inside out, and x1 stays -1 when no pixel has any alpha, as for the space. The
  // result is then null and the offsets are left untouched.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  // Both ends of the box are inclusive, hence the + 1: inked columns 3 to 9 make a surface 7 wide.
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect r = {x0, y0, out->w, out->h};
  // Copies the pixels as they are. Blending onto the transparent surface would multiply the white
  // by its alpha and darken the soft edges.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(s, &r, out, nullptr);
  SDL_FreeSurface(s);
  *left = x0;
  *top = y0;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_font <out-folder> <name> <point-size>\n");
    return 2;
  }
  std::string folder = argv[1], name = argv[2];
  int size = std::atoi(argv[3]);
  if (TTF_Init() != 0) return 1;
  TTF_Font* font = TTF_OpenFont(kFontFile, size);
  if (!font) {
    std::fprintf(stderr, "cannot open %s: %s\n", kFontFile, TTF_GetError());
    return 1;
  }
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);

  std::vector<Glyph> glyphs;
  SDL_Color white = {255, 255, 255, 255};
  // The 95 codes from 32 to 126. One without metrics is left out; one that draws nothing is still
  // listed, because its advance moves the pen.
  for (int c = 32; c < 127; ++c) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    Glyph g{c, nullptr, 0, 0, advance};
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, c, white);
    if (drawn) {
      g.image = Crop(drawn, &g.xoffset, &g.yoffset);
      SDL_FreeSurface(drawn);
    }
    glyphs.push_back(g);
  }

  // Shelf packing, tallest first so rows stay tight; ids keep the file in code order.
  std::vector<Glyph*> order;
  // These pointers reach into glyphs, so that vector must not grow or be reordered from here on.
  // Blank glyphs take no room on the page and keep x and y at 0.
  for (Glyph& g : glyphs)
    if (g.image) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(), [](Glyph* a, Glyph* b) { return a->image->h > b->image->h; });
  int x = kPadding, y = kPadding, rowHeight = 0;
  for (Glyph* g : order) {
    // A glyph 10 wide at x = 250 needs 250 + 10 + 1 = 261, over 256, so it opens a new row. Under
    // a first row 30 high that row starts at y = 1 + 30 + 1 = 32.
    if (x + g->image->w + kPadding > kPageWidth) {
      x = kPadding;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    g->x = x;
    g->y = y;
    x += g->image->w + kPadding;
    rowHeight = std::max(rowHeight, g->image->h);
  }
  // Doubling keeps the height a power of two: rows that end at 121, padding included, get a page
  // 128 high.
  int pageHeight = 16;
  while (pageHeight < y + rowHeight + kPadding) pageHeight *= 2;

  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, kPageWidth, pageHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(page, nullptr, 0);
  for (Glyph* g : order) {
    SDL_Rect at = {g->x, g->y, g->image->w, g->image->h};
    SDL_SetSurfaceBlendMode(g->image, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(g->image, nullptr, page, &at);
  }
  std::string png = folder + "/" + name + ".png";
  if (IMG_SavePNG(page, png.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", png.c_str(), IMG_GetError());
    return 1;
  }

  std::string fnt = folder + "/" + name + ".fnt";
  FILE* f = std::fopen(fnt.c_str(), "w");
  if (!f) return 1;
  std::fprintf(
      f,
      "info face=\"Tolvane Demo\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
      "aa=1 padding=0,0,0,0 spacing=%d,%d\n",
      size, kPadding, kPadding);
  std::fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
               TTF_FontLineSkip(font), TTF_FontAscent(font), kPageWidth, pageHeight);
  std::fprintf(f, "page id=0 file=\"%s.png\"\n", name.c_str());
  std::fprintf(f, "chars count=%zu\n", glyphs.size());
  for (const Glyph& g : glyphs) {
    std::fprintf(
        f, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n", g.id,
        g.x, g.y, g.image ? g.image->w : 0, g.image ? g.image->h : 0, g.xoffset, g.yoffset, g.advance);
  }
  // Gathered before anything is printed, because the count line comes ahead of the pairs. Order
  // matters in a pair, so each glyph is tried both as first and as second.
  std::vector<std::string> kernings;
  for (const Glyph& a : glyphs)
    for (const Glyph& b : glyphs) {
      int k = TTF_GetFontKerningSizeGlyphs32(font, a.id, b.id);
      if (k != 0)
        kernings.push_back("kerning first=" + std::to_string(a.id) + " second=" + std::to_string(b.id) +
                           " amount=" + std::to_string(k));
    }
  std::fprintf(f, "kernings count=%zu\n", kernings.size());
  for (const std::string& k : kernings) std::fprintf(f, "%s\n", k.c_str());
  std::fclose(f);
  std::printf("wrote %s and %s (%dx%d)\n", fnt.c_str(), png.c_str(), kPageWidth, pageHeight);
  return 0;
}
