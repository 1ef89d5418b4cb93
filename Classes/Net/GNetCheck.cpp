/*
 * Holds the tests that received data must pass before use, plus small helpers for coordinates and
 * server addresses. The two content checks return false with a reason, which the caller may
 * decline by passing a null why, and both leave the caller's bytes unchanged.
 */
#include "Classes/Net/GNetCheck.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <rapidxml/rapidxml.hpp>

#include "core/gmGameWorld.h"
#include "core/gmPathCheck.h"
#include "core/gmSetting.h"
#include "engine/render/Image.h"

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

unsigned int ReadBigEndian32(const unsigned char* p) {
  // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a
  // signed int.
  return (unsigned int)p[0] << 24 | (unsigned int)p[1] << 16 | (unsigned int)p[2] << 8 | p[3];
}

}  // namespace

GNetCheck::String GNetCheck::BodyText(const std::vector<char>& body) {
  if (body.empty()) return String();
  const void* zero = std::memchr(body.data(), 0, body.size());
  size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - body.data()) : body.size();
  if (n > static_cast<size_t>(String::kMaxLength)) n = static_cast<size_t>(String::kMaxLength);
  return String(body.data(), static_cast<int>(n));
}

bool GNetCheck::IsPackageIdentifier(const String& identifier) {
  if (identifier.empty() || identifier.length() > kMaxPackageIdentifier) return false;
  for (int i = 0; i < identifier.length(); ++i) {
    char c = identifier[i];
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  // The character test alone lets ".." through, so the name must also pass the path check.
  return gm::IsSafeRelativePath(identifier.c_str());
}

bool GNetCheck::IsSettingDocument(const char* data, size_t size, String* why) {
  // The loader parses in place, so the check parses a terminated copy of its own.
  if (!data) size = 0;
  std::vector<char> text(data, data + size);
  // The parser reads until a zero byte, which a received body need not contain.
  text.push_back('\0');
  char* start = gm::SkipUtf8Bom(text.data(), static_cast<int>(size));
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(start);
  } catch (const rapidxml::parse_error& e) {
    if (why) *why = String::Format("not a settings document (%s)", e.what());
    return false;
  } catch (const std::exception& e) {
    if (why) *why = String::Format("not a settings document (%s)", e.what());
    return false;
  }
  return true;
}

bool GNetCheck::IsPngImage(const char* data, size_t size, String* why) {
  // Signature, then the IHDR chunk: length 13, type, width, height.
  if (!data || size < 8 + 8 + 13 || std::memcmp(data, kPngSignature, 8) != 0) {
    if (why) *why = "not a PNG image";
    return false;
  }
  const unsigned char* header = reinterpret_cast<const unsigned char*>(data) + 8;
  unsigned int width = ReadBigEndian32(header + 8);
  unsigned int height = ReadBigEndian32(header + 12);
  // The declared size is tested before decoding, so an oversized image never reaches the decoder:
  // 1024 a side passes, 1025 is refused.
  if (std::memcmp(header + 4, "IHDR", 4) != 0 || width == 0 || height == 0 || width > kMaxIconSide ||
      height > kMaxIconSide) {
    if (why) *why = "not a PNG image of a usable size";
    return false;
  }
  engine::Image image;
  if (!image.initWithImageData(reinterpret_cast<const unsigned char*>(data), size)) {
    if (why) *why = "PNG image does not decode";
    return false;
  }
  return true;
}

// Converting NaN or an out-of-range double to int is undefined, so those cases are answered before
// the cast; -3.7 gives -3.
int GNetCheck::TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

GNetCheck::String GNetCheck::BaseAddress(const String& address) {
  if (address.empty() || address.endsWith("/")) return address;
  return address + "/";
}

GNetCheck::String GNetCheck::ServerAddress(const char* worldKey) {
  gm::GameWorld* world = gm::GameWorld::Instance();
  return world ? BaseAddress(world->GetSetting().GetValue(String(worldKey), String())) : String();
}
