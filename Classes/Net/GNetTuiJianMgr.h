#pragma once
// The recommendation manager: its configuration store answers the advertising switch. Until the
// downloads are in, the store is empty, so every key reads its default.

#include "core/gmSetting.h"
#include "core/gmSingleton.h"

class GNetTuiJianMgr : public TSingleton<GNetTuiJianMgr> {
 public:
  GNetTuiJianMgr();
  ~GNetTuiJianMgr();
  void init();
  gm::Setting& ServerConfigSetting() { return m_ServerConfig; }

 private:
  gm::Setting m_ServerConfig;
};
