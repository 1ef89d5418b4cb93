#pragma once
// What the hero's progress asks of the hero engine, the battle screen and the platform services. The
// default answers as a game without a hero or a battle screen and asks the platform services (GKCenter)
// about the games service; the hero engine and the battle screen install their own.

#include "core/gmString.h"

class ProServices {
 public:
  typedef gm::TStringBase<char> String;

  virtual ~ProServices() {}

  // The hero sprite's map position; false while the hero engine holds no hero.
  virtual bool GetHeroPosition(float* x, float* y) { return false; }
  // Refreshes the battle heads-up display when the battle controls exist.
  virtual void UpdateBattleUI() {}
  // Whether the player is signed in to the games service.
  virtual bool IsGameCenterAuthenticationComplete();
  // The leaderboard of the active platform services.
  virtual String getAppleLeaderboardID();
  virtual void InsertCurrentScroeIntoLeaderboard(const String& id, int score);

  // The installed services, else the default.
  static ProServices* Get();
  // Installs services (null: back to the default); the caller keeps ownership.
  static void Set(ProServices* services);
};
