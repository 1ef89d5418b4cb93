#pragma once
// Reads our layout files (JSON, under data/Export/; docs/formats.md describes them) into widget
// trees, and registers their animations under the file's name without its folder.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class LayoutReader {
 public:
  // The root widget (autoreleased) of the file, read through the file utilities; null and one log
  // line when the file is missing or malformed.
  static Widget* widgetFromFile(const std::string& path);
  // The same from text; path names the file (for pictures, fonts and the animations' key).
  static Widget* widgetFromText(const std::string& text, const std::string& path);
  // "data/Export/MainLayer.json" -> "MainLayer.json".
  static std::string bareName(const std::string& path);
};

}  // namespace ui
}  // namespace engine
