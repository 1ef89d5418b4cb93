/*
 * Exercises the ad countdown, the daily gift record, the ad id, leaderboard sign-in, the rating
 * page and the device language on a machine without a Java VM. A platform call is recognised by
 * the line logged when it is skipped, so tests open a log capture before the call and then look
 * for that line. The fixture points storage at a temporary folder, stops the shared countdown and
 * installs a clock that returns g_now. Countdown, clock and stores are process-wide, so a test
 * must set up the part it depends on.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Classes/App/GKCenter.h"
#include "Classes/App/HelloAdmob.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "core/gmArchive.h"
#include "core/gmGameWorld.h"
#include "engine/director/Director.h"
#include "engine/log/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/TestSupport.h"

namespace {

// Without a VM every Java call is skipped with this line, which tells which call was made.
std::string Skipped(const std::string& method, const std::string& signature = "(Ljava/lang/String;)V") {
  // The default signature fits methods that take one string and return nothing; others pass their
  // own. For example, GotoGooglePlayPage with "()V" ends in "Velomir.GotoGooglePlayPage()V
  // skipped".
  return "JNI: no Java VM, org/gm/lib/Velomir." + method + signature + " skipped";
}

// Not reset between tests, so a test that depends on the date must assign it first.
time_t g_now = 0;
time_t FakeNow() {
  return g_now;
}
time_t LocalTime(int year, int month, int day, int hour) {
  struct tm t {};
  // struct tm counts years from 1900 and months from 0, so January 2024 is stored as 124 and 0.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  // A negative value lets mktime work out whether daylight saving applies on that date; a fixed 0
  // could shift the result by an hour.
  t.tm_isdst = -1;
  return mktime(&t);
}

class PlatformServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    // Dropped after the path is set, so that the next use opens a store in this test's folder and
    // not the values of an earlier test.
    engine::UserDefault::destroyInstance();
    // The countdown is static and outlives a test. Left running, it would swallow the first ad
    // request of the next one.
    HelloAdmob::m_frameChangeAdCD.stop();
    MyGKCenter::ms_pfnNow = FakeNow;
  }
  void TearDown() override {
    // The store goes before the path is reset and before the temporary folder is removed, which
    // happens when the fixture's members are destroyed.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->reset();
    gm::Archive::ResetRoots();
  }
  // Stores read from a file take new keys; the empty ones stay inert.
  void Load(gm::Setting& setting, const std::string& name, const std::string& xml) {
    testsupport::WriteFile(dir.file(name), xml);
    gm::Archive::SetResourceRootPath((dir.path() + "/").c_str());
    setting.LoadSetting(name.c_str());
    // A failed assertion here returns from Load but does not stop the calling test, which goes on
    // with the store as it is.
    ASSERT_TRUE(setting.IsValid());
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) HelloAdmob::Get()->update();
  }
  testsupport::TempDir dir;
};

TEST_F(PlatformServicesTest, FullAdCountdownKeepsAdsSixHundredFramesApart) {
  HelloAdmob* ads = HelloAdmob::Get();
  EXPECT_EQ(ads->GetFullADID(), GKCenter::sme->getAdmobAndroidFullADID());
  engine::log::Capture cap;
  ads->testShowFullAd(0);
  EXPECT_EQ(cap.Count(Skipped("showFullAD")), 1);
  // The second request of the same frame is dropped.
  ads->testShowFullAd(0);
  EXPECT_EQ(cap.Count(Skipped("showFullAD")), 1);
  // The first ad set the countdown to 600, so after 599 updates one frame is left and the request
  // is still dropped. One more update frees it, and the ad then shown starts a new 600.
  Frames(599);
  ads->testShowFullAd(1);
  // The earlier ad was of the other kind, so this also shows that both kinds share one countdown.
  EXPECT_EQ(cap.Count(Skipped("showFullADChartboostInterstitial")), 0);
  Frames(1);
  ads->testShowFullAd(1);
  EXPECT_EQ(cap.Count(Skipped("showFullADChartboostInterstitial")), 1);
  EXPECT_EQ(HelloAdmob::m_frameChangeAdCD.m_iRemaining, 600);
}

TEST_F(PlatformServicesTest, KindBelowZeroBypassesTheCountdownWithoutRestartingIt) {
  HelloAdmob* ads = HelloAdmob::Get();
  ads->testShowFullAd(0);
  Frames(100);
  engine::log::Capture cap;
  ads->testShowFullAd(-1);
  EXPECT_EQ(cap.Count(Skipped("showFullAD")), 1);
  // 600 less the 100 frames run is 500: the forced ad neither waited for the countdown nor set it
  // back to 600.
  EXPECT_EQ(HelloAdmob::m_frameChangeAdCD.m_iRemaining, 500);
}

TEST_F(PlatformServicesTest, ShowFullAdCountsRequestsAndFollowsTheServerSwitch) {
  gm::Setting& config = TSingleton<GNetTuiJianMgr>::Instance()->ServerConfigSetting();
  engine::log::Capture cap;
  // An empty store reads the default 1: the first network.
  MyGKCenter::ShowFullAd();
  EXPECT_EQ(cap.Count(Skipped("showFullAD")), 1);
  EXPECT_EQ(MyGKCenter::GetShowAdmobFullTimes(), 1);

  // Without this the ad just shown would block the next request, and the switch could not be seen.
  HelloAdmob::m_frameChangeAdCD.stop();
  Load(config, "server.xml", "<AD_IS_ADMOB_ENABLE_ANDROID>0</AD_IS_ADMOB_ENABLE_ANDROID>\n");
  MyGKCenter::ShowFullAd();
  EXPECT_EQ(cap.Count(Skipped("showFullADChartboostInterstitial")), 1);
  // A dropped request still counts.
  MyGKCenter::ShowFullAd();
  EXPECT_EQ(MyGKCenter::GetShowAdmobFullTimes(), 3);
  // Dropping the instance makes the next read come from the saved file, so the count has to have
  // been written out.
  engine::UserDefault::destroyInstance();
  EXPECT_EQ(MyGKCenter::GetShowAdmobFullTimes(), 3);
}

TEST_F(PlatformServicesTest, GiftKeyIsZeroPaddedSoNovemberFirstIsNotJanuaryEleventh) {
  // Without padding, 11 January and 1 November would both be spelt 2024111; with it they are
  // 20240111 and 20241101.
  g_now = LocalTime(2024, 1, 11, 12);
  EXPECT_EQ(MyGKCenter::GetTodayString(), "20240111");
  EXPECT_FALSE(MyGKCenter::IsTodayGiftDone());
  EXPECT_TRUE(MyGKCenter::SetTodayGiftDone());
  // Marking the same day twice succeeds both times and leaves the stored value at 1.
  EXPECT_TRUE(MyGKCenter::SetTodayGiftDone());
  EXPECT_TRUE(MyGKCenter::IsTodayGiftDone());
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("20240111gift", 0), 1);

  g_now = LocalTime(2024, 11, 1, 12);
  EXPECT_EQ(MyGKCenter::GetTodayString(), "20241101");
  EXPECT_FALSE(MyGKCenter::IsTodayGiftDone());
  // Past midnight is a new day.
  g_now = LocalTime(2024, 1, 12, 0) + 1;
  EXPECT_FALSE(MyGKCenter::IsTodayGiftDone());
}

TEST_F(PlatformServicesTest, OldUnpaddedGiftKeyIsTakenOverOnce) {
  engine::UserDefault::getInstance()->setIntegerForKey("2024111gift", 1);
  g_now = LocalTime(2024, 1, 11, 9);
  // The question itself moves the record: the unpadded key is found, the padded one is written,
  // and the old one no longer counts afterwards.
  EXPECT_TRUE(MyGKCenter::IsTodayGiftDone());
  EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("20240111gift", 0), 1);
  // Used up, so the date that spells the same in the old form does not inherit it.
  g_now = LocalTime(2024, 11, 1, 9);
  EXPECT_FALSE(MyGKCenter::IsTodayGiftDone());
}

TEST_F(PlatformServicesTest, AdmobIdTakesEveryNinthCharacter) {
  struct Case {
    const char* server;
    const char* id;
  } cases[] = {{"", ""},
               {"12345678", ""},
               {"12345678A", "A"},
               {"xxxxxxxxAxxxxxxxxB", "AB"},
               {"xxxxxxxxAxxxxxxxxBxx", "AB"}};
  // The characters taken are those at index 8, 17 and so on. Eight characters give nothing,
  // eighteen give two, and a tail shorter than nine adds nothing.
  for (const Case& c : cases) {
    struct Probe : MyGKCenter {
      void SetServer(const char* s) { m_szAdmobIDServer = s; }
    } probe;
    probe.SetServer(c.server);
    EXPECT_STREQ(probe.getAdmobID().c_str(), c.id) << c.server;
  }
  // The probes are gone by now, so the shared pointer is set to the static instance that other
  // tests reach through it.
  GKCenter::sme = &MyGKCenter::ms_Instance;
}

TEST_F(PlatformServicesTest, NotSignedInTheLeaderboardBecomesASignIn) {
  engine::log::Capture cap;
  GKCenter::OpenLeaderBoard("STAGE_LB_ZUMBREL");
  EXPECT_TRUE(cap.Has(Skipped("GooglePlaySignin")));
  EXPECT_FALSE(cap.Has(Skipped("OpenLeaderBoard")));
  // A score sent while not signed in is dropped without a call to the Java side.
  MyGKCenter::InsertCurrentScroeIntoLeaderboard(10);
  EXPECT_FALSE(cap.Has(Skipped("UpdateLeaderBoardScore", "(Ljava/lang/String;I)V")));
}

TEST_F(PlatformServicesTest, ShowEvaluateOpensTheRatingPageAndRecordsIt) {
  gm::GameWorld world;
  Load(world.GetSetting(), "config.xml", "<Language>0</Language>\n");
  engine::log::Capture cap;
  MyGKCenter::ms_Instance.ShowEvaluate();
  EXPECT_TRUE(cap.Has(Skipped("GotoGooglePlayPage", "()V")));
  EXPECT_TRUE(cap.Has("can not found jni method Main::Login GotoGooglePlayPage"));
  // The rating is recorded as done even though the call to open the page was skipped.
  EXPECT_EQ(world.GetSetting().GetValueInt("GoPingFenDone", 0), 1);
}

TEST_F(PlatformServicesTest, DeviceLanguageIsLoggedByName) {
  struct Case {
    int language;
    const char* line;
  } cases[] = {{0, "当前设备语言是： English"},
               {1, "当前设备语言是： Chinese"},
               {7, "当前设备语言是： Russian"},
               {6, nullptr}};
  for (const Case& c : cases) {
    engine::Director::getInstance()->setCurrentLanguage(c.language);
    // A new capture for each case keeps the lines of earlier languages out, which matters for code
    // 6, where no line at all is expected.
    engine::log::Capture cap;
    EXPECT_EQ(MyGKCenter::GetDeviceLanguage(), c.language);
    if (c.line)
      EXPECT_TRUE(cap.Has(c.line));
    else
      EXPECT_TRUE(cap.Lines().empty());
  }
  // The director is shared by the whole process, so the language goes back to 0 for the tests that
  // follow.
  engine::Director::getInstance()->setCurrentLanguage(0);
}

}  // namespace
