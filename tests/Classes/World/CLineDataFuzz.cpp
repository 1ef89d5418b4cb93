// Spawn lines come from whatever properties a map author typed into Tiled. The input is objects of
// "key=value" lines, objects separated by a line "---"; the first byte picks how many frames the
// spawner then runs over them. No input may crash, and the spawn rules must hold for every line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/World/CFactory.h"
#include "Classes/World/CLineData.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CSpriteObjectLines.h"
#include "engine/log/Log.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace {

const size_t kMaxObjects = 64;

std::vector<engine::tilemap::PropertyMap> ReadObjects(const std::string& text) {
  std::vector<engine::tilemap::PropertyMap> objects(1);
  size_t start = 0;
  while (start <= text.size() && objects.size() <= kMaxObjects) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line == "---") {
      objects.emplace_back();
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    objects.back()[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return objects;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every bad step and failed dialog logs; millions of lines would only slow the run down.
  engine::log::SetSink([](const engine::log::Line&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int frames = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  CSpriteObjectLines* lines = TSingleton<CSpriteObjectLines>::Instance();
  CSpriteEngineCenter::clear();

  engine::tilemap::TMXObjectGroupInfo info;
  info.objects = ReadObjects(text);
  engine::tilemap::TMXObjectGroup group(info);
  if (lines->LoadMonsterMap_TileObjects(&group) != 1) std::abort();
  const int listed = lines->getLineCount() + lines->getOneShotLineCount();
  if (listed > static_cast<int>(info.objects.size())) std::abort();

  CSpriteEngineCenter centre(nullptr);
  for (int i = 0; i < frames; ++i) centre.update(33.0f);
  if (CSpriteEngineCenter::iFrame != frames) std::abort();

  for (int i = 0; i < lines->getLineCount(); ++i) {
    const CLineData* line = lines->getLine(i);
    if (!line->isRepeating()) std::abort();
    // A repeating line never outgrows its number, and a step of 0 or below never fires.
    if (line->nBornNum > (line->B_nNum > 0 ? line->B_nNum : 0)) std::abort();
    if (line->B_nTimeStep <= 0 && line->nBornNum != 0) std::abort();
    if (line->rect.x != static_cast<float>(line->x) || line->rect.height != static_cast<float>(line->height))
      std::abort();
  }
  for (int i = 0; i < lines->getOneShotLineCount(); ++i) {
    const CLineData* line = lines->getOneShotLine(i);
    if (!line->isOneShot() || line->nBornNum > 1) std::abort();
    // Tried on the first spawn frame at or after its start, if the run got there.
    const bool tried = frames > 0 && line->B_nStartTime < frames;
    if (line->bOneShotDone != (tried ? 1 : 0)) std::abort();
  }

  for (int kind = 0; kind <= 14; ++kind) {
    CSpriteObjectLines::LineArray& found = lines->getJobLineData(kind, 0);
    for (int i = 0; i < found.count(); ++i) {
      if (found[i]->A_nType != kind || found[i]->A_nJob != 0) std::abort();
    }
    lines->getAllWaitedSpriteAmountInAllLineData(kind, 0);
  }
  lines->findTransLineDataToMap(gm::TStringBase<char>("map"));

  CSpriteEngineCenter::clear();
  if (lines->getLineCount() != 0 || lines->getOneShotLineCount() != 0 || CSpriteEngineCenter::iFrame != 0)
    std::abort();
  // What no list holds (effect sprites, bullets, the hero) goes with the factory, as at game end, so
  // that memory stays flat over a long run.
  TSingleton<CFactory>::Instance()->destroy();
  if (!CFactory::ms_localSpriteGather.empty() || !CFactory::ms_globalSpriteGather.empty() ||
      !CFactory::entitygather.empty() || !CSpriteEngineCenter::globaleffect.empty())
    std::abort();
  return 0;
}
