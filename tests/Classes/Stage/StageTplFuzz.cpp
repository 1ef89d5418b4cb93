// The stage table "pack0/data/stage.tpl" comes with the package, but a broken or hostile copy must
// still never crash the reader, and whatever it reads must be a table the stage manager can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Classes/Stage/CTemplateStage.h"
#include "Classes/Stage/GStageMgr.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::log::SetSink([](const engine::log::Line&) {});
  TSingleton<GStageMgr>::Instance()->destroy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  stages->_parseStageTpl(reinterpret_cast<const char*>(data), static_cast<int>(size));
  for (const auto& entry : stages->m_mapStageTemplate) {
    const CTemplateStage* record = entry.second;
    // Every record sits under its own id, has a name, and is of a type the manager builds.
    if (!record || record->m_iID != entry.first || record->m_szName.empty()) std::abort();
    if (record->mStageType < STAGE_TYPE_PLAIN || record->mStageType > STAGE_TYPE_ARRIVALTERMINAL_TIMELIMIT)
      std::abort();
    if (stages->getStageData(entry.first) != record) std::abort();
  }
  stages->destroy();
  return 0;
}
