/*
 * Start-up brings up the base world, the settings, the event table and the states in that order,
 * then sets the language. From then on each tick applies a waiting language rebuild, runs the base
 * tick and steps the game singleton. The launch, background and foreground hooks pass on to the
 * same singleton, and the first two also save the settings. Two static flags keep start-up and the
 * end of the splash to once per process.
 */
#include "Classes/App/QZGameWorld.h"

#include "Classes/App/BattleScene.h"
#include "Classes/App/G.h"
#include "Classes/App/GKCenter.h"
#include "Classes/App/GScene.h"
#include "Classes/App/MusicManager.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameState_Battle.h"
#include "Classes/App/QZGameState_Loading.h"
#include "Classes/App/QZGameState_Main.h"
#include "Classes/App/QZGameState_Splash.h"
#include "Classes/Net/GNetTuiJianMgr.h"
#include "Classes/Screens/StageLayer.h"
#include "core/gmGameEvent.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "engine/log/Log.h"

namespace {

typedef gm::TStringBase<char> String;

const char* const kSettingsFile = "pack0/config.xml";
const char* const kStringTable = "pack0/config/in.xml";

// One row of the table below: the id and the name under which it is defined in the event system.
struct sQZEvent {
  int id;
  const char* name;
};

// In the order the game has always defined them.
const sQZEvent kGameEvents[] = {
    {QZ_GAMESTATE_IDLE, "QZ_GAMESTATE_IDLE"},
    {QZ_SPLASH_ENTER, "QZ_SPLASH_ENTER"},
    {QZ_SPLASH_LEAVE, "QZ_SPLASH_LEAVE"},
    {QZ_LOGIN, "QZ_LOGIN"},
    {QZ_PHONE_INFO, "QZ_PHONE_INFO"},
    {QZ_3RD_LOGIN_FAIL, "QZ_3RD_LOGIN_FAIL"},
    {QZ_LOGIN_ERROR_USER, "QZ_LOGIN_ERROR_USER"},
    {QZ_LOGIN_CREATE_PLAYER, "QZ_LOGIN_CREATE_PLAYER"},
    {QZ_LOGIN_SERVER_INFO_RECEIVED, "QZ_LOGIN_SERVER_INFO_RECEIVED"},
    {QZ_LOGIN_SERVER_REFRESH_ROLE_INFO, "QZ_LOGIN_SERVER_REFRESH_ROLE_INFO"},
    {QZ_ENTER_MAINLAYER, "QZ_ENTER_MAINLAYER"},
    {QZ_LEAVE_MAINLAYER, "QZ_LEAVE_MAINLAYER"},
    {QZ_MAIN_MENU_START, "QZ_MAIN_MENU_START"},
    {QZ_MAIN_MENU_OPTION, "QZ_MAIN_MENU_OPTION"},
    {QZ_BATTLE_MENU_BACK, "QZ_BATTLE_MENU_BACK"},
    {QZ_LEAVE_BATTLELAYER, "QZ_LEAVE_BATTLELAYER"},
    {QZ_OPRA_XXXXXXXXXX, "QZ_OPRA_XXXXXXXXXX"},
    {QZ_OPRA_PLAYER_MOVE, "QZ_OPRA_PLAYER_MOVE"},
    {QZ_OPRA_TOUCHDOWN, "QZ_OPRA_TOUCHDOWN"},
    {QZ_OPRA_XX, "QZ_OPRA_XX"},
    {QZ_OPRA_XXX, "QZ_OPRA_XXX"},
    {QZ_OPRA_ATTACK, "QZ_OPRA_ATTACK"},
    {QZ_OPRA_SKILL, "QZ_OPRA_SKILL"},
    {QZ_CHANGE_MAP, "QZ_CHANGE_MAP"},
};

// The frame step the world hands the game singleton; the singleton uses its own fixed 33 ms.
const float kGameStep = 30.0f;

G* Game() {
  return TSingleton<G>::Instance();
}

}  // namespace

bool QZGameWorld::ms_bInitialized = false;
bool QZGameWorld::ms_bSplashEnded = false;

QZGameWorld::QZGameWorld() {
  LOGI("QZGameWorld Created");
}

QZGameWorld::~QZGameWorld() {}

bool QZGameWorld::Initialize(int argc, char** argv) {
  // The flag is set before the work starts, so a repeated call, such as the one from
  // applicationDidFinishLaunching, returns true at once.
  if (ms_bInitialized) return true;
  ms_bInitialized = true;

  gm::GameWorld::Initialize(argc, argv);
  // ChangeLanguage below writes into this store and saves it, so the file has to be read first.
  GetSetting().LoadSetting(String(kSettingsFile));
  // The highest event id is 41, so a count of 42 covers ids 0 to 41. A new event with a higher id
  // needs a larger QZ_EVENT_COUNT.
  _SetupEventSystem(QZ_EVENT_COUNT);
  _SetupGameState(argc, argv);
  LOGI("Game Initialize Success");
  ChangeLanguage(GetDeviceLanguageType());
  TSingleton<GNetTuiJianMgr>::Instance()->init();
  return true;
}

void QZGameWorld::Destory() {
  applicationDidEnterBackground();
  gm::GameWorld::Destory();
}

void QZGameWorld::Tick() {
  GScene::ApplyPendingChangeLanguage();
  gm::GameWorld::Tick();
  Game()->update(kGameStep);
}

void QZGameWorld::applicationDidFinishLaunching() {
  Initialize(0, nullptr);
  Game()->applicationDidFinishLaunching();
  GetSetting().SaveChanged();
}

void QZGameWorld::applicationDidEnterBackground() {
  Game()->applicationDidEnterBackground();
  GetSetting().SaveChanged();
}

void QZGameWorld::applicationWillEnterForeground() {
  Game()->applicationWillEnterForeground();
}

void QZGameWorld::OnSplashEnd() {
  LOGI("GameInitialize OnSplashEnd Start");
  // The splash can be left again after a return from the repair state; the call then ends here,
  // with only the start line logged.
  if (ms_bSplashEnded) return;
  ms_bSplashEnded = true;
  LOGI("GameInitialize OnSplashEnd Success");
}

void QZGameWorld::ChangeLanguage(int languageType) {
  // Without a world instance the choice is not stored, but the string table is still loaded and
  // the scenes are still told.
  if (gm::GameWorld* world = gm::GameWorld::Instance()) {
    world->GetSetting().SetValueInt(String("Language"), languageType);
    world->GetSetting().SaveChanged();
  }
  // The strings are loaded before the scenes are told, so rebuilt texts use the new section. Every
  // value other than LANGUAGE_ENGLISH selects "CH".
  gm::International::Load(String(kStringTable), String(languageType == LANGUAGE_ENGLISH ? "EN" : "CH"));
  GScene::OnChangeLanguage();
}

int QZGameWorld::GetDeviceLanguageType() {
  // Any device language other than Chinese becomes English, so the result is 0 or 1.
  return GKCenter::GetDeviceLanguage() == LANGUAGE_CHINESE ? LANGUAGE_CHINESE : LANGUAGE_ENGLISH;
}

void QZGameWorld::_ResetProcessState() {
  ms_bInitialized = false;
  ms_bSplashEnded = false;
  // The main state's first entry reads this flag to choose between replacing a scene and running
  // the first one.
  QZGameState::m_bSceneRun = false;
  GScene::_ResetRegistry();
  StageLayer::ms_bVisiable = false;
  TSingleton<MusicManager>::Instance()->_Reset();
}

void QZGameWorld::_SetupEventSystem(int count) {
  // The base call sets up the table, so it comes before the game's own DefineEvent calls.
  gm::GameWorld::_SetupEventSystem(count);
  gm::GameEventSystem* events = TSingleton<gm::GameEventSystem>::Instance();
  for (const sQZEvent& e : kGameEvents) events->DefineEvent(e.id, String(e.name), false);
}

void QZGameWorld::_SetupGameState(int, char**) {
  LOGI("///////////////////// GAME START ////////////////////////");
  // Each state registers itself with the machine; GameState::Destory deletes them.
  new QZGameState_Splash();
  new QZGameState_Loading();
  new QZGameState_Main();
  new QZGameState_Battle();
  // Requested once the states exist. The splash agrees to be entered with no previous state, which
  // is the case at start-up.
  gm::GameState::SetCurrentState(EGS_Splash);
}
