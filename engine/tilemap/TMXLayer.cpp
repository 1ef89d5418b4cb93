#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace tilemap {

namespace {

// Corners bottom-left, bottom-right, top-left, top-right and their texels.
void CornerTexels(const TMXIntRect& r, const Texture2D* texture, Vec2 uv[4]) {
  const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  const float left = r.x / tw, right = (r.x + r.width) / tw, top = r.y / th, bottom = (r.y + r.height) / th;
  uv[0] = {left, bottom}, uv[1] = {right, bottom}, uv[2] = {left, top}, uv[3] = {right, top};
}

}  // namespace

bool TileRectInside(const TMXIntRect& r, const Texture2D* texture) {
  return texture && r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
         r.x + r.width <= texture->getPixelsWide() && r.y + r.height <= texture->getPixelsHigh();
}

namespace {

// A copy of the tile-set picture with every tile mirrored in its own place, the way Tiled applies
// the flags: the diagonal flip first, then the horizontal, then the vertical one. Drawing mirrored
// tiles from such a copy keeps texel order the same on every renderer.
Texture2D* MakeFlippedCopy(const Texture2D* source, const TMXTilesetInfo& set, uint32_t flags) {
  const Image& image = source->getImage();
  std::vector<uint8_t> pixels = image.getPixels();
  const int w = set.tileWidth, h = set.tileHeight;
  const bool diagonal = (flags & kFlippedDiagonally) && w == h;  // only square tiles turn in place
  const int count = set.tileCount > 0 ? set.tileCount : 1 << 20;
  for (int local = 0; local < count; ++local) {
    const TMXIntRect r = set.rectForGid(set.firstGid + uint32_t(local));
    if (r.x + w > image.getWidth() || r.y + h > image.getHeight()) break;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int sx = x, sy = y;
        if (flags & kFlippedVertically) sy = h - 1 - sy;
        if (flags & kFlippedHorizontally) sx = w - 1 - sx;
        if (diagonal) std::swap(sx, sy);
        const uint8_t* from = image.pixelAt(r.x + sx, r.y + sy);
        std::copy(from, from + 4, &pixels[(size_t(r.y + y) * image.getWidth() + size_t(r.x + x)) * 4]);
      }
    }
  }
  Texture2D* copy = Texture2D::createWithPixels(image.getWidth(), image.getHeight(), std::move(pixels));
  if (copy) copy->setAntiAliased(false);
  return copy;
}

// A cell's own sprite. Its layer draws it with the other cells in one list, so the sprite itself
// draws nothing; it still carries the cell's visibility, colour, opacity and user data.
class TMXTileSprite : public Sprite {
 public:
  static TMXTileSprite* create() {
    TMXTileSprite* s = new TMXTileSprite();
    s->init();
    s->autorelease();
    return s;
  }
  void draw(Canvas*, const AffineTransform&) override {}
};

}  // namespace

TMXLayer* TMXLayer::create(TMXLayerInfo info, const std::vector<TMXTilesetInfo>& tilesets,
                           const std::vector<Texture2D*>& textures, const Size& mapTileSize) {
  TMXLayer* layer = new TMXLayer(std::move(info), tilesets, textures, mapTileSize);
  layer->autorelease();
  return layer;
}

TMXLayer::TMXLayer(TMXLayerInfo info, const std::vector<TMXTilesetInfo>& tilesets,
                   const std::vector<Texture2D*>& textures, const Size& mapTileSize)
    : m_info(std::move(info)), m_tilesets(tilesets), m_mapTileSize(mapTileSize) {
  m_tiles.assign(m_info.gids.size(), nullptr);
  for (size_t i = 0; i < m_tilesets.size(); ++i) {
    Texture2D* texture = i < textures.size() ? textures[i] : nullptr;
    if (texture) texture->retain();
    m_textures.push_back(texture);
  }
  setContentSize(Size(m_info.width * mapTileSize.width, m_info.height * mapTileSize.height));
  setVisible(m_info.visible);
  setOpacity(uint8_t(m_info.opacity * 255 + 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  setPosition(Vec2(m_info.offsetX, -m_info.offsetY));
}

TMXLayer::~TMXLayer() {
  for (Texture2D* t : m_textures) {
    if (t) t->release();
  }
  for (auto& entry : m_flipped) {
    if (entry.second) entry.second->release();
  }
}

std::string TMXLayer::propertyNamed(const std::string& name) const {
  auto it = m_info.properties.find(name);
  return it == m_info.properties.end() ? std::string() : it->second;
}

const TMXTilesetInfo* TMXLayer::getTileSet() const {
  for (uint32_t gid : m_info.gids) {
    int set = tilesetIndex(gid);
    if (set >= 0) return &m_tilesets[size_t(set)];
  }
  return nullptr;
}

int TMXLayer::cellIndex(const Vec2& cell) const {
  const int col = int(cell.x), row = int(cell.y);
  if (cell.x < 0 || cell.y < 0 || col >= m_info.width || row >= m_info.height) return -1;
  return row * m_info.width + col;
}

int TMXLayer::tilesetIndex(uint32_t gid) const {
  return TilesetIndexForGid(m_tilesets, gid);
}

Vec2 TMXLayer::cellOrigin(int col, int row, const TMXTilesetInfo& set) const {
  // Pictures taller than a cell grow upwards from the cell's bottom edge, as Tiled draws them.
  return Vec2(col * m_mapTileSize.width + set.offsetX,
              (m_info.height - row - 1) * m_mapTileSize.height - set.offsetY);
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& cell) const {
  int i = cellIndex(cell);
  return i < 0 ? 0 : m_info.gids[size_t(i)];
}

uint32_t TMXLayer::getTileFlagsAt(const Vec2& cell) const {
  int i = cellIndex(cell);
  return i < 0 ? 0 : m_info.flags[size_t(i)];
}

Texture2D* TMXLayer::textureFor(int set, uint32_t flags) {
  Texture2D* plain = m_textures[size_t(set)];
  flags &= kFlippedHorizontally | kFlippedVertically | kFlippedDiagonally;
  if (!plain || flags == 0) return plain;
  Texture2D*& copy = m_flipped[{set, flags}];
  if (!copy) {
    copy = MakeFlippedCopy(plain, m_tilesets[size_t(set)], flags);
    if (copy) copy->retain();
  }
  return copy;
}

Sprite* TMXLayer::tileAt(const Vec2& cell) {
  const int i = cellIndex(cell);
  if (i < 0) return nullptr;
  if (m_tiles[size_t(i)]) return m_tiles[size_t(i)];
  const uint32_t gid = m_info.gids[size_t(i)];
  const int set = tilesetIndex(gid);
  if (set < 0) return nullptr;
  const TMXTilesetInfo& ts = m_tilesets[size_t(set)];
  const TMXIntRect r = ts.rectForGid(gid);
  Sprite* tile = TMXTileSprite::create();
  // A mirrored tile shows the mirrored copy of its set at the same rect.
  if (Texture2D* texture = textureFor(set, m_info.flags[size_t(i)])) tile->setTexture(texture);
  tile->setTextureRect(Rect(float(r.x), float(r.y), float(r.width), float(r.height)));
  tile->setAnchorPoint(Vec2(0, 0));
  tile->setPosition(cellOrigin(i % m_info.width, i / m_info.width, ts));
  addChild(tile, 0, i);
  m_tiles[size_t(i)] = tile;
  return tile;
}

size_t TMXLayer::materializedTileCount() const {
  size_t n = 0;
  for (Sprite* s : m_tiles) n += s ? 1 : 0;
  return n;
}

void TMXLayer::draw(Canvas* canvas, const AffineTransform& transform) {
  if (!canvas) return;
  const Color4B color(m_displayedColor, m_displayedOpacity);
  // One triangle list per texture: a set, or one of its mirrored copies.
  struct Batch {
    std::vector<CanvasVertex> vertices;
    std::vector<int> indices;
  };
  std::map<const Texture2D*, Batch> batches;
  // Corners go to layer space first and then through the layer's transform, so two neighbours
  // hand the canvas the very same numbers for the edge they share: a rounding apart could open a
  // pixel between them.
  auto add = [&](const Texture2D* texture, const Rect& r, const AffineTransform& local, const Color4B& c,
                 bool flipX, bool flipY) {
    Vec2 uv[4];
    CornerTexels(TMXIntRect{int(r.origin.x), int(r.origin.y), int(r.size.width), int(r.size.height)}, texture,
                 uv);
    if (flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (flipY) std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
    const Vec2 corners[4] = {{0, 0}, {r.size.width, 0}, {0, r.size.height}, {r.size.width, r.size.height}};
    Batch& b = batches[texture];
    const int base = int(b.vertices.size());
    for (int k = 0; k < 4; ++k) b.vertices.push_back({transform.apply(local.apply(corners[k])), uv[k], c});
    for (int k : {0, 1, 2, 2, 1, 3}) b.indices.push_back(base + k);
  };
  for (size_t i = 0; i < m_info.gids.size(); ++i) {
    if (Sprite* tile = m_tiles[i]) {
      const Texture2D* texture = tile->getTexture();
      const Rect& rect = tile->getTextureRect();
      if (!tile->isVisible() || !TileRectInside(TMXIntRect{int(rect.origin.x), int(rect.origin.y),
                                                           int(rect.size.width), int(rect.size.height)},
                                                texture))
        continue;
      const Color3B& own = tile->getColor();
      const Color4B c(uint8_t(own.r * color.r / 255), uint8_t(own.g * color.g / 255),
                      uint8_t(own.b * color.b / 255), uint8_t(tile->getOpacity() * color.a / 255));
      add(texture, tile->getTextureRect(), tile->nodeToParentTransform(), c, tile->isFlipX(),
          tile->isFlipY());
      continue;
    }
    const int set = tilesetIndex(m_info.gids[i]);
    if (set < 0) continue;
    Texture2D* texture = textureFor(set, m_info.flags[i]);
    const TMXTilesetInfo& ts = m_tilesets[size_t(set)];
    const TMXIntRect r = ts.rectForGid(m_info.gids[i]);
    if (!TileRectInside(r, texture)) continue;  // the map reported it when it loaded
    const Vec2 o = cellOrigin(int(i) % m_info.width, int(i) / m_info.width, ts);
    add(texture, Rect(float(r.x), float(r.y), float(r.width), float(r.height)),
        AffineTransform::translation(o.x, o.y), color, false, false);
  }
  for (auto& entry : batches) {
    Batch& b = entry.second;
    canvas->drawAbutting(entry.first, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                         int(b.indices.size()), BlendMode::kNormal);
  }
}

}  // namespace tilemap
}  // namespace engine
