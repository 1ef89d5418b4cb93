#pragma once
// The front of the full-screen advertisements and the banner. A countdown keeps full-screen
// advertisements at least 600 logic frames apart; the game singleton ticks it once per frame.

#include <string>

#include "Ombrix/ombrix2d/gmObject.h"
#include "core/gmString.h"

class HelloAdmob {
 public:
  typedef gm::TStringBase<char> String;

  // Logic frames between two full-screen advertisements.
  static const int kFullAdGapFrames = 600;

  static HelloAdmob* sme;
  static vq::DFrame m_frameChangeAdCD;

  // The front; the first call makes it and copies the ad unit ids.
  static HelloAdmob* Get();

  bool init();
  // One logic frame of the countdown.
  void update();
  // Kind below 0: the first network at once, ignoring the countdown. Otherwise only when the
  // countdown has run out, which restarts it: kind 0 the first network, any other the second.
  void testShowFullAd(int kind);
  void androidShowFullAd(const String& unused);
  void androidShowFullAdChartboostInterstitial(const String& unused);
  void testShow(void* unused);
  void changeShow(int position, int type);
  void showBannerAtOffsetToTop(int offset, int unused);
  void testHide(void* unused);
  // Ends the director.
  void menuCloseCallback(void* unused);
  void caseChanged(void* unused) {}

  const String& GetBannerID() const { return m_szBannerID; }
  const String& GetFullADID() const { return m_szFullADID; }
  int GetAdsPos() const { return m_iAdsPos; }
  int GetAdsType() const { return m_iAdsType; }

 private:
  HelloAdmob();
  void _RefreshIDs();

  String m_szBannerID;
  String m_szFullADID;
  int m_iAdsPos = 0;
  int m_iAdsType = 0;
};

// What an advertising plug-in hands back points through.
class AdsPointsSpender {
 public:
  virtual ~AdsPointsSpender() = default;
  virtual void spendPoints(int points) = 0;
};

// Listener of the advertising plug-in's results.
class MyAdsListener {
 public:
  void onAdsResult(int code, const char* message);
  void onPlayerGetPoints(AdsPointsSpender* ads, int points);
};
