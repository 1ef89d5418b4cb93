/*
 * Hands out the installed services object or a built-in default, whose games-service calls are
 * forwarded to GKCenter.
 */
#include "Classes/Logic/pro/ProServices.h"

#include "Classes/App/GKCenter.h"

namespace {
ProServices* g_pServices = nullptr;
}  // namespace

ProServices* ProServices::Get() {
  static ProServices s_default;
  return g_pServices ? g_pServices : &s_default;
}

void ProServices::Set(ProServices* services) {
  // Only the pointer is kept, so pass null before deleting an installed object; otherwise Get()
  // returns a dangling pointer.
  g_pServices = services;
}

bool ProServices::IsGameCenterAuthenticationComplete() {
  return GKCenter::IsGameCenterAuthenticationComplete();
}

ProServices::String ProServices::getAppleLeaderboardID() {
  return GKCenter::sme ? GKCenter::sme->getAppleLeaderboardID() : String();
}

void ProServices::InsertCurrentScroeIntoLeaderboard(const String& id, int score) {
  GKCenter::InsertCurrentScroeIntoLeaderboard(id, score);
}
