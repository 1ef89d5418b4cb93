// tolvane_soak: long headless runs of the game, started as the launcher starts it (the same roots,
// the null canvas, a frame's time a frame). scripts/soak drives it; it is built with the tests and
// never run by ctest.
//
//   tolvane_soak --data DIR --touches FILE --frames N [--assets DIR] [--every N]
// plays the touches file (the launcher's format) and prints on standard output, after every N
// frames (1000 by default), the resident set and the bytes the heap has handed out, in KiB:
//   frame F rss KIB heap KIB
// every result panel as it opens ("frame F result success|failure") and at the end "frames F".
//
//   tolvane_soak --data DIR --make-cycle FILE [--assets DIR]
// plays one soak cycle itself, watching the hero, and writes its touches to FILE: a touches file
// whose "# length: N" line says how often scripts/soak plays it again. For when the stages change.
//
// The game's log goes to standard error.

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Screens/BattleStageResultLayer.h"
#include "Classes/Sprite/CSPCEngine.h"
#include "Classes/Stage/GStageMgr.h"
#include "core/gmTimer.h"
#include "engine/director/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/touch/TouchScript.h"
#include "engine/ui/LayoutGroup.h"
#include "jni/mainAndroidJNI.h"
#include "launcher/CountArgument.h"

namespace {

// The launcher's window.
const int kWidth = 960;
const int kHeight = 640;

struct Options {
  std::string assets = TOLVANE_SOURCE_ASSETS;
  std::string data;
  std::string touches;
  std::string cycle;
  long frames = 0;
  long every = 1000;
};

int Usage(const char* message) {
  std::fprintf(stderr, "tolvane_soak: %s\n", message);
  std::fprintf(stderr,
               "usage: tolvane_soak --data DIR --touches FILE --frames N [--assets DIR] [--every N]\n"
               "       tolvane_soak --data DIR --make-cycle FILE [--assets DIR]\n");
  return 2;
}

std::string Absolute(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string out = resolved;
  std::free(resolved);
  return out;
}

// The resident set in KiB, 0 when /proc cannot tell.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the program holds on the heap right now, in KiB: unlike the resident set it does not keep
// the high-water mark of a heap whose freed pages stay mapped.
long HeapKiB() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long g_clockFrame = 0;
long g_frame = 0;

// The launcher's headless start; false (with a message) when it cannot be made.
bool Start(const Options& options) {
  std::string assets = Absolute(options.assets);
  std::string data = Absolute(options.data);
  struct stat st {};
  if (assets.empty() || data.empty() || stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "tolvane_soak: the assets and data folders must exist\n");
    return false;
  }
  engine::FileUtils::getInstance()->setPackageRoot(assets);
  engine::FileUtils::getInstance()->setWritablePath(data);
  AndroidJNI::SetDefaultPath(data);
  size_t slash = assets.find_last_of('/');
  AndroidJNI::SetDefaultAssetPath(slash == 0 ? "/" : assets.substr(0, slash), assets.substr(slash + 1));
  engine::Director* director = engine::Director::getInstance();
  if (!director->openView(kWidth, kHeight, engine::Director::Display::kNull)) {
    std::fprintf(stderr, "tolvane_soak: cannot open the view\n");
    return false;
  }
  const double step = director->getAnimationInterval();
  gm::Timer::SetTimeSource([step] { return static_cast<int64_t>(g_clockFrame * step * 1e9); });
  AndroidJNI::RendererInit(kWidth, kHeight);
  return true;
}

void Stop() {
  AndroidJNI::Done();
  gm::Timer::SetTimeSource(nullptr);
}

// A result panel (not the pause panel) is showing.
bool ResultShowing() {
  BattleStageResultLayer* layer = BattleStageResultLayer::sme;
  return layer && layer->isVisible() && !(layer->m_pPauseGroup && layer->m_pPauseGroup->isVisible());
}

bool LastResultIsSuccess() {
  return TSingleton<StageScoreClerk>::Instance()->getStageFinishResult() == GAME_STAGE_FINISH_SUCCESS;
}

// One frame; true when a result panel opened in it.
bool Frame() {
  static bool shown = false;
  g_clockFrame = g_frame + 1;
  AndroidJNI::Render();
  ++g_frame;
  bool was = shown;
  shown = ResultShowing();
  return shown && !was;
}

int Soak(const Options& options) {
  std::ifstream file(options.touches);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<engine::ScriptedTouch> touches;
  std::string error;
  if (!file || !engine::ParseTouchScript(text.str(), &touches, &error)) {
    std::fprintf(stderr, "tolvane_soak: %s: %s\n", options.touches.c_str(),
                 file ? error.c_str() : "cannot read");
    return 2;
  }
  // Frame order, and the file's order within a frame, as the launcher hands them over.
  std::stable_sort(
      touches.begin(), touches.end(),
      [](const engine::ScriptedTouch& a, const engine::ScriptedTouch& b) { return a.frame < b.frame; });
  if (!Start(options)) return 1;

  engine::TouchDispatcher* dispatcher = engine::TouchDispatcher::getInstance();
  size_t next = 0;
  while (!engine::Director::getInstance()->isEnded() && g_frame < options.frames) {
    for (; next < touches.size() && touches[next].frame <= g_frame + 1; ++next) {
      const engine::ScriptedTouch& t = touches[next];
      if (t.frame == g_frame + 1) dispatcher->windowTouch(t.phase, t.finger, t.x, t.y);
    }
    if (Frame()) std::printf("frame %ld result %s\n", g_frame, LastResultIsSuccess() ? "success" : "failure");
    if (g_frame % options.every == 0) {
      std::printf("frame %ld rss %ld heap %ld\n", g_frame, ResidentKiB(), HeapKiB());
      std::fflush(stdout);
    }
  }
  Stop();
  std::printf("frames %ld\n", g_frame);
  return 0;
}

// --- the cycle's player ---

struct Spot {
  float x, y;
};
// Window pixels of the buttons the cycle taps.
const Spot kPause{889, 49};        // battle: pause
const Spot kPanelClose{742, 138};  // pause and result panels: close, back to the menu
const Spot kStageBack{80, 62};     // stage selection: back
const Spot kStart{480, 329};       // main menu: start
const Spot kStage1{178, 258};      // stage selection: stage 1
const Spot kRetry{391, 409};       // result panels: retry
const Spot kNext{569, 409};        // success panel: next
const Spot kContinue{480, 347};    // pause panel: continue
const Spot kExitToMenu{631, 347};  // pause panel: back to the menu
const Spot kRight{240, 560};       // battle: right
const Spot kJump{880, 560};        // battle: jump
// Stage 1's map (stages 1 to 3 share it): where the walk must jump for the two pits; a block or a
// wall makes the hero stand still, and that jumps too.
const float kJumpAt[] = {1080, 2144};
const int kFramesStill = 3;
const int kRunLimit = 1500;
// Frames the splash and the menu take before the cycle starts.
const int kLead = 60;

class Cycle {
 public:
  void Comment(const std::string& text) { m_lines << "\n# " << text << "\n"; }
  // A finger-0 touch, down or up, handed over now and noted for the file.
  void Touch(engine::TouchPhase phase, Spot at) {
    m_lines << g_frame + 1 << (phase == engine::TouchPhase::kDown ? " down " : " up ") << at.x << ' ' << at.y
            << '\n';
    engine::TouchDispatcher::getInstance()->windowTouch(phase, 0, at.x, at.y);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (Frame()) m_results.push_back(LastResultIsSuccess() ? "success" : "failure");
    }
  }
  void Tap(Spot at, int wait) {
    Touch(engine::TouchPhase::kDown, at);
    Frames(2);
    Touch(engine::TouchPhase::kUp, at);
    Frames(wait);
  }
  // Holds right until a result panel opens, jumping where the plan says and wherever the hero
  // stands still. False when no panel opened.
  bool Walk(bool jumpPits) {
    const size_t before = m_results.size();
    size_t planned = jumpPits ? 0 : sizeof(kJumpAt) / sizeof(kJumpAt[0]);
    float lastX = -1;
    int still = 0;
    Touch(engine::TouchPhase::kDown, kRight);
    for (int i = 0; i < kRunLimit && m_results.size() == before; ++i) {
      Frames(1);
      CSprite* hero = TSingleton<CSPCEngine>::Instance()->m_pSpc;
      float x = hero ? hero->m_vPos.x : -1;
      still = x == lastX ? still + 1 : 0;
      lastX = x;
      bool due = planned < sizeof(kJumpAt) / sizeof(kJumpAt[0]) && x >= kJumpAt[planned];
      if (due) ++planned;
      if ((still >= kFramesStill || due) && m_results.size() == before) {
        Touch(engine::TouchPhase::kUp, kRight);
        Frames(1);
        Tap(kJump, 1);
        Touch(engine::TouchPhase::kDown, kRight);
        still = 0;
      }
    }
    Touch(engine::TouchPhase::kUp, kRight);
    Frames(1);
    return m_results.size() > before;
  }

  std::string text() const { return m_lines.str(); }
  const std::vector<std::string>& results() const { return m_results; }

 private:
  std::ostringstream m_lines;
  std::vector<std::string> m_results;
};

int MakeCycle(const Options& options) {
  if (!Start(options)) return 1;
  Cycle cycle;
  cycle.Frames(kLead);
  const long first = g_frame + 1;
  cycle.Comment(
      "Back to the main menu from wherever a cycle went astray: pause, the panels' close button,\n"
      "# the stage selection's back button (a tap that lands elsewhere does nothing).");
  cycle.Tap(kPause, 5);
  cycle.Tap(kPanelClose, 60);
  cycle.Tap(kStageBack, 10);
  cycle.Comment("Start, then stage 1 on the stage selection.");
  cycle.Tap(kStart, 40);
  cycle.Tap(kStage1, 80);
  cycle.Comment("Stage 1: walk right, over the block and into the first pit: the stage fails.");
  bool played = cycle.Walk(false);
  cycle.Frames(20);
  cycle.Comment("Retry on the failure panel, then stage 1 walked to its goal, jumping the pits.");
  cycle.Tap(kRetry, 80);
  played = cycle.Walk(true) && played;
  cycle.Frames(20);
  cycle.Comment("Next on the success panel: stage 2, paused and continued, then walked to its goal.");
  cycle.Tap(kNext, 80);
  cycle.Tap(kPause, 20);
  cycle.Tap(kContinue, 20);
  played = cycle.Walk(true) && played;
  cycle.Frames(20);
  cycle.Comment("Next again: stage 3, a few steps, then pause and back to the menu from the pause panel.");
  cycle.Tap(kNext, 80);
  cycle.Touch(engine::TouchPhase::kDown, kRight);
  cycle.Frames(40);
  cycle.Touch(engine::TouchPhase::kUp, kRight);
  cycle.Frames(20);
  cycle.Tap(kPause, 20);
  cycle.Tap(kExitToMenu, 60);
  const long length = g_frame + 1 - first;
  Stop();

  const std::vector<std::string> planned = {"failure", "success", "success"};
  std::string seen;
  for (const std::string& r : cycle.results()) seen += " " + r;
  if (!played || cycle.results() != planned) {
    std::fprintf(stderr, "tolvane_soak: the cycle went otherwise (results:%s); the stages changed?\n",
                 seen.c_str());
    return 1;
  }
  std::ofstream out(options.cycle);
  out << "# One cycle of the memory soak (scripts/soak), written by tolvane_soak --make-cycle: the\n"
         "# launcher's touches format, window pixels of the 960x640 window, frames counted from the\n"
         "# launch. scripts/soak plays it again every \"length\" frames, so a cycle ends where the next\n"
         "# one starts, on the main menu. Stages 1 to 3, which share one map: stage 1 fails once, stages 1\n"
         "# and 2 succeed.\n"
      << "# length: " << length << "\n"
      << cycle.text();
  if (!out.flush()) {
    std::fprintf(stderr, "tolvane_soak: cannot write %s\n", options.cycle.c_str());
    return 1;
  }
  std::printf("cycle of %ld frames from frame %ld, results:%s\n", length, first, seen.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--data" && hasValue) {
      options.data = argv[++i];
    } else if (arg == "--assets" && hasValue) {
      options.assets = argv[++i];
    } else if (arg == "--touches" && hasValue) {
      options.touches = argv[++i];
    } else if (arg == "--make-cycle" && hasValue) {
      options.cycle = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ParseCount(argv[++i], &options.frames)) return Usage("--frames needs a positive number");
    } else if (arg == "--every" && hasValue) {
      if (!ParseCount(argv[++i], &options.every)) return Usage("--every needs a positive number");
    } else {
      return Usage(("unknown or incomplete option " + arg).c_str());
    }
  }
  if (options.data.empty()) return Usage("--data is needed");
  if (!options.cycle.empty()) return MakeCycle(options);
  if (options.touches.empty() || options.frames <= 0) return Usage("--touches and --frames are needed");
  return Soak(options);
}
