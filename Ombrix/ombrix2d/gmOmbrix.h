#pragma once
// The root of the model and skill library: the model registry, the skill manager and the widget
// manager, stepped once per game tick.

#include "Ombrix/ombrix2d/gmModel2dMgr.h"
#include "Ombrix/ombrix2d/gmSkill.h"
#include "Ombrix/ombrix2d/ui/gmGuiMgr.h"
#include "core/gmSingleton.h"

namespace vq {

class COmbrix : public TSingleton<COmbrix> {
 public:
  COmbrix() {}
  // Running skills and widgets stay to the end of the process; the managers only forget them.
  virtual ~COmbrix() {}
  // Reads the skill file, then starts the managers.
  virtual void init();
  virtual void destroy() {}
  // One game tick; the view is not read.
  virtual void update(float dt, Rectangle& view);

  CCModel2dMgr m_modelMgr;
  CSkillMgr m_skillMgr;
  CCGuiMgr m_guiMgr;
};

}  // namespace vq
