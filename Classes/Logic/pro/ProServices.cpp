#include "Classes/Logic/pro/ProServices.h"

namespace {
ProServices* g_pServices = nullptr;
}  // namespace

ProServices* ProServices::Get() {
  static ProServices s_default;
  return g_pServices ? g_pServices : &s_default;
}

void ProServices::Set(ProServices* services) {
  g_pServices = services;
}
