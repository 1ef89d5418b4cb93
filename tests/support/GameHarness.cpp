/*
 * Runs the whole game inside a test process: it sets up folders, canvas, clock and audio, launches
 * the game on them, steps it frame by frame and then undoes it all. Much of the state lives in
 * process-wide singletons, so Prepare() puts them in a known state, Boot() builds the application
 * object and delegate on top, and Shutdown() takes them down in reverse dependency order. Frame()
 * is the single place where time moves, and the helpers that wait, settle scenes, hold a button or
 * play a script all go through it. Two free functions at the end compare a rendered picture with
 * its reference.
 */
#include "support/GameHarness.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "Classes/App/AppDelegate.h"
#include "Classes/App/BattleScene.h"
#include "Classes/App/G.h"
#include "Classes/App/QZGameState.h"
#include "Classes/App/QZGameWorld.h"
#include "Classes/Logic/CData.h"
#include "Classes/Screens/BattleLayer.h"
#include "Classes/Screens/BattleUILayer.h"
#include "Classes/Screens/StageLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Sprite/GSeed.h"
#include "Classes/Stage/GStageMgr.h"
#include "Classes/World/CMapEngine.h"
#include "Classes/World/CSpriteEngineCenter.h"
#include "Classes/World/CTileMapObstructLayerManager.h"
#include "Ombrix/ombrix2d/gmModel2d.h"
#include "core/gmApplication.h"
#include "core/gmArchive.h"
#include "core/gmAudio.h"
#include "core/gmGameState.h"
#include "core/gmGameWorld.h"
#include "core/gmInternational.h"
#include "core/gmSingleton.h"
#include "core/gmTimer.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/touch/TouchScript.h"
#include "engine/ui/Widget.h"

namespace testsupport {

namespace {

typedef gm::TStringBase<char> S;

// Frames the splash takes before the main state runs, with room to spare.
const int kBootToMainFrames = 10;

engine::Director* Director() {
  return engine::Director::getInstance();
}

// The game's clock, a frame's time a frame, as in the launcher's headless runs: every timer and
// the click recogniser count frames, whatever the machine.
int64_t g_clockNanos = 0;

}  // namespace

// The platform's application object: it owns the world it is handed, as the phone's does, and
// installs no crash handler.
class GameHarness::App : public gm::Application {
 public:
  // Inside a destructor the call resolves to this class's own Destory(), which does nothing when
  // the world is already gone, so an earlier explicit call is harmless.
  ~App() override { Destory(); }
  bool Initialize(int argc, char** argv, gm::GameWorld* world, int width, int height) override {
    // Stored before the world initialises, so that Destory() still frees it when Initialize()
    // answers false.
    m_pWorld = world;
    m_nWidth = width;
    m_nHeight = height;
    return world->Initialize(argc, argv);
  }
  void Run() override {}
  void Destory() override {
    if (!m_pWorld) return;
    // The world is torn down while the object is still whole, then deleted; the null pointer turns
    // a second call into a no-op.
    m_pWorld->Destory();
    delete m_pWorld;
    m_pWorld = nullptr;
  }
  void Exit() override {}
  bool IsExiting() override { return false; }
  void OpenURL(const S&) override {}
  int Width() override { return m_nWidth; }
  int Height() override { return m_nHeight; }

 private:
  gm::GameWorld* m_pWorld = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

GameHarness::GameHarness(const std::string& packRoot)
    : m_strPackRoot(packRoot.empty() ? SourcePath("assets") : packRoot), m_pLog(new engine::log::Capture()) {
  Prepare();
}

// m_package is declared before m_strPackRoot, so its folder already exists when the path is read
// here. Reordering those members would break this.
GameHarness::GameHarness(ScratchPackage)
    : m_strPackRoot(m_package.path()), m_pLog(new engine::log::Capture()) {
  // Written before Prepare(), so the settings file is in place before anything can look for it.
  // WritePackage() accepts it because m_strPackRoot already names the scratch folder.
  WritePackage("pack0/config.xml", "<Language>0</Language>\n");
  Prepare();
}

GameHarness::~GameHarness() {
  Shutdown();
}

// Before Prepare() this only records the folder; afterwards the roots switch at once. Textures,
// sprite frames and fonts already cached are not dropped here, only in Shutdown().
void GameHarness::UsePackage(const std::string& root) {
  m_strPackRoot = root;
  if (m_bPrepared) _ApplyRoots();
}

void GameHarness::UseGameAssets() {
  UsePackage(SourcePath("assets"));
}

void GameHarness::UseScratchPackage() {
  UsePackage(m_package.path());
}

bool GameHarness::WritePackage(const std::string& name, const std::string& text) {
  if (m_strPackRoot != m_package.path()) return false;
  return WriteFile(m_package.file(name), text);
}

// The offscreen choice and the size outlive a Shutdown(), so the next Prepare() opens the same
// kind of view again.
void GameHarness::UseOffscreenCanvas(int width, int height) {
  m_bOffscreen = true;
  m_nFrameWidth = width;
  m_nFrameHeight = height;
  if (m_bPrepared) _OpenView();
}

void GameHarness::UseFrameSize(int width, int height) {
  m_nFrameWidth = width;
  m_nFrameHeight = height;
  if (m_bPrepared) _OpenView();
}

// Two roots are in play: the archive reads and writes under the temporary folder m_sd, while
// packaged files are looked up under m_strPackRoot. Both sides are reset first so that no root of
// an earlier harness lingers.
void GameHarness::_ApplyRoots() {
  gm::Archive::ResetRoots();
  gm::Archive::SetResourceRootPath(S(m_sd.path().c_str()));
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->reset();
  files->setPackageRoot(m_strPackRoot);
  files->setWritablePath(m_sd.path());
}

void GameHarness::_OpenView() {
  using Display = engine::Director::Display;
  engine::Director* director = Director();
  director->openView(m_nFrameWidth, m_nFrameHeight, m_bOffscreen ? Display::kOffscreen : Display::kNull);
  // What the delegate's launch sets, so that screens made before it see the game's visible area.
  director->setDesignResolutionSize(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight,
                                    engine::ResolutionPolicy::kFixedHeight);
}

void GameHarness::Prepare() {
  if (m_bPrepared) return;
  m_bPrepared = true;
  m_nFrame = 0;
  g_clockNanos = 0;
  // The lambda reads the variable at each call, so advancing it in Frame() moves every timer that
  // uses this source.
  gm::Timer::SetTimeSource([] { return g_clockNanos; });
  GSeed::Set(GSeed::kStart);
  _ApplyRoots();
  Director()->reset();
  _OpenView();
  // The audio player takes ownership on the next line; the raw pointer stays behind so tests can
  // read the recorded calls. The backend must be installed before the audio singleton is
  // initialised.
  m_pAudio = new engine::RecordingAudioBackend();
  engine::SimpleAudio::getInstance()->setBackend(std::unique_ptr<engine::AudioBackend>(m_pAudio));
  gm::Audio::Instance()->Initialize();
  gm::International::ms_TransMap.clear();
  StageLayer::ms_bVisiable = false;
}

// Does nothing when the delegate already exists: a second launch needs a Shutdown() in between.
// Prepare() has an effect here only after such a Shutdown().
void GameHarness::Boot(int deviceLanguage) {
  Prepare();
  if (m_pDelegate) return;
  engine::Director* director = Director();
  director->setCurrentLanguage(deviceLanguage);
  director->setFrameSize(static_cast<float>(m_nFrameWidth), static_cast<float>(m_nFrameHeight));
  // A fresh process reads the stage table of its own package.
  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  // The stage singleton outlives a single run, so its table is dropped and read again; a package
  // chosen after the constructor is thus the one that counts.
  stages->destroy();
  stages->_loadStageTpl();
  m_pApp.reset(new App());
  m_pDelegate.reset(new AppDelegate());
  m_pDelegate->run();
  // Counting restarts at the launch, but g_clockNanos does not: frames run before Boot() still
  // count towards the game's time.
  m_nFrame = 0;
}

bool GameHarness::BootToMain(int deviceLanguage) {
  Boot(deviceLanguage);
  return FramesUntil([] { return CurrentStateId() == EGS_Main; }, kBootToMainFrames);
}

// A scene that already runs is left alone. With another scene running or waiting it is queued as a
// replacement, so frames may be needed before it shows (see SettleScenes()); on an idle director
// it is started directly.
BattleLayer* GameHarness::MakeBattleScene() {
  BattleScene* scene = BattleScene::scene();
  if (!scene) return nullptr;
  engine::Director* director = Director();
  if (director->getRunningScene() == scene) return BattleLayer::sme;
  if (director->getRunningScene() || director->getNextScene()) {
    director->replaceScene(scene);
  } else {
    director->runWithScene(scene);
  }
  return BattleLayer::sme;
}

void GameHarness::Frame() {
  // Time moves before the loop, so a frame's logic sees its own time and not the previous one's.
  // With an interval of 0.015625 s each frame adds 15,625,000 ns, and 64 frames make exactly one
  // second; a fraction of a nanosecond is cut off.
  g_clockNanos += static_cast<int64_t>(Director()->getAnimationInterval() * 1e9);
  Director()->mainLoop();
  ++m_nFrame;
}

void GameHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

bool GameHarness::SettleScenes(int limit) {
  return FramesUntil(
      [] {
        engine::Scene* running = RunningScene();
        // A scene waiting to take over counts as unsettled too, otherwise the wait could end
        // before the change had begun. With no running scene the answer stays false until the
        // limit is used up.
        return running && !running->isTransition() && !Director()->getNextScene();
      },
      limit);
}

void GameHarness::TouchDown(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchBegan(id, at);
}

void GameHarness::TouchMove(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchMoved(id, at);
}

void GameHarness::TouchUp(int id, const engine::Vec2& at) {
  engine::TouchDispatcher::getInstance()->touchEnded(id, at);
}

// Both events go in without a frame between them; use PressBattleButton() or separate calls when
// the game must see the finger held.
void GameHarness::Tap(const engine::Vec2& at, int id) {
  TouchDown(id, at);
  TouchUp(id, at);
}

engine::Vec2 GameHarness::CentreOf(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool GameHarness::TapCentreOf(const engine::Node* node, int id) {
  if (!node) return false;
  Tap(CentreOf(node), id);
  return true;
}

engine::Node* GameHarness::BattleButton(int tag) {
  return BattleUILayer::sme ? BattleUILayer::sme->GetButton(tag) : nullptr;
}

bool GameHarness::PressBattleButton(int tag, int holdFrames, int id) {
  engine::Node* button = BattleButton(tag);
  if (!button) return false;
  // Taken once, before the frames run: the button may move or vanish while held, so the node is
  // not touched again and the finger lifts where it came down.
  const engine::Vec2 at = CentreOf(button);
  TouchDown(id, at);
  Frames(holdFrames);
  TouchUp(id, at);
  return true;
}

bool GameHarness::PlayTouchScript(const std::string& script, std::string* error) {
  std::vector<engine::ScriptedTouch> touches;
  // The whole script is parsed before the first touch, so a malformed line leaves the game
  // untouched.
  if (!engine::ParseTouchScript(script, &touches, error)) return false;
  const long last = engine::LastFrame(touches);
  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  // With touches at frames 1 and 5, five frames run and the second touch goes in just before the
  // fifth. Touches of the same frame keep their order in the list. They are window pixels, hence
  // windowTouch() and not the design-coordinate calls above.
  for (long f = 1; f <= last; ++f) {
    for (const engine::ScriptedTouch& t : touches) {
      if (t.frame == f) dispatcher->windowTouch(t.phase, t.finger, t.x, t.y);
    }
    Frame();
  }
  return true;
}

int GameHarness::CurrentStateId() {
  gm::GameState* state = gm::GameState::GetCurrentState();
  return state ? state->GetID() : -1;
}

// A state that is missing or is not a QZGameState gives 0, the same as one never entered.
int GameHarness::StateEnters(int id) {
  auto* state = dynamic_cast<QZGameState*>(gm::GameState::GetState(id));
  return state ? state->GetEnterCount() : 0;
}

gm::Setting& GameHarness::WorldSetting() {
  return gm::GameWorld::Instance()->GetSetting();
}

engine::Scene* GameHarness::RunningScene() {
  return Director()->getRunningScene();
}

int GameHarness::MusicStarts(const std::string& file) const {
  if (!m_pAudio) return 0;
  const std::vector<std::string>& calls = m_pAudio->calls();
  // Matches the recorded line exactly: for "a.mp3" only "playMusic a.mp3 loop" counts, so the name
  // must be spelled as the game passes it. Each Prepare() installs a new recorder, which starts
  // the count again.
  return static_cast<int>(std::count(calls.begin(), calls.end(), "playMusic " + file + " loop"));
}

bool GameHarness::Screenshot(engine::Image* out) {
  engine::Canvas* canvas = Director()->getCanvas();
  return canvas && canvas->readPixels(*out);
}

gm::Application* GameHarness::app() const {
  return m_pApp.get();
}

// The order matters: stage and sprites first, then scenes, game singletons, the world, and last
// the caches and roots they may still use. Clearing m_bPrepared lets a later Prepare() do its work
// again.
void GameHarness::Shutdown() {
  if (!m_bPrepared) return;
  m_bPrepared = false;
  // A harness that was prepared but never launched skips the cleanup of the stage, sprite and game
  // singletons.
  const bool booted = m_pDelegate != nullptr;

  GStageMgr* stages = TSingleton<GStageMgr>::Instance();
  if (booted) {
    stages->clearCurStage();
    stages->m_frameLoad.stop();
    stages->m_bMapLoaded = false;
    TSingleton<StageScoreClerk>::Instance()->setStageFinishResult(GAME_STAGE_FINISH_NONE);
    // Sprites and ground bodies go while their physics world still exists.
    CSpriteEngineCenter::clear();
    TSingleton<CTileMapObstructLayerManager>::Instance()->clear();
    TSingleton<CMapEngine>::Instance()->reset();
  }

  Director()->reset();
  // The scenes are gone: the kept battle scene, the once-flags and the flags of the screens next.
  QZGameWorld::_ResetProcessState();

  if (booted) {
    // The next boot's launch starts the game singleton afresh.
    TSingleton<G>::Instance()->destroy();
    CSPCEngine* hero = TSingleton<CSPCEngine>::Instance();
    hero->m_nLives = 0;
    hero->m_bFailed = false;
    CSpriteEngineCenter::m_psme = nullptr;
    CSpriteEngineCenter::iFrame = 0;
    TSingleton<Settings>::Instance()->data().clear();
    stages->destroy();
  }
  // The world goes with the application object; its teardown saves the settings one last time.
  m_pApp.reset();
  m_pDelegate.reset();
  // Only now, so that the world's teardown still ran on the frame clock and not on the machine's.
  gm::Timer::SetTimeSource(nullptr);
  // A fresh process reads its counters from the next harness's folder, not this one's.
  engine::UserDefault::destroyInstance();

  // Caches keyed by file name, so that the next package's files are read: the model library's
  // sheet records first, since they point at the cached textures without holding them.
  for (auto& sheet : vq::m_plistLoadMap) delete sheet.second;
  // The loop above freed the records but left their pointers in the map; they must go before
  // anything looks one up.
  vq::m_plistLoadMap.clear();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::TextureCache::getInstance()->removeAllTextures();
  engine::BMFontConfiguration::purgeCache();
  gm::International::ms_TransMap.clear();
  // The player of a fresh process: no switches, full volumes.
  gm::Audio::Instance()->Initialize();
  gm::Audio::Instance()->SetMusicVol(1.0f);
  gm::Audio::Instance()->SetSoundVol(1.0f);
  // The roots stay until after the world's teardown, because its last save still needs the
  // writable folder.
  gm::Archive::ResetRoots();
  engine::FileUtils::getInstance()->reset();
  m_pLog->Clear();
  m_nFrame = 0;
}

// When the sizes differ or the actual picture is empty, the two measures stay 0, which would read
// as a perfect match; check sameSize first.
ImageDifference CompareImages(const engine::Image& actual, const engine::Image& expected, int threshold) {
  ImageDifference d;
  d.sameSize = actual.getWidth() == expected.getWidth() && actual.getHeight() == expected.getHeight() &&
               !actual.empty();
  if (!d.sameSize) return d;
  const int w = actual.getWidth(), h = actual.getHeight();
  double sum = 0;
  long off = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* a = actual.pixelAt(x, y);
      const uint8_t* e = expected.pixelAt(x, y);
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int diff = std::abs(int(a[c]) - int(e[c]));
        sum += diff;
        worst = std::max(worst, diff);
      }
      // A pixel counts once, by its worst channel, and a difference equal to the threshold still
      // passes. At threshold 8, channel differences of 3, 8, 0 are within it, while 0, 9, 0 are
      // off.
      if (worst > threshold) ++off;
    }
  }
  const double pixels = double(w) * h;
  // For a picture of just those two pixels the sum is 20, so the mean is 20 / (2 * 3), about 3.33,
  // and the share off is 1 / 2 = 0.5.
  d.meanDifference = sum / (pixels * 3);
  d.shareOff = off / pixels;
  return d;
}

engine::Image DifferenceImage(const engine::Image& actual, const engine::Image& expected, int threshold) {
  if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight())
    return engine::Image();
  engine::Image out(actual.getWidth(), actual.getHeight());
  std::vector<uint8_t>& pixels = out.pixels();
  for (int y = 0; y < actual.getHeight(); ++y) {
    for (int x = 0; x < actual.getWidth(); ++x) {
      const uint8_t* a = actual.pixelAt(x, y);
      const uint8_t* e = expected.pixelAt(x, y);
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(e[c])));
      // Four bytes a pixel, row after row: in a picture 10 wide, x = 2, y = 1 starts at byte (10 +
      // 2) * 4 = 48.
      uint8_t* p = &pixels[(size_t(y) * actual.getWidth() + x) * 4];
      if (worst > threshold) {
        p[0] = 255;
        p[1] = 0;
        p[2] = 0;
      } else {
        // A quarter leaves at most 63 in a channel (200 becomes 50), so even a bright reference
        // cannot be mistaken for the full red marks.
        for (int c = 0; c < 3; ++c) p[c] = e[c] / 4;
      }
      // Opaque whatever the inputs hold; alpha takes no part in the comparison.
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace testsupport
