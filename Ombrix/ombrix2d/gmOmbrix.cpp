/*
 * Loads the skill templates before starting the managers, then passes each tick to skills before
 * widgets.
 */
#include "Ombrix/ombrix2d/gmOmbrix.h"

namespace vq {

void COmbrix::init() {
  TSingleton<CSkillTplMgr>::Instance()->load(CSkillTplMgr::kSkillFile);
  m_skillMgr.init();
  m_guiMgr.init();
}

void COmbrix::update(float dt, Rectangle& view) {
  m_skillMgr.update(dt);
  m_guiMgr.update(dt);
}

}  // namespace vq
