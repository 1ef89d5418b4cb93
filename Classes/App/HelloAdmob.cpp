/*
 * Turns advertisement requests into calls of static Java methods over JNI, with one shared object
 * holding the unit ids. A full-screen request of kind 0 or more has to pass the countdown, while
 * banner requests go straight through. The show methods copy the ids from GKCenter again just
 * before the call, so ids that change after start-up are picked up.
 */
#include "Classes/App/HelloAdmob.h"

#include "Classes/App/GKCenter.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/log/Log.h"

using engine::JniHelper;

namespace {

const char* const kVelomir = "org/gm/lib/Velomir";

}  // namespace

HelloAdmob* HelloAdmob::sme = nullptr;
vq::DFrame HelloAdmob::m_frameChangeAdCD;

HelloAdmob::HelloAdmob() {
  m_frameChangeAdCD.m_iPeriod = kFullAdGapFrames;
}

HelloAdmob* HelloAdmob::Get() {
  if (!sme) {
    sme = new HelloAdmob();
    sme->init();
  }
  return sme;
}

bool HelloAdmob::init() {
  _RefreshIDs();
  return true;
}

void HelloAdmob::_RefreshIDs() {
  // Without GKCenter the ids keep whatever was copied last.
  if (!GKCenter::sme) return;
  m_szBannerID = GKCenter::sme->getAdmobAndroidBannerID();
  m_szFullADID = GKCenter::sme->getAdmobAndroidFullADID();
}

void HelloAdmob::update() {
  m_frameChangeAdCD.tick();
}

void HelloAdmob::testShowFullAd(int kind) {
  if (kind < 0) {
    androidShowFullAd(String());
    return;
  }
  // A request during the countdown is dropped, not queued: with one shown at frame 100, a request
  // at frame 400 does nothing. Negative kinds have returned above, so they neither wait for the
  // countdown nor restart it.
  if (m_frameChangeAdCD.running()) return;
  m_frameChangeAdCD.start();
  if (kind == 0)
    androidShowFullAd(String());
  else
    androidShowFullAdChartboostInterstitial(String());
}

void HelloAdmob::androidShowFullAd(const String&) {
  _RefreshIDs();
  JniHelper::callStaticVoidMethod(kVelomir, "showFullAD", m_szFullADID.c_str());
}

void HelloAdmob::androidShowFullAdChartboostInterstitial(const String&) {
  _RefreshIDs();
  JniHelper::callStaticVoidMethod(kVelomir, "showFullADChartboostInterstitial", m_szFullADID.c_str());
}

void HelloAdmob::testShow(void*) {
  _RefreshIDs();
  JniHelper::callStaticVoidMethod(kVelomir, "showBannerAD", m_szBannerID.c_str());
}

void HelloAdmob::changeShow(int position, int type) {
  m_iAdsPos = position;
  m_iAdsType = type;
  testShow(nullptr);
}

void HelloAdmob::showBannerAtOffsetToTop(int offset, int) {
  _RefreshIDs();
  JniHelper::callStaticVoidMethod(kVelomir, "showBannerAtOffsetToTop", m_szBannerID.c_str(), offset);
}

void HelloAdmob::testHide(void*) {
  if (!JniHelper::callStaticVoidMethod(kVelomir, "hideBannerAD")) LOGI("can not found jni method 。。");
}

void HelloAdmob::menuCloseCallback(void*) {
  engine::Director::getInstance()->end();
}

void MyAdsListener::onAdsResult(int code, const char* message) {
  // %s needs a real string, so a null message is printed as an empty one.
  engine::log::EngineLog("OnAdsResult, code : %d, msg : %s", code, message ? message : "");
}

void MyAdsListener::onPlayerGetPoints(AdsPointsSpender* ads, int points) {
  engine::log::EngineLog("Player get points : %d", points);
  if (ads) ads->spendPoints(points);
}
