// Feeds the layout reader arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initializer runs once, so the silent log sink is installed for the first input and
  // stays for the rest.
  static bool quiet = (engine::log::SetSink([](const engine::log::Line&) {}), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::ui::LayoutReader::widgetFromText(text, "fuzz/Export/Layer.json");
  // Widgets and animations of one input must not pile up over the run or reach the next.
  engine::AutoreleasePool::getInstance()->clear();
  engine::ui::LayoutAnimations::getInstance()->clear();
  return 0;
}
