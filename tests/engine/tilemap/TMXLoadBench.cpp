// Loading a stage-sized map: 300 x 12 tiles, four tile layers (zlib, gzip, csv, zlib) and 200
// objects with a handful of properties each.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

constexpr int kWidth = 300, kHeight = 12, kObjects = 200;

// Each char is cast to uint8_t before widening. Where char is signed, a byte such as 0xFF would
// otherwise become 0xFFFFFFFF and overwrite the bits of its neighbours.
std::string Base64(const std::string& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
    if (i + 2 < in.size()) v |= uint8_t(in[i + 2]);
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? abc[v & 63] : '=';
  }
  return out;
}

// Compresses the whole string in one deflate call. Adding 16 to the window bits makes zlib write a
// gzip wrapper instead of its own.
std::string Compressed(const std::string& raw, bool gzip) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
               Z_DEFAULT_STRATEGY);
  // The bound is asked for after deflateInit2 because it depends on the stream's settings. A
  // buffer this large lets a single Z_FINISH call complete.
  std::string out(deflateBound(&zs, uLong(raw.size())) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  zs.avail_in = uInt(raw.size());
  zs.next_out = reinterpret_cast<Bytef*>(&out[0]);
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  // Cuts the unused tail of the buffer; total_out is the number of bytes written.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// A 4 x 2 tile set of 16-pixel tiles, written once beside the other temporary files.
std::string TilesetImage() {
  // The static initialiser writes the picture on the first call, and later calls just return its
  // path.
  static const std::string path = [] {
    engine::Image image(64, 32);
    for (size_t i = 0; i < image.pixels().size(); ++i) image.pixels()[i] = uint8_t(i * 37);
    const std::string file = "/tmp/tolvane-bench-tiles.png";
    image.saveToPNG(file);
    return file;
  }();
  return path;
}

std::string StageMap() {
  std::vector<uint32_t> gids(size_t(kWidth) * kHeight);
  // 7 and 9 share no factor, so a row cycles through all of 0 to 8 and about one cell in nine is
  // empty. The row number shifts the pattern: cell 300, the first of row 1, gets (2100 + 1) % 9 =
  // 4, not 3.
  for (size_t i = 0; i < gids.size(); ++i) gids[i] = (i * 7 + i / kWidth) % 9;  // 0 = empty
  // TMX binary layers hold four little-endian bytes per gid, so copying the memory as it stands
  // suits a little-endian host. The 3600 cells make 14400 bytes.
  std::string raw(reinterpret_cast<const char*>(gids.data()), gids.size() * 4);
  std::string csv;
  for (size_t i = 0; i < gids.size(); ++i) csv += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "");
  const std::string size =
      "width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\"";
  auto layer = [&](const std::string& name, const std::string& attributes, const std::string& data) {
    return " <layer name=\"" + name + "\" " + size + ">\n  <data " + attributes + ">\n" + data +
           "\n</data>\n </layer>\n";
  };
  std::string map =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" " + size +
      " tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n <tileset firstgid=\"1\" name=\"tiles\" "
      "tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" columns=\"4\">\n  <image source=\"" +
      TilesetImage() + "\" width=\"64\" height=\"32\"/>\n </tileset>\n";
  // All four layers carry the same gids, so they differ just in name and encoding.
  map += layer("Tile Layer 1", "encoding=\"base64\" compression=\"zlib\"", Base64(Compressed(raw, false)));
  map += layer("layer1", "encoding=\"base64\" compression=\"gzip\"", Base64(Compressed(raw, true)));
  map += layer("layer2", "encoding=\"csv\"", csv);
  map += layer("obstruct1", "encoding=\"base64\" compression=\"zlib\"", Base64(Compressed(raw, false)));
  map += " <objectgroup name=\"object\">\n";
  // Objects stand 24 pixels apart; the last starts at 199 * 24 = 4776, still inside the map's 4800
  // pixels.
  for (int i = 0; i < kObjects; ++i) {
    map += "  <object id=\"" + std::to_string(i + 1) + "\" name=\"o" + std::to_string(i) + "\" x=\"" +
           std::to_string(i * 24) +
           "\" y=\"64\" width=\"32\" height=\"32\">\n   <properties>\n"
           "    <property name=\"A_nType\" value=\"TYPE_OGRE\"/>\n    <property name=\"A_nJob\" "
           "value=\"JOB_FISH\"/>\n"
           "    <property name=\"B_nNum\" value=\"3\"/>\n    <property name=\"B_nTimeStep\" value=\"2\"/>\n"
           "    <property name=\"A_TemplateName\" value=\"Fish" +
           std::to_string(i % 5) + "\"/>\n   </properties>\n  </object>\n";
  }
  map += " </objectgroup>\n</map>\n";
  return map;
}

void BM_ReadStageMap(benchmark::State& state) {
  // Built outside the loop, so generating and compressing the map is not timed.
  const std::string text = StageMap();
  for (auto _ : state) {
    auto info = engine::tilemap::ParseTMX(text, "data/titlemap/stage.tmx");
    benchmark::DoNotOptimize(info);
  }
  // Throughput counts the bytes of the XML text, not of the unpacked layers.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadStageMap)->Unit(benchmark::kMillisecond);

// The whole node: layers, object groups and the tile-set texture (cached after the first pass).
void BM_LoadStageMapNode(benchmark::State& state) {
  const std::string text = StageMap();
  for (auto _ : state) {
    engine::tilemap::TMXTiledMap* map =
        engine::tilemap::TMXTiledMap::createWithText(text, "data/titlemap/stage.tmx");
    benchmark::DoNotOptimize(map);
    // Clearing inside the loop lets go of each pass's map, so maps do not pile up; the time
    // therefore includes tearing them down.
    engine::AutoreleasePool::getInstance()->clear();
  }
}
BENCHMARK(BM_LoadStageMapNode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
