// Feeds the TMX reader: a whole map text, or bytes placed into the csv or base64 (raw, zlib, gzip)
// data of an otherwise good map, so that the decoders see most of the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit letters, with '=' for missing
// bytes. The single byte 0x4D gives indices 19 and 16, so "TQ==".
std::string Base64(const uint8_t* data, size_t size) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < size; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < size) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < size) v |= data[i + 2];
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < size ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < size ? abc[v & 63] : '=';
  }
  return out;
}

// The data goes in unescaped, so csv input holding '<' also exercises the XML reader.
std::string Map(int width, int height, const std::string& dataAttributes, const std::string& data) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "<map orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h +
         "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">"
         "<tileset firstgid=\"1\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" columns=\"4\">"
         "<image source=\"t.png\" width=\"64\" height=\"32\"/></tileset>"
         "<layer name=\"Tile Layer 1\" width=\"" +
         w + "\" height=\"" + h + "\"><data " + dataAttributes + ">" + data +
         "</data></layer><objectgroup name=\"object\"><object x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
         "</objectgroup></map>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs once per process; the comma yields true after the sink that drops
  // log lines is set.
  static bool quiet = (engine::log::SetSink([](const engine::log::Line&) {}), true);
  (void)quiet;
  // Three bytes pick the format, width and height; shorter input has no such header.
  if (size < 3) return 0;
  // Sizes stay within 1 to 16, so a short input can still fill a layer; a byte of 35 gives 1 + 3 =
  // 4.
  const int width = 1 + data[1] % 16, height = 1 + data[2] % 16;
  const uint8_t* rest = data + 3;
  const size_t n = size - 3;
  const std::string bytes(reinterpret_cast<const char*>(rest), n);
  std::string text;
  switch (data[0] % 5) {
    case 0:
      text = bytes;
      break;
    case 1:
      text = Map(width, height, "encoding=\"csv\"", bytes);
      break;
    case 2:
      // Encoding here keeps the base64 valid, so the input bytes reach the code behind that
      // decoder.
      text = Map(width, height, "encoding=\"base64\"", Base64(rest, n));
      break;
    case 3:
      text = Map(width, height, "encoding=\"base64\" compression=\"zlib\"", Base64(rest, n));
      break;
    default:
      text = Map(width, height, "encoding=\"base64\" compression=\"gzip\"", Base64(rest, n));
      break;
  }
  // The result is dropped: null is a normal answer to bad input, and only a crash or a sanitizer
  // report counts.
  engine::tilemap::ParseTMX(text, "fuzz/map.tmx");
  return 0;
}
