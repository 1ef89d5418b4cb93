#pragma once
// The game's gateway to what the Java side offers: the games service (sign-in, leaderboard,
// achievements), the store's rating and download pages, links, sharing, the device language and
// the ad unit ids. MyGKCenter is the game's own configured instance plus a few static services.

#include <ctime>
#include <string>

#include "core/gmString.h"
#include "engine/base/Ref.h"

class GKCenter : public engine::Ref {
 public:
  typedef gm::TStringBase<char> String;

  // The active instance; set by the subclass, null before.
  static GKCenter* sme;

  ~GKCenter() override;

  virtual void init() {}
  virtual int getPublishStore() { return 1; }
  // World setting "Language", default 0.
  virtual int getRunningLanguageType();
  // Opens the rating page for stores 0 and 1, then records "GoPingFenDone" whatever the store.
  virtual void ShowEvaluate();
  virtual String& getPackageID() { return m_szPackageID; }
  // Every ninth character (from index 8) of the server's id, else of the world setting "admobid".
  virtual String& getAdmobID();
  virtual String& getAdmobIDServer() { return m_szAdmobIDServer; }
  virtual int getAppleAppID() { return m_iAppleAppID; }
  virtual int getAppleAppID(bool alternative) { return alternative ? m_iAppleAppIDAlt : m_iAppleAppID; }
  virtual String& getAppleLeaderboardID() { return m_szLeaderboardID; }
  virtual int getPackageCodeVersion() { return m_iPackageCodeVersion; }
  virtual String& getAdmobAndroidBannerID() { return m_szAndroidBannerID; }
  virtual String& getAdmobAndroidFullADID() { return m_szAndroidFullADID; }
  virtual String& getAdmobAppleBannerID() { return m_szAppleBannerID; }
  virtual String& getAdmobAppleFullADID() { return m_szAppleFullADID; }
  virtual String getGameCenterPlayerName() { return String(); }
  virtual String getGameCenterPlayerId() { return String(); }
  virtual void sendHttpRequestAdmob(String url) {}
  virtual void onHttpRequestAdmobCompleted(void* node, void* data) {}

  static void UnzipFirstAsserts();
  static void HideSplash();
  static void LanchGameCenter();
  static bool IsGameCenterAuthenticationComplete();
  // Not signed in: the sign-in instead of the page.
  static void OpenAchieve(const String& id);
  static void OpenGameCenter(const String& id);
  static void OpenLeaderBoard(const String& id);
  // Only while signed in.
  static void InsertCurrentScroeIntoLeaderboard(const String& id, int score);
  static void GoPingFen(int appId);
  static void GoDownload(int appId) {}
  static void GoURL(const String& url);
  // link is "market://details?id=%s" with a package id.
  static void GoGooglePlayDownload(const String& link);
  static void ShareText(const String& first, const String& second);
  static bool IsPad();
  static bool IsNetworkEnable();
  // The engine's device language number, logged by name for the known ones.
  static int GetDeviceLanguage();

 protected:
  GKCenter();

  int m_iPackageCodeVersion = 0;
  String m_szPackageID;
  String m_szAdmobIDServer;
  String m_szAdmobID;
  int m_iAppleAppID = 0;
  int m_iAppleAppIDAlt = 0;
  String m_szLeaderboardID;
  String m_szAndroidBannerID;
  String m_szAndroidFullADID;
  String m_szAppleBannerID;
  String m_szAppleFullADID;
};

// Starts the games-service sign-in.
void GooglePlaySignin();

class MyGKCenter : public GKCenter {
 public:
  MyGKCenter();
  void init() override {}
  int getPublishStore() override { return 1; }

  // The one instance, alive from library load.
  static MyGKCenter ms_Instance;

  static int GetDeviceLanguage() { return GKCenter::GetDeviceLanguage(); }
  static bool IsPad() { return GKCenter::IsPad(); }
  static bool IsNetworkEnable() { return GKCenter::IsNetworkEnable(); }
  // Submits to the game's leaderboard while signed in.
  static void InsertCurrentScroeIntoLeaderboard(int score);

  // Today as year, two-digit month and two-digit day ("20240111"): the old unpadded form made
  // 1 Nov and 11 Jan the same day.
  static std::string GetTodayString();
  static bool IsTodayGiftDone();
  static bool SetTodayGiftDone();
  static int GetShowAdmobFullTimes();
  static void SetShowAdmobFullTimes();

  // Counts the request, then the first network when the server's switch allows it, else the second.
  static void ShowFullAd();
  static void ShowFullAd_Charboost();

  // The clock behind "today"; tests move it across midnight.
  static time_t (*ms_pfnNow)();
};
