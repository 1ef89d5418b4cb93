/*
 * Forwards requests to static Java methods through JNI and keeps the few things the native side
 * must remember itself. MyGKCenter fills in the ids at library load and publishes itself through
 * sme, which the score submission reads. The daily gift and the advertisement count live in the
 * engine's UserDefault, while language, rating and the fallback ad id come from the world's
 * settings. Full-screen advertisements end in HelloAdmob, with a server setting choosing the
 * network.
 */
#include "Classes/App/GKCenter.h"

#include <cstdio>

#include "Classes/App/HelloAdmob.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "core/gmGameWorld.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

using engine::JniHelper;

namespace {

const char* const kVelomir = "org/gm/lib/Velomir";
const char* const kVelomirA = "com/qm/frowlet/VelomirA";
const char* const kNotFound = "can not found jni method 。。";

// Null while there is no game world; callers then use a default or skip the write.
gm::Setting* WorldSetting() {
  return gm::GameWorld::HasInstance() ? &gm::GameWorld::Instance()->GetSetting() : nullptr;
}

time_t SystemNow() {
  return time(nullptr);
}

// Fills the format with year, month and day in local time, so the day changes at the device's
// midnight.
std::string DayString(const char* format) {
  time_t now = MyGKCenter::ms_pfnNow();
  struct tm local {};
  localtime_r(&now, &local);
  char text[32];
  snprintf(text, sizeof(text), format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::string GiftKey(const std::string& day) {
  return day + "gift";
}

}  // namespace

GKCenter* GKCenter::sme = nullptr;

GKCenter::GKCenter() = default;

GKCenter::~GKCenter() {
  if (sme == this) sme = nullptr;
}

int GKCenter::getRunningLanguageType() {
  gm::Setting* setting = WorldSetting();
  return setting ? setting->GetValueInt("Language", 0) : 0;
}

void GKCenter::ShowEvaluate() {
  int store = getPublishStore();
  if (store == 0 || store == 1) GoPingFen(getAppleAppID());
  if (gm::Setting* setting = WorldSetting()) {
    setting->SetValueInt("GoPingFenDone", 1);
    setting->SaveChanged();
  }
}

GKCenter::String& GKCenter::getAdmobID() {
  String source = m_szAdmobIDServer;
  if (source.empty()) {
    gm::Setting* setting = WorldSetting();
    if (setting) source = setting->GetValue("admobid", "");
  }
  String result;
  // Takes the characters at 8, 17, 26 and so on: a source of 27 characters yields 3, and one
  // shorter than 9 yields an empty id. The result is kept in a member because a reference is
  // returned, and the next call overwrites it.
  for (int i = 8; i < source.length(); i += 9) result += source.at(i);
  m_szAdmobID = result;
  return m_szAdmobID;
}

void GKCenter::UnzipFirstAsserts() {
  if (!JniHelper::callStaticVoidMethod(kVelomirA, "unzipFirstAsserts")) LOGI("%s", kNotFound);
}

void GKCenter::HideSplash() {
  if (!JniHelper::callStaticVoidMethod(kVelomir, "hideSplash")) LOGI("%s", kNotFound);
}

void GooglePlaySignin() {
  JniHelper::callStaticVoidMethod(kVelomir, "GooglePlaySignin", std::string());
}

void GKCenter::LanchGameCenter() {
  GooglePlaySignin();
}

bool GKCenter::IsGameCenterAuthenticationComplete() {
  // Starts false, so a call that delivers no answer counts as not signed in.
  bool signedIn = false;
  JniHelper::callStaticBooleanMethod(kVelomir, "isGooglePlaySignin", &signedIn);
  return signedIn;
}

void GKCenter::OpenAchieve(const String& id) {
  if (!IsGameCenterAuthenticationComplete()) {
    // The requested page is not remembered; after signing in the player has to open it again.
    GooglePlaySignin();
    return;
  }
  JniHelper::callStaticVoidMethod(kVelomir, "OpenAchieve", id.c_str());
}

void GKCenter::OpenGameCenter(const String& id) {
  OpenAchieve(id);
}

void GKCenter::OpenLeaderBoard(const String& id) {
  if (!IsGameCenterAuthenticationComplete()) {
    GooglePlaySignin();
    return;
  }
  JniHelper::callStaticVoidMethod(kVelomir, "OpenLeaderBoard", id.c_str());
}

void GKCenter::InsertCurrentScroeIntoLeaderboard(const String& id, int score) {
  // Unlike the pages above, this does not prompt for sign-in: the score is dropped and not queued
  // for later.
  if (!IsGameCenterAuthenticationComplete()) return;
  JniHelper::callStaticVoidMethod(kVelomir, "UpdateLeaderBoardScore", id.c_str(), score);
}

void GKCenter::GoPingFen(int appId) {
  if (!JniHelper::callStaticVoidMethod(kVelomir, "GotoGooglePlayPage"))
    LOGI("can not found jni method Main::Login GotoGooglePlayPage");
}

void GKCenter::GoURL(const String& url) {
  JniHelper::callStaticVoidMethod(kVelomir, "GotoURL", url.c_str());
}

void GKCenter::GoGooglePlayDownload(const String& link) {
  JniHelper::callStaticVoidMethod(kVelomir, "GotoGooglePlayPage", link.c_str());
}

void GKCenter::ShareText(const String& first, const String& second) {
  JniHelper::callStaticVoidMethod(kVelomir, "ShareText", first.c_str(), second.c_str());
}

bool GKCenter::IsPad() {
  bool pad = false;
  JniHelper::callStaticBooleanMethod(kVelomir, "IsPad", &pad);
  return pad;
}

bool GKCenter::IsNetworkEnable() {
  bool network = false;
  JniHelper::callStaticBooleanMethod(kVelomir, "IsNetworkEnable", &network);
  return network;
}

int GKCenter::GetDeviceLanguage() {
  static const char* const kNames[] = {"English", "Chinese", "French", "Italian",
                                       "German",  "Spanish", nullptr,  "Russian"};
  int language = engine::Director::getInstance()->getCurrentLanguage();
  // The table is indexed by the engine's language number. 3 logs "Italian", while 6 has no name
  // and, like a number outside 0 to 7, is returned without a log line.
  if (language >= 0 && language <= 7 && kNames[language])
    engine::log::EngineLog("当前设备语言是： %s", kNames[language]);
  return language;
}

// --- MyGKCenter ---

time_t (*MyGKCenter::ms_pfnNow)() = SystemNow;

// Constructed during static initialisation, before the director or the world is set up, so the
// constructor must stay with plain field assignments.
MyGKCenter MyGKCenter::ms_Instance;

MyGKCenter::MyGKCenter() {
  m_iPackageCodeVersion = 1;
  m_szPackageID = "com.qm.frowlet";
  m_iAppleAppID = m_iAppleAppIDAlt = 1000001;
  m_szLeaderboardID = "STAGE_LB_ZUMBREL";
  m_szAndroidBannerID = m_szAndroidFullADID = "tolvane-android-ad-unit";
  m_szAppleBannerID = m_szAppleFullADID = "tolvane-other-ad-unit";
  m_szAdmobID = String();
  sme = this;
  // Called from a constructor, this runs the init of MyGKCenter itself, even if a further subclass
  // overrides it.
  init();
}

void MyGKCenter::InsertCurrentScroeIntoLeaderboard(int score) {
  if (!sme || !IsGameCenterAuthenticationComplete()) return;
  // The qualifier is needed: the one-argument version in this class hides the inherited one that
  // takes an id.
  GKCenter::InsertCurrentScroeIntoLeaderboard(sme->getAppleLeaderboardID(), score);
}

std::string MyGKCenter::GetTodayString() {
  return DayString("%d%02d%02d");
}

bool MyGKCenter::IsTodayGiftDone() {
  engine::UserDefault* store = engine::UserDefault::getInstance();
  const std::string key = GiftKey(GetTodayString());
  // Three answers are possible: -1 when today has no entry yet, 0 when it was looked up and not
  // taken, 1 when it was taken. For example, on 11 Jan 2024 "20240111gift" is missing and the old
  // "2024111gift" holds 1: the new key gets 1 and the old one 0. On 1 Nov the key "20241101gift"
  // is missing too, but the shared old key now reads 0, so the gift is still open.
  int done = store->getIntegerForKey(key, -1);
  if (done >= 0) return done != 0;
  // First look today: take over what the old unpadded key says, once, and clear the old key so a
  // later date that spells the same (1 Nov and 11 Jan) does not inherit it.
  const std::string oldKey = GiftKey(DayString("%d%d%d"));
  done = store->getIntegerForKey(oldKey, 0) != 0 ? 1 : 0;
  // A 0 is stored as well, so later looks today stop at the new key and do not consult the old one
  // again.
  store->setIntegerForKey(key, done);
  if (done) store->setIntegerForKey(oldKey, 0);
  return done != 0;
}

bool MyGKCenter::SetTodayGiftDone() {
  engine::UserDefault::getInstance()->setIntegerForKey(GiftKey(GetTodayString()), 1);
  return true;
}

int MyGKCenter::GetShowAdmobFullTimes() {
  return engine::UserDefault::getInstance()->getIntegerForKey("GetShowAdmobFullTimes", 0);
}

void MyGKCenter::SetShowAdmobFullTimes() {
  engine::UserDefault::getInstance()->setIntegerForKey("GetShowAdmobFullTimes", GetShowAdmobFullTimes() + 1);
}

void MyGKCenter::ShowFullAd() {
  // Counted before a network is chosen, so the number means requests, not advertisements seen.
  // Direct calls to ShowFullAd_Charboost, such as the one at start-up, are not counted.
  SetShowAdmobFullTimes();
  int admob = TSingleton<GNetTuiJianMgr>::Instance()->ServerConfigSetting().GetValueInt(
      "AD_IS_ADMOB_ENABLE_ANDROID", 1);
  // Exactly 1 selects the first network, and a missing entry defaults to it; any other value goes
  // to the second.
  if (admob == 1)
    HelloAdmob::Get()->testShowFullAd(0);
  else
    ShowFullAd_Charboost();
}

void MyGKCenter::ShowFullAd_Charboost() {
  HelloAdmob::Get()->testShowFullAd(1);
}
