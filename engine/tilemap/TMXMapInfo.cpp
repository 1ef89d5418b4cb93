/*
 * Turns the XML text of a tile map into a TMXMapInfo, or into null plus one log line. LoadTMXFile
 * fetches the text and hands it to ParseTMX, which lets a Reader walk the document: map attributes
 * first, then tile sets, then the layer elements in document order, descending into groups. The
 * Reader's methods share the map being built, the first failure reason and a running layer number,
 * and a failure anywhere drops the whole map. Cell numbers are split into a plain gid and its flip
 * flags on the way in. The gid lookups at the top level serve the finished data and mask the flags
 * again, so they take either form.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <rapidxml/rapidxml.hpp>

#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace tilemap {

namespace {

using XmlNode = rapidxml::xml_node<char>;
using XmlDocument = rapidxml::xml_document<char>;

// A map bigger than this is a broken or hostile file, not a stage.
constexpr long long kMaxCells = 1 << 22;
// Upper limit, 16384, for tile sizes, spacing and margin, and in both directions for a tile
// offset.
constexpr int kMaxPixels = 1 << 14;

struct Failure {
  std::string reason;
};

// The parse keeps the first reason it fails for; that reason makes the one log line.
class Reader {
 public:
  explicit Reader(std::string mapPath) : m_mapPath(std::move(mapPath)) {}

  // Meant for one call per Reader, since m_reason and m_order are not reset. The text must be
  // writable and end in a zero, because the parser works in place.
  std::unique_ptr<TMXMapInfo> read(char* text);
  const std::string& reason() const { return m_reason; }

 private:
  // Returns false so that a caller can record the reason and leave in one statement. An outer
  // method may call it again with a vaguer text; the earlier one stays.
  bool fail(const std::string& why) {
    if (m_reason.empty()) m_reason = why;
    return false;
  }
  bool readTileset(const XmlNode* node, const std::string& baseFile, TMXTilesetInfo* set);
  bool readTilesetBody(const XmlNode* node, const std::string& baseFile, TMXTilesetInfo* set);
  bool readCommon(const XmlNode* node, const struct Inherited& up, const char* what, TMXLayerCommon* out);
  bool readLayer(const XmlNode* node, const struct Inherited& up);
  bool readImageLayer(const XmlNode* node, const struct Inherited& up);
  bool readObjectGroup(const XmlNode* node, const struct Inherited& up);
  bool readChildren(const XmlNode* parent, const struct Inherited& up);
  bool readData(const XmlNode* data, TMXLayerInfo* layer);

  std::string m_mapPath;
  std::string m_reason;
  // Borrowed from the unique_ptr inside read(), so it is valid only while read() runs.
  TMXMapInfo* m_map = nullptr;
  // Next drawing number. Tile layers, image layers and object groups draw from the same counter,
  // which keeps their document order known although they end up in three separate lists.
  int m_order = 0;
};

// What a layer inside <group> takes from its groups.
struct Inherited {
  // The defaults are neutral, so top-level layers, read with a plain Inherited(), keep their own
  // values.
  bool visible = true;
  float opacity = 1.0f;
  float offsetX = 0;
  float offsetY = 0;
};

const char* Attribute(const XmlNode* node, const char* name) {
  const rapidxml::xml_attribute<char>* a = node->first_attribute(name);
  return a ? a->value() : nullptr;
}

// Succeeds only if the number reaches the end of the text, so "12px" fails, as does a value too
// big for long long. On failure *out is untouched.
bool ParseIntText(const char* text, long long* out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

// Same contract as ParseIntText. The finite check turns away "nan", "inf" and numbers such as
// 1e999 that strtod turns into infinity.
bool ParseFloatText(const char* text, float* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

// Optional integer attribute in [lo, hi]; absent keeps *out.
bool IntAttribute(const XmlNode* node, const char* name, int* out, long long lo, long long hi) {
  // An absent attribute counts as success, so a caller that requires one has to test the value
  // afterwards, as read() does with the map size.
  const char* text = Attribute(node, name);
  if (!text) return true;
  long long v = 0;
  if (!ParseIntText(text, &v) || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

bool FloatAttribute(const XmlNode* node, const char* name, float* out) {
  const char* text = Attribute(node, name);
  return !text || ParseFloatText(text, out);
}

// Only the exact text "0" hides a layer; an absent attribute means visible.
bool VisibleAttribute(const XmlNode* node) {
  const char* text = Attribute(node, "visible");
  return !text || std::strcmp(text, "0") != 0;
}

// base file's folder + relative name, with "." and "name/.." steps folded away.
std::string ResolvePath(const std::string& baseFile, const std::string& name) {
  // The name is appended directly to what folderOf returns, so that has to end in a slash unless
  // it is empty. With the folder "maps/a/", the name "../tiles/./grass.tsx" gives
  // "maps/tiles/grass.tsx". A name starting with a slash ignores the base.
  std::string joined = (!name.empty() && name[0] == '/') ? name : FileUtils::folderOf(baseFile) + name;
  bool absolute = !joined.empty() && joined[0] == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  // The condition allows start == size so that the piece after a final slash is still visited; it
  // is empty and adds nothing. The last piece sets slash to size, start becomes size + 1 and the
  // loop ends.
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(start, slash - start);
    if (part == "..") {
      // A ".." removes the folder before it. With none left to remove, a relative path keeps the
      // step, so "../../x" stays intact, while an absolute path drops it because nothing lies
      // above the root.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

std::string NumberText(double v) {
  char buf[40];
  // Whole numbers are written without a decimal point or exponent: 224.0 gives "224", 10.5 gives
  // "10.5". The bound keeps the cast within long long, and it is tested first for that reason.
  if (std::fabs(v) < 1e15 && v == std::floor(v)) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  } else {
    std::snprintf(buf, sizeof buf, "%.9g", v);
  }
  return buf;
}

// Adds to whatever *out already holds. A repeated name overwrites the earlier value, and a
// property without a name is skipped.
void ReadProperties(const XmlNode* owner, PropertyMap* out) {
  for (const XmlNode* props = owner->first_node("properties"); props;
       props = props->next_sibling("properties")) {
    for (const XmlNode* p = props->first_node("property"); p; p = p->next_sibling("property")) {
      const char* name = Attribute(p, "name");
      if (!name) continue;
      const char* value = Attribute(p, "value");
      // Multi-line texts are saved as the element's content instead of a value attribute.
      (*out)[name] = value ? value : p->value();
    }
  }
}

// Appends the decoded bytes to *out and skips white space, since the data is usually indented in
// the file. It does not check the length; readData compares the byte count with the layer's size.
bool DecodeBase64(const char* text, std::string* out) {
  // Maps a character to its 6-bit value, -1 for characters outside the alphabet. Built once, on
  // the first call.
  static const auto kTable = [] {
    std::vector<int> t(256, -1);
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(abc[i])] = i;
    return t;
  }();
  unsigned int acc = 0;
  int bits = 0;
  int pad = 0;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++pad;
      continue;
    }
    if (pad || kTable[c] < 0) return false;  // data after padding, or not base64
    // Bits collect at the low end of acc, and a byte is taken from the top of the unused ones as
    // soon as eight are there. "QUI=" brings 18 bits: two bytes, "A" and "B", and 2 left-over bits
    // that are dropped. Old bits shifted out at the top do no harm, as acc is unsigned and they
    // were already written.
    acc = (acc << 6) | static_cast<unsigned int>(kTable[c]);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return pad <= 2;
}

// Inflates zlib or gzip data that must come out exactly `expected` bytes long.
bool Inflate(const std::string& in, bool gzip, size_t expected, std::string* out) {
  z_stream zs;
  // Zeroed allocator fields make zlib use its own default allocation, and inflateInit2 reads them,
  // so this comes first.
  std::memset(&zs, 0, sizeof zs);
  // Adding 16 to the window bits makes zlib expect a gzip header instead of a zlib one; the wrong
  // wrapper then fails in inflate.
  if (inflateInit2(&zs, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return false;
  out->assign(expected + 1, '\0');  // one spare byte tells an overlong stream apart
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(&(*out)[0]);
  zs.avail_out = static_cast<uInt>(out->size());
  // Z_FINISH asks for the whole stream in one call. A stream that is cut short, or too long even
  // for the spare byte, does not reach Z_STREAM_END; one exactly a byte too long does, and the
  // count below catches it.
  int rc = inflate(&zs, Z_FINISH);
  size_t produced = out->size() - zs.avail_out;
  // Has to run before the return that follows, or zlib's internal state would leak on bad data.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || produced != expected) return false;
  out->resize(expected);
  return true;
}

// The only place that fills gids and flags, so the two lists stay the same length and share the
// cell index.
void StoreGid(TMXLayerInfo* layer, uint32_t raw) {
  layer->gids.push_back(raw & ~kFlipMask);
  layer->flags.push_back(raw & kFlipMask);
}

// Reads decimal numbers separated by commas, with white space around them. A trailing comma is
// accepted; an empty field (",,"), a sign, or two numbers with only a space between them are
// refused. Too few cells is not an error here: readData checks the final count.
bool ParseCsv(const char* text, size_t cells, TMXLayerInfo* layer) {
  const char* p = text;
  while (true) {
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    if (*p == '\0') break;
    if (*p < '0' || *p > '9') return false;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
      v = v * 10 + static_cast<unsigned>(*p - '0');
      // Tested after each digit, so v stays far below the range of unsigned long long however many
      // digits follow.
      if (v > 0xFFFFFFFFull) return false;
      ++p;
    }
    if (layer->gids.size() >= cells) return false;  // more cells than the layer has
    StoreGid(layer, static_cast<uint32_t>(v));
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    if (*p == ',') {
      ++p;
    } else if (*p != '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

// A tile count of zero or less means unknown, and the set then has no upper end. With firstGid 101
// and 16 tiles, 101 to 116 are inside.
bool TMXTilesetInfo::contains(uint32_t gid) const {
  gid &= ~kFlipMask;
  if (gid < firstGid) return false;
  return tileCount <= 0 || gid - firstGid < static_cast<uint32_t>(tileCount);
}

// The gid must not be below firstGid, or the unsigned subtraction wraps; contains() tells. The
// rect is not compared with the image size here.
TMXIntRect TMXTilesetInfo::rectForGid(uint32_t gid) const {
  uint32_t local = (gid & ~kFlipMask) - firstGid;
  int cols = columns;
  // Without a stated column count it follows from the image. The last column has no spacing behind
  // it, hence the added spacing: margin 1, spacing 2, 32-pixel tiles and a 136-pixel image give
  // (136 - 2 + 2) / 34 = 4 columns. Local tile 5 is then column 1, row 1, at x = y = 1 + 34 = 35.
  if (cols <= 0) cols = (imageWidth - 2 * margin + spacing) / std::max(1, tileWidth + spacing);
  cols = std::max(1, cols);
  TMXIntRect r;
  r.x = margin + static_cast<int>(local % static_cast<uint32_t>(cols)) * (tileWidth + spacing);
  r.y = margin + static_cast<int>(local / static_cast<uint32_t>(cols)) * (tileHeight + spacing);
  r.width = tileWidth;
  r.height = tileHeight;
  return r;
}

// Takes the last set starting at or below gid, which relies on sets being in ascending firstGid
// order; read() enforces that. If the gid lies past that set's end the result is -1: with sets at
// 1 (16 tiles) and 101, gid 50 picks the first set, and 49 is not below 16.
int TilesetIndexForGid(const std::vector<TMXTilesetInfo>& sets, uint32_t gid) {
  gid &= ~kFlipMask;
  if (gid == 0) return -1;
  int found = -1;
  for (size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].firstGid <= gid) found = int(i);
  }
  return found >= 0 && sets[size_t(found)].contains(gid) ? found : -1;
}

// The pointer goes into the tilesets vector and is good only as long as that vector is neither
// changed nor destroyed.
const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
  const int i = TilesetIndexForGid(tilesets, gid);
  return i < 0 ? nullptr : &tilesets[size_t(i)];
}

std::unique_ptr<TMXMapInfo> Reader::read(char* text) {
  XmlDocument doc;
  try {
    // rapidxml writes terminators into the text and its nodes point into it, so the buffer must
    // outlive doc. Whatever the map keeps is copied into strings.
    doc.parse<rapidxml::parse_default>(text);
  } catch (const rapidxml::parse_error& e) {
    fail(std::string("XML error: ") + e.what());
    return nullptr;
  }
  const XmlNode* root = doc.first_node("map");
  // The comma expression records the reason, then yields the null to return, because fail() itself
  // gives a bool.
  if (!root) return fail("no <map> element"), nullptr;

  auto map = std::make_unique<TMXMapInfo>();
  m_map = map.get();
  map->path = m_mapPath;
  const char* orientation = Attribute(root, "orientation");
  if (!orientation || std::strcmp(orientation, "orthogonal") != 0)
    return fail("not an orthogonal map"), nullptr;
  const char* infinite = Attribute(root, "infinite");
  if (infinite && std::strcmp(infinite, "0") != 0) return fail("infinite maps are not supported"), nullptr;
  if (!IntAttribute(root, "width", &map->width, 1, kMaxCells) ||
      !IntAttribute(root, "height", &map->height, 1, kMaxCells) ||
      !IntAttribute(root, "tilewidth", &map->tileWidth, 1, kMaxPixels) ||
      !IntAttribute(root, "tileheight", &map->tileHeight, 1, kMaxPixels)) {
    return fail("bad map size"), nullptr;
  }
  // Catches attributes that were absent and so passed the range check. The product is taken in
  // long long: two sides of 4194304 each pass alone but would overflow an int when multiplied.
  if (map->width <= 0 || map->height <= 0 || map->tileWidth <= 0 || map->tileHeight <= 0 ||
      static_cast<long long>(map->width) * map->height > kMaxCells) {
    return fail("bad map size"), nullptr;
  }
  ReadProperties(root, &map->properties);

  for (const XmlNode* ts = root->first_node("tileset"); ts; ts = ts->next_sibling("tileset")) {
    TMXTilesetInfo set;
    if (!readTileset(ts, m_mapPath, &set)) return nullptr;
    map->tilesets.push_back(set);
  }
  // Strictly rising firstGid values also rule out duplicates. TilesetIndexForGid depends on this
  // order.
  for (size_t i = 1; i < map->tilesets.size(); ++i) {
    if (map->tilesets[i].firstGid <= map->tilesets[i - 1].firstGid)
      return fail("tile sets out of order"), nullptr;
  }
  // Comes after the map size is known, since readObjectGroup needs the map's height to turn y
  // around.
  if (!readChildren(root, Inherited())) return nullptr;
  return map;
}

bool Reader::readChildren(const XmlNode* parent, const Inherited& up) {
  for (const XmlNode* n = parent->first_node(); n; n = n->next_sibling()) {
    // White space and text between elements also show up as nodes. Elements with other names, such
    // as the tile sets and properties read() already took, fall through below with ok still true.
    if (n->type() != rapidxml::node_element) continue;
    const char* name = n->name();
    bool ok = true;
    if (std::strcmp(name, "layer") == 0) {
      ok = readLayer(n, up);
    } else if (std::strcmp(name, "imagelayer") == 0) {
      ok = readImageLayer(n, up);
    } else if (std::strcmp(name, "objectgroup") == 0) {
      ok = readObjectGroup(n, up);
    } else if (std::strcmp(name, "group") == 0) {
      // Only a carrier for readCommon, which has already merged the outer group's values into it;
      // inner therefore holds totals for any depth of nesting. The group's name and properties are
      // not passed on to its layers.
      TMXLayerCommon group;
      ok = readCommon(n, up, "group", &group);
      --m_order;  // a group is not drawn by itself
      Inherited inner;
      inner.visible = group.visible;
      inner.opacity = group.opacity;
      inner.offsetX = group.offsetX;
      inner.offsetY = group.offsetY;
      ok = ok && readChildren(n, inner);
    }
    if (!ok) return false;
  }
  return true;
}

bool Reader::readTileset(const XmlNode* node, const std::string& baseFile, TMXTilesetInfo* set) {
  // The firstgid is taken from the map's own element even when the rest sits in an external file,
  // because it depends on the map using the set. It defaults to 1.
  int firstGid = 1;
  if (!IntAttribute(node, "firstgid", &firstGid, 1, 0x0FFFFFFF)) return fail("bad tile set firstgid");
  set->firstGid = static_cast<uint32_t>(firstGid);
  const char* source = Attribute(node, "source");
  if (!source) return readTilesetBody(node, baseFile, set);

  std::string tsxPath = ResolvePath(baseFile, source);
  std::string tsxText;
  if (!FileUtils::getInstance()->getFileData(tsxPath, &tsxText)) return fail("missing tile set " + tsxPath);
  // Declared before doc so that it is destroyed after it; the nodes point into this buffer.
  std::vector<char> buffer(tsxText.begin(), tsxText.end());
  buffer.push_back('\0');
  XmlDocument doc;
  try {
    doc.parse<rapidxml::parse_default>(buffer.data());
  } catch (const rapidxml::parse_error& e) {
    return fail(tsxPath + ": XML error: " + e.what());
  }
  const XmlNode* root = doc.first_node("tileset");
  if (!root) return fail(tsxPath + ": no <tileset> element");
  // The external file's path becomes the base, so its image is looked up relative to that file and
  // not to the map. A source attribute on this inner element is not followed.
  return readTilesetBody(root, tsxPath, set);
}

bool Reader::readTilesetBody(const XmlNode* node, const std::string& baseFile, TMXTilesetInfo* set) {
  const char* name = Attribute(node, "name");
  set->name = name ? name : "";
  if (!IntAttribute(node, "tilewidth", &set->tileWidth, 1, kMaxPixels) ||
      !IntAttribute(node, "tileheight", &set->tileHeight, 1, kMaxPixels) ||
      !IntAttribute(node, "spacing", &set->spacing, 0, kMaxPixels) ||
      !IntAttribute(node, "margin", &set->margin, 0, kMaxPixels) ||
      !IntAttribute(node, "tilecount", &set->tileCount, 0, kMaxCells) ||
      !IntAttribute(node, "columns", &set->columns, 0, kMaxCells)) {
    return fail("bad tile set attribute");
  }
  // Needed because an absent tile size passes IntAttribute.
  if (set->tileWidth <= 0 || set->tileHeight <= 0) return fail("tile set without tile size");
  if (const XmlNode* offset = node->first_node("tileoffset")) {
    if (!IntAttribute(offset, "x", &set->offsetX, -kMaxPixels, kMaxPixels) ||
        !IntAttribute(offset, "y", &set->offsetY, -kMaxPixels, kMaxPixels)) {
      return fail("bad tile offset");
    }
  }
  // Looks only at direct children, so a set that stores a separate picture inside each tile
  // element is refused.
  const XmlNode* image = node->first_node("image");
  if (!image || !Attribute(image, "source")) return fail("tile set " + set->name + " has no image");
  set->imagePath = ResolvePath(baseFile, Attribute(image, "source"));
  if (!IntAttribute(image, "width", &set->imageWidth, 0, 1 << 20) ||
      !IntAttribute(image, "height", &set->imageHeight, 0, 1 << 20)) {
    return fail("bad tile set image size");
  }
  return true;
}

// Reads what all layer kinds and groups have in common and merges it with the enclosing groups: a
// hidden group hides its content, opacities multiply (0.5 in a 0.5 group gives 0.25) and offsets
// add up. The order number is taken only on success.
bool Reader::readCommon(const XmlNode* node, const Inherited& up, const char* what, TMXLayerCommon* out) {
  const char* name = Attribute(node, "name");
  out->name = name ? name : "";
  float opacity = 1.0f;
  if (!FloatAttribute(node, "opacity", &opacity) || !FloatAttribute(node, "offsetx", &out->offsetX) ||
      !FloatAttribute(node, "offsety", &out->offsetY)) {
    return fail(std::string("bad attribute on ") + what + " " + out->name);
  }
  out->visible = up.visible && VisibleAttribute(node);
  out->opacity = up.opacity * opacity;
  out->offsetX += up.offsetX;
  out->offsetY += up.offsetY;
  ReadProperties(node, &out->properties);
  out->order = m_order++;
  return true;
}

bool Reader::readLayer(const XmlNode* node, const Inherited& up) {
  TMXLayerInfo layer;
  if (!readCommon(node, up, "layer", &layer)) return false;
  if (!IntAttribute(node, "width", &layer.width, 1, kMaxCells) ||
      !IntAttribute(node, "height", &layer.height, 1, kMaxCells) || layer.width <= 0 || layer.height <= 0 ||
      static_cast<long long>(layer.width) * layer.height > kMaxCells) {
    return fail("bad size of layer " + layer.name);
  }
  const XmlNode* data = node->first_node("data");
  if (!data) return fail("layer " + layer.name + " has no data");
  // readData gives no reasons of its own, so the layer's name is added here.
  if (!readData(data, &layer)) return fail("bad data in layer " + layer.name);
  m_map->layers.push_back(std::move(layer));
  return true;
}

// Fills gids and flags from one of the supported encodings and succeeds only with exactly width *
// height cells. The caller has already limited that product, so cells * 4 is at most 16 MiB and
// fits zlib's 32-bit counters.
bool Reader::readData(const XmlNode* data, TMXLayerInfo* layer) {
  if (data->first_node("chunk")) return false;  // chunks belong to infinite maps
  const size_t cells = static_cast<size_t>(layer->width) * static_cast<size_t>(layer->height);
  layer->gids.reserve(cells);
  layer->flags.reserve(cells);
  const char* encoding = Attribute(data, "encoding");
  const char* compression = Attribute(data, "compression");

  if (!encoding) {
    // The old XML form: one <tile gid=".."/> per cell.
    if (compression) return false;
    for (const XmlNode* t = data->first_node("tile"); t; t = t->next_sibling("tile")) {
      long long gid = 0;
      // A tile element without a gid stands for an empty cell and is stored as 0, keeping later
      // cells in place.
      const char* text = Attribute(t, "gid");
      if (text && (!ParseIntText(text, &gid) || gid < 0 || gid > 0xFFFFFFFFll)) return false;
      if (layer->gids.size() >= cells) return false;
      StoreGid(layer, static_cast<uint32_t>(gid));
    }
  } else if (std::strcmp(encoding, "csv") == 0) {
    if (compression || !ParseCsv(data->value(), cells, layer)) return false;
  } else if (std::strcmp(encoding, "base64") == 0) {
    std::string bytes;
    if (!DecodeBase64(data->value(), &bytes)) return false;
    const size_t expected = cells * 4;
    if (compression) {
      const bool gzip = std::strcmp(compression, "gzip") == 0;
      if (!gzip && std::strcmp(compression, "zlib") != 0) return false;  // zstd and anything newer
      std::string raw;
      if (!Inflate(bytes, gzip, expected, &raw)) return false;
      bytes.swap(raw);
    }
    // Decides for uncompressed data; inflated data already has this length.
    if (bytes.size() != expected) return false;
    for (size_t i = 0; i < cells; ++i) {
      // Four bytes per cell, lowest first, put together by hand so the result does not depend on
      // the machine's byte order. The bytes 5, 1, 0, 0 give 5 + 256 = 261.
      const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 4;
      StoreGid(layer, static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
  } else {
    return false;
  }
  // The branches above stop at too many cells; this catches too few.
  return layer->gids.size() == cells;
}

bool Reader::readImageLayer(const XmlNode* node, const Inherited& up) {
  TMXImageLayerInfo layer;
  if (!readCommon(node, up, "image layer", &layer)) return false;
  // An image layer without an image element, or with an empty source, is still accepted and keeps
  // its place in the order; its imagePath is simply not set.
  if (const XmlNode* image = node->first_node("image")) {
    const char* source = Attribute(image, "source");
    if (source && *source) layer.imagePath = ResolvePath(m_mapPath, source);
    if (!IntAttribute(image, "width", &layer.imageWidth, 0, 1 << 20) ||
        !IntAttribute(image, "height", &layer.imageHeight, 0, 1 << 20)) {
      return fail("bad image size on image layer " + layer.name);
    }
  }
  m_map->imageLayers.push_back(std::move(layer));
  return true;
}

bool Reader::readObjectGroup(const XmlNode* node, const Inherited& up) {
  TMXObjectGroupInfo group;
  if (!readCommon(node, up, "object group", &group)) return false;
  // Map height in pixels, the line from which y is measured upward below.
  const double mapHeight = static_cast<double>(m_map->height) * m_map->tileHeight;

  for (const XmlNode* o = node->first_node("object"); o; o = o->next_sibling("object")) {
    PropertyMap object;
    ReadProperties(o, &object);
    // Attributes win over properties of the same name: the position must stay the object's own.
    for (const rapidxml::xml_attribute<char>* a = o->first_attribute(); a; a = a->next_attribute()) {
      object[a->name()] = a->value();
    }
    // The point list is kept as the text in the file. A shape without points still gets an empty
    // entry, and if both shapes are there the polygon's wins.
    for (const char* shape : {"polyline", "polygon"}) {
      if (const XmlNode* s = o->first_node(shape)) {
        const char* points = Attribute(s, "points");
        object["points"] = points ? points : "";
      }
    }
    // x is parsed only to reject bad text; the stored x keeps its original wording.
    float x = 0, y = 0, height = 0;
    if (!FloatAttribute(o, "x", &x) || !FloatAttribute(o, "y", &y) || !FloatAttribute(o, "height", &height)) {
      return fail("bad position of an object in group " + group.name);
    }
    // Tiled gives a rectangle's top-left corner with y down, a tile object's bottom-left corner.
    double bottom = Attribute(o, "gid") ? y : static_cast<double>(y) + height;
    // Without an x attribute the entry may hold a custom property called x, so it is replaced by
    // "0".
    object["x"] = Attribute(o, "x") ? object["x"] : "0";
    // Stores the bottom edge with y up. On a map 10 rows of 32 pixels high, a rectangle at y 64
    // with height 32 has its bottom at 96 and gets 320 - 96 = 224; a tile object at y 96 gets 224
    // too.
    object["y"] = NumberText(mapHeight - bottom);
    group.objects.push_back(std::move(object));
  }
  m_map->objectGroups.push_back(std::move(group));
  return true;
}

std::unique_ptr<TMXMapInfo> ParseTMX(const std::string& text, const std::string& mapPath) {
  // A private, zero-terminated copy, because the parser changes the text and the caller's string
  // is const.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  Reader reader(mapPath);
  std::unique_ptr<TMXMapInfo> map = reader.read(buffer.data());
  if (!map) engine::log::EngineLog("TMX map %s not loaded: %s", mapPath.c_str(), reader.reason().c_str());
  return map;
}

std::unique_ptr<TMXMapInfo> LoadTMXFile(const std::string& path) {
  std::string text;
  if (!FileUtils::getInstance()->getFileData(path, &text)) {
    // Logged here because ParseTMX, which reports the other failures, is not reached.
    engine::log::EngineLog("TMX map %s not loaded: cannot read the file", path.c_str());
    return nullptr;
  }
  return ParseTMX(text, path);
}

}  // namespace tilemap
}  // namespace engine
