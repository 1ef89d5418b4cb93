#pragma once
// What the network services check before anything from a server is used: answer bodies, package
// identifiers (they become file names and store links), settings documents and icon images.

#include <cstddef>
#include <vector>

#include "core/gmString.h"

class GNetCheck {
 public:
  typedef gm::TStringBase<char> String;

  // Longest package identifier we take.
  static constexpr int kMaxPackageIdentifier = 100;
  // Largest side of an icon we decode.
  static constexpr int kMaxIconSide = 1024;

  // The body as text up to its first zero byte, never past its end.
  static String BodyText(const std::vector<char>& body);
  // Letters, digits, underscores and dots, 1 to 100 of them, and a plain relative name.
  static bool IsPackageIdentifier(const String& identifier);
  // True when the settings loader would take the bytes as a well-formed document (read up to the
  // first zero byte, as the loader reads the file). On false, why says what was wrong.
  static bool IsSettingDocument(const char* data, size_t size, String* why);
  // True for a PNG of at most kMaxIconSide a side that decodes.
  static bool IsPngImage(const char* data, size_t size, String* why);
  // A coordinate truncated toward zero, clamped to the int range first (NaN gives 0).
  static int TruncateToInt(double value);
  // A base address with the "/" that the request paths follow; empty stays empty.
  static String BaseAddress(const String& address);
  // The base address held by that world setting; empty without a world or a value.
  static String ServerAddress(const char* worldKey);
};
